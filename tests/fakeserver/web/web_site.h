// The HTTP side of the fake community server: the community web host (its
// pages, the program URL lookup "/ws/geturl.aspx" and the failed-login
// report "/default.aspx?info=") and, as another instance, the update server's
// files. Any path can be told to misbehave (slow, truncated, wrong length,
// an error status) for a number of requests.
#pragma once

#include "http_server.h"

#include <condition_variable>
#include <functional>
#include <optional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fake {

class WebSite {
public:
    // Loopback only; port 0: the system picks (see listening()).
    explicit WebSite(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    ~WebSite();
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    bool listening() const { return m_server.listening(); }
    std::uint16_t port() const { return m_server.port(); }
    std::string baseUrl() const { return m_server.baseUrl(); }

    void Put(const std::string& path, std::string bytes, std::string contentType = "");
    // Paths without a file of their own get a small HTML page that names them.
    void ServeAnyPage(bool on);
    // Pages made per request (path unescaped, query as sent); null: not one of them.
    using PageMaker = std::function<std::optional<HttpResponse>(const std::string& path, const std::string& query)>;
    void SetPages(PageMaker pages);
    // What "/ws/geturl.aspx?progId=<id>&t=<t>" answers.
    void SetProgramUrl(int programId, int t, std::string text);
    // The next `times` requests for the path (-1: all) get this answer instead.
    void Misbehave(const std::string& path, int times, HttpResponse answer);

    // The info texts of the reports received, unescaped, oldest first.
    std::vector<std::string> Reports() const;
    int Requests(const std::string& path) const;
    bool WaitForRequests(const std::string& path, int count, int timeoutMs = 5000) const;

private:
    HttpResponse Answer(const HttpRequest& request);

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::map<std::string, std::pair<std::string, std::string>> m_files; // path: bytes, content type
    std::map<std::string, std::string> m_programUrls;
    std::map<std::string, std::pair<int, HttpResponse>> m_misbehaviour;
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_reports;
    bool m_anyPage = false;
    PageMaker m_pages;
    HttpServer m_server; // last: its handler uses the members above
};


} // namespace fake
