/*
 * Answers requests from tables held in memory and keeps a record of what was asked. Every request
 * goes through Answer, which counts it and then tries its sources in a fixed order, from
 * misbehaviour down to the catch-all page or 404. The setters and readers take the same mutex as
 * Answer, so content can be changed and counts read while the server runs. Each counted request
 * also wakes WaitForRequests.
 */
#include "web_site.h"

#include <chrono>

namespace fake {

namespace {

// The value of a query parameter, as sent.
std::string Parameter(const std::string& query, const std::string& name)
{
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos)
            end = query.size();
        std::string pair = query.substr(at, end - at);
        // Comparing with the "=" included keeps "t" from matching "type=1". In "progId=7&t=2" the
        // second pass starts at offset 9 and returns "2" for "t". A missing parameter and an empty
        // one both give an empty string.
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// The separator keeps pairs apart: 1 with 23 and 12 with 3 would otherwise share a key.
std::string ProgramUrlKey(const std::string& id, const std::string& t) { return id + "/" + t; }

} // namespace


WebSite::WebSite(const std::string& host, std::uint16_t port)
    : m_server([this](const HttpRequest& r) { return Answer(r); }, host, port)
{
}

WebSite::~WebSite() { m_server.Stop(); }

void WebSite::Put(const std::string& path, std::string bytes, std::string contentType)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_files[path] = {std::move(bytes), std::move(contentType)};
}

void WebSite::ServeAnyPage(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_anyPage = on;
}

void WebSite::SetPages(PageMaker pages)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pages = std::move(pages);
}

void WebSite::SetProgramUrl(int programId, int t, std::string text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_programUrls[ProgramUrlKey(std::to_string(programId), std::to_string(t))] = std::move(text);
}

// Replaces an earlier setting for the same path, its remaining count included; 0 times turns it
// off.
void WebSite::Misbehave(const std::string& path, int times, HttpResponse answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_misbehaviour[path] = {times, std::move(answer)};
}

std::vector<std::string> WebSite::Reports() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reports;
}

int WebSite::Requests(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

bool WebSite::WaitForRequests(const std::string& path, int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Requests that came before the call count too, so it may return at once; false means the time
    // ran out first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = m_counts.find(path);
        return it != m_counts.end() && it->second >= count;
    });
}

HttpResponse WebSite::Answer(const HttpRequest& request)
{
    size_t question = request.target.find('?');
    // Without a "?" the position is npos and substr takes the whole target. The query stays
    // escaped, so an escaped "&" inside a value does not split it.
    std::string path = UnescapeUrl(request.target.substr(0, question));
    std::string query = question == std::string::npos ? "" : request.target.substr(question + 1);
    // Held until the answer is built, so the page maker runs under it and must not call this
    // site's locking methods, which would deadlock.
    std::lock_guard<std::mutex> lock(m_lock);
    // Counted before anything can refuse the request, so misbehaving answers and 405s are
    // included.
    ++m_counts[path];
    m_changed.notify_all();
    auto bad = m_misbehaviour.find(path);
    // With 2 times, two requests get the answer and the third is served normally; a negative count
    // is never lowered, so it stays in force.
    if (bad != m_misbehaviour.end() && bad->second.first != 0) {
        if (bad->second.first > 0)
            --bad->second.first;
        return bad->second.second;
    }
    if (request.method != "GET")
        return HttpResponse::Status(405, "Method Not Allowed");
    if (path == "/default.aspx" && query.compare(0, 5, "info=") == 0) {
        // Takes everything after "info=", any further "&" included.
        m_reports.push_back(UnescapeUrl(query.substr(5)));
        return HttpResponse::Text("ok");
    }
    if (path == "/ws/geturl.aspx") {
        auto it = m_programUrls.find(ProgramUrlKey(Parameter(query, "progId"), Parameter(query, "t")));
        return it == m_programUrls.end() ? HttpResponse::Status(404, "Not Found") : HttpResponse::Text(it->second);
    }
    auto file = m_files.find(path);
    if (file != m_files.end()) {
        HttpResponse r;
        r.body = file->second.first;
        if (!file->second.second.empty())
            r.headers.emplace_back("Content-Type", file->second.second);
        return r;
    }
    // Reached only by paths without a stored file, so a file hides a made page of the same path.
    if (m_pages)
        if (auto page = m_pages(path, query))
            return *page;
    if (m_anyPage)
        return HttpResponse::Text("<html><body><p>Ostrel test page " + path + "</p></body></html>",
                                  "text/html; charset=utf-8");
    return HttpResponse::Status(404, "Not Found");
}

} // namespace fake
