/*
 * Serves files from a map by path and makes their ".sig" answers on request, while counting what
 * was asked for. Answer tries its sources in a fixed order: a set misbehaviour, the stored file, a
 * signature for a stored file, then the fallback given to ServeOtherwise. Tests change the maps
 * while the server is running, so m_lock guards them and the counters.
 */
#include "update_site.h"

namespace fake {

UpdateSite::UpdateSite(const std::string& host, std::uint16_t port)
    : m_server([this](const HttpRequest& r) { return Answer(r); }, host, port)
{
}

UpdateSite::~UpdateSite()
{
    m_server.Stop();
}

void UpdateSite::Put(const std::string& path, std::string bytes, Signature signature, std::uint32_t version)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_files[path] = {std::move(bytes), signature, version};
}

void UpdateSite::Remove(const std::string& path)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_files.erase(path);
}

void UpdateSite::Publish(const std::string& manifestPath, const std::vector<ManifestVersion>& versions,
                         const std::string& filePrefix)
{
    // Put takes the lock itself, so Publish must not hold it: a std::mutex cannot be locked twice
    // by one thread.
    Put(manifestPath, ManifestXml(versions, &m_signer, &m_stranger));
    for (const auto& v : versions)
        for (const auto& f : v.files)
            Put((filePrefix.empty() ? v.root : filePrefix) + f.name, f.bytes, f.signature, v.id);
}

// The function is called with m_lock held, so it must not call Put, Requests or other locking
// methods of this site, or it would deadlock.
void UpdateSite::ServeOtherwise(std::function<HttpResponse(const std::string& path)> answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_otherwise = std::move(answer);
}

// With times 2, two requests get the answer and the third is served normally. A negative count is
// not used up and lasts until the next Misbehave for the path.
void UpdateSite::Misbehave(const std::string& path, int times, HttpResponse answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_misbehaviour[path] = {times, std::move(answer)};
}

int UpdateSite::Requests(const std::string& path) const
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

int UpdateSite::TotalRequests() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_total;
}

HttpResponse UpdateSite::Answer(const HttpRequest& request)
{
    // The query is cut off before unescaping, so an escaped question mark stays part of the path.
    std::string path = UnescapeUrl(request.target.substr(0, request.target.find('?')));
    std::lock_guard<std::mutex> g(m_lock);
    // Counted before anything is decided, so refused and unknown paths count too.
    ++m_counts[path];
    ++m_total;
    auto bad = m_misbehaviour.find(path);
    if (bad != m_misbehaviour.end() && bad->second.first != 0) {
        if (bad->second.first > 0)
            --bad->second.first;
        return bad->second.second;
    }
    if (request.method != "GET")
        return HttpResponse::Status(404, "Not Found");
    if (const File* file = Find(path)) {
        HttpResponse r;
        r.body = file->bytes;
        return r;
    }
    // The signature covers the path without the suffix and is made from the bytes held now. A file
    // marked None goes on to the fallback, as an unknown path does.
    const std::string suffix = ".sig";
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string name = path.substr(0, path.size() - suffix.size());
        const File* signedFile = Find(name);
        if (signedFile && signedFile->signature != Signature::None) {
            const TestSigner& by = signedFile->signature == Signature::Publisher ? m_signer : m_stranger;
            HttpResponse r;
            r.body = "version=" + std::to_string(signedFile->version) +
                     "\nsignature=" + by.SignFileHex(name, signedFile->version, signedFile->bytes) + "\n";
            return r;
        }
    }
    return m_otherwise ? m_otherwise(path) : HttpResponse::Status(404, "Not Found");
}

// The caller must hold m_lock, and the pointer is good only until the entry is removed.
const UpdateSite::File* UpdateSite::Find(const std::string& path) const
{
    auto it = m_files.find(path);
    return it == m_files.end() ? nullptr : &it->second;
}

} // namespace fake
