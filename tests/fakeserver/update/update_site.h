// The update server of the fake community server: serves manifests and the
// file trees they describe, counts requests and fails on purpose. Every file
// it serves is signed with the publisher's key: in its manifest entry and,
// for a file fetched alone, at the file's path + ".sig" as the lines
// "version=<decimal>" and "signature=<hex>" (of the path and that version).
#pragma once

#include "http_server.h"
#include "manifest_writer.h"
#include "test_signer.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fake {

class UpdateSite {
public:
    // On 127.0.0.1, or on the loopback address given, at the port given or
    // else one the system picks.
    explicit UpdateSite(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    ~UpdateSite();

    bool listening() const { return m_server.listening(); }
    std::uint16_t port() const { return m_server.port(); }
    std::string baseUrl() const { return m_server.baseUrl(); }
    const TestSigner& signer() const { return m_signer; }

    // A file put twice keeps the last bytes and signature; a file put at a
    // ".sig" path stands in for the signature made of the file beside it,
    // which is of the version given.
    void Put(const std::string& path, std::string bytes, Signature signature = Signature::Publisher,
             std::uint32_t version = 1);
    void Remove(const std::string& path);
    // Serves the manifest at manifestPath and each file of each version at
    // filePrefix + name; an empty prefix puts files under their version root.
    void Publish(const std::string& manifestPath, const std::vector<ManifestVersion>& versions,
                 const std::string& filePrefix = "");

    // Answers a GET of a path it holds no file for (404 until set).
    void ServeOtherwise(std::function<HttpResponse(const std::string& path)> answer);

    // The next `times` requests for the path get this answer instead.
    void Misbehave(const std::string& path, int times, HttpResponse answer);
    void Refuse(const std::string& path, int times) { Misbehave(path, times, HttpResponse::Status(404, "Not Found")); }

    int Requests(const std::string& path) const;
    int TotalRequests() const;

private:
    HttpResponse Answer(const HttpRequest& request);

    struct File {
        std::string bytes;
        Signature signature;
        std::uint32_t version;
    };
    const File* Find(const std::string& path) const;

    const TestSigner m_signer = TestSigner::Publisher();
    const TestSigner m_stranger; // signs what a test says is signed by someone else
    mutable std::mutex m_lock;
    std::map<std::string, File> m_files;
    std::map<std::string, std::pair<int, HttpResponse>> m_misbehaviour;
    std::map<std::string, int> m_counts;
    std::function<HttpResponse(const std::string& path)> m_otherwise;
    int m_total = 0;
    HttpServer m_server; // last: its handler uses the members above
};

} // namespace fake
