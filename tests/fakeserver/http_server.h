// A small HTTP/1.1 server on loopback for the tests: every answer comes from a
// handler, and an answer can misbehave on purpose (stall, send less than it
// announces, reset the connection, trickle, or send raw bytes).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fake {

struct HttpRequest {
    std::string method;
    std::string target; // path with query, as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of a header (name compared without case), empty when absent.
    std::string Header(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When set: sent instead of body, without a copy per answer (large bodies).
    std::shared_ptr<const std::string> sharedBody;

    int delayBeforeHeadersMs = 0; // silence before anything is sent
    int stallAfterHeadersMs = 0;  // headers sent, then silence before the body
    long long announcedLength = -1; // Content-Length to claim; -1: the body's size
    long long sendOnly = -1;      // send only this many body bytes, then close
    bool reset = false;           // end with a connection reset instead of a close
    size_t chunkBytes = 0;        // send the body in pieces of this size...
    int chunkDelayMs = 0;         // ...this far apart
    std::string raw;              // when set: sent as it stands instead of all the above

    static HttpResponse Text(std::string body, std::string contentType = "text/plain");
    static HttpResponse Status(int status, std::string reason);
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Listens on 127.0.0.1 at a port the system picks, or on the loopback
    // address and port given (see listening()).
    explicit HttpServer(Handler handler, const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // False when the address is outside 127.0.0.0/8 or the port is taken.
    bool listening() const { return m_listenFd >= 0; }
    std::uint16_t port() const { return m_port; }
    std::string baseUrl() const; // "http://<host>:<port>"
    std::vector<HttpRequest> requests() const;
    // Stops listening, cuts every connection (also one that stalls) and joins.
    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd);
    bool Pause(int ms); // false when stopping
    void Send(int fd, const HttpResponse& response);

    Handler m_handler;
    std::string m_host;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_lock;
    std::condition_variable m_stopSignal;
    std::vector<std::thread> m_workers;
    std::vector<int> m_openFds;
    std::vector<HttpRequest> m_log;
};

// A URL's text with its %XX escapes decoded.
std::string UnescapeUrl(const std::string& text);

// Serves the files under a folder (GET and HEAD), with "Range: bytes=N-".
HttpServer::Handler ServeFolder(std::string root);

} // namespace fake
