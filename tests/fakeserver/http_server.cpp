/*
 * Accepts loopback connections on one thread and answers each on a worker thread of its own, one
 * request per connection. A worker reads the request, logs it, calls the handler and sends the
 * response with whatever delays, cuts or reset it asks for. The stop flag, the list of open
 * sockets and the condition variable work together so that Stop can wake a worker wherever it
 * waits and then join it. ServeFolder supplies a ready handler that answers from files.
 */
#include "http_server.h"
#include "loopback_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
        // otherwise SIGPIPE would end the whole test process.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads one request: head up to the blank line, then Content-Length bytes.
bool ReadRequest(int fd, HttpRequest& req)
{
    std::string data;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // Bounds a head that never ends: past 1 MiB the request is given up.
        if (data.size() > (1 << 20))
            return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        data.append(buf, static_cast<size_t>(n));
    }
    std::istringstream head(data.substr(0, headEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    first >> req.method >> req.target;
    while (std::getline(head, line)) {
        // getline splits at the line feed only, so the carriage return is still there. The last
        // header line has none, because the head was cut before the blank line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        req.headers.emplace_back(line.substr(0, colon), value);
    }
    // Without the header this is strtoul of an empty text, which is 0, so the request has no body
    // to wait for.
    size_t length = std::strtoul(req.Header("Content-Length").c_str(), nullptr, 10);
    // The last recv of the head may have brought part of the body along; those bytes count towards
    // the length.
    req.body = data.substr(headEnd + 4);
    while (req.body.size() < length) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        req.body.append(buf, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string HttpRequest::Header(const std::string& name) const
{
    // With repeated headers the first one sent wins.
    for (const auto& [k, v] : headers)
        if (EqualNoCase(k, name))
            return v;
    return {};
}

HttpResponse HttpResponse::Text(std::string body, std::string contentType)
{
    HttpResponse r;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpResponse HttpResponse::Status(int status, std::string reason)
{
    HttpResponse r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

HttpServer::HttpServer(Handler handler, const std::string& host, std::uint16_t port)
    : m_handler(std::move(handler)), m_host(host)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Refused before a socket exists: m_listenFd stays -1, no thread starts and listening() is
    // false.
    if (!fake::ParseLoopbackAddress(host, addr.sin_addr))
        return; // loopback only
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 64) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    // With port 0 the system has picked the port at bind, so it is read back for port() and
    // baseUrl().
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, since the loop uses m_listenFd, which must be final by then.
    m_acceptThread = std::thread(&HttpServer::AcceptLoop, this);
}

HttpServer::~HttpServer()
{
    Stop();
}

std::string HttpServer::baseUrl() const
{
    return "http://" + m_host + ":" + std::to_string(m_port);
}

std::vector<HttpRequest> HttpServer::requests() const
{
    // Workers append to the log while tests read it, so the caller gets a copy made under the
    // lock.
    std::lock_guard<std::mutex> g(m_lock);
    return m_log;
}

void HttpServer::Stop()
{
    // Only the first call does the work; the destructor's call after an explicit Stop returns
    // here.
    if (m_stopping.exchange(true))
        return;
    if (m_listenFd >= 0)
        ::shutdown(m_listenFd, SHUT_RDWR);
    {
        // Shutting the sockets down makes a worker blocked in recv or send return. Taking the lock
        // after setting the flag also matters for Pause: a worker there has either seen the flag
        // or is already waiting when notify_all comes, so the wake-up is not lost.
        std::lock_guard<std::mutex> g(m_lock);
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_stopSignal.notify_all();
    // Joined before the workers are collected, as this thread is the one that adds them.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Moved out and joined without the lock, because each worker needs m_lock to take its
        // socket off the list before it ends.
        workers.swap(m_workers);
    }
    for (auto& t : workers)
        t.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
}

void HttpServer::AcceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The timeout makes the loop look at m_stopping at least about every 100 ms, even when
        // nobody connects.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> g(m_lock);
        // Checked again under the lock: a socket listed here is seen by Stop's pass over
        // m_openFds, and one accepted after the flag was set is closed at once.
        if (m_stopping) {
            ::close(fd);
            break;
        }
        m_openFds.push_back(fd);
        m_workers.emplace_back(&HttpServer::Serve, this, fd);
    }
}

bool HttpServer::Pause(int ms)
{
    if (ms <= 0)
        return !m_stopping;
    std::unique_lock<std::mutex> g(m_lock);
    // Waiting releases m_lock, so other workers go on meanwhile. The predicate ends the wait early
    // on Stop and ignores spurious wake-ups.
    m_stopSignal.wait_for(g, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
    return !m_stopping;
}

void HttpServer::Serve(int fd)
{
    HttpRequest req;
    if (ReadRequest(fd, req)) {
        {
            std::lock_guard<std::mutex> g(m_lock);
            // Logged before the handler runs, so a request whose answer stalls already shows in
            // requests(). One that could not be read in full is not logged.
            m_log.push_back(req);
        }
        // The handler runs without the lock and on the worker's thread, so it must cope with
        // several calls at once.
        Send(fd, m_handler(req));
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Off the list before the close: the system may reuse the number for another socket, which
        // Stop would then shut down by mistake.
        m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    }
    ::close(fd);
}

void HttpServer::Send(int fd, const HttpResponse& r)
{
    if (!Pause(r.delayBeforeHeadersMs))
        return;
    // Raw bytes still wait for the delay above, but skip the headers, the stalls and the orderly
    // ending below.
    if (!r.raw.empty()) {
        SendAll(fd, r.raw.data(), r.raw.size());
        return;
    }
    const std::string& body = r.sharedBody ? *r.sharedBody : r.body;
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
    bool hasLength = false;
    for (const auto& [k, v] : r.headers) {
        head += k + ": " + v + "\r\n";
        hasLength = hasLength || EqualNoCase(k, "Content-Length");
    }
    // A Content-Length set by the handler wins over announcedLength, and that over the body's real
    // size.
    if (!hasLength)
        head += "Content-Length: " + std::to_string(r.announcedLength >= 0 ? r.announcedLength
                                                                          : static_cast<long long>(body.size())) +
                "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(fd, head.data(), head.size()) || !Pause(r.stallAfterHeadersMs))
        return;
    // A body of 1000 bytes with sendOnly 250 and chunkBytes 100 goes out as 100, 100 and 50 bytes,
    // with a pause before the second and third, while the head still announces 1000.
    size_t total = r.sendOnly >= 0 ? std::min<size_t>(static_cast<size_t>(r.sendOnly), body.size()) : body.size();
    size_t step = r.chunkBytes ? r.chunkBytes : std::max<size_t>(total, 1);
    for (size_t at = 0; at < total; at += step) {
        if (at > 0 && !Pause(r.chunkDelayMs))
            return;
        if (!SendAll(fd, body.data() + at, std::min(step, total - at)))
            return;
    }
    if (r.reset) {
        // A linger time of zero makes the close in Serve send a reset.
        linger l{1, 0}; // close with a reset
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else {
        ::shutdown(fd, SHUT_WR);
        // Let the client read everything before the socket goes away.
        char drain[256];
        pollfd p{fd, POLLIN, 0};
        // Closing with unread input could reset the connection and lose data the client has not
        // read yet. So only the sending side is shut, and input is thrown away until the client
        // closes, an error comes or the server stops.
        while (!m_stopping && ::poll(&p, 1, 100) >= 0) {
            if (p.revents && ::recv(fd, drain, sizeof drain, 0) <= 0)
                break;
        }
    }
}

std::string UnescapeUrl(const std::string& text)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi, lo;
        // "%41" gives 4 * 16 + 1 = 65, "A". An escape that is cut short or has a bad digit stays
        // as it stands, and so does "+".
        if (text[i] == '%' && i + 2 < text.size() && (hi = digit(text[i + 1])) >= 0 && (lo = digit(text[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

HttpServer::Handler ServeFolder(std::string root)
{
    // An empty root gets no slash, so that files are looked up from the working directory and not
    // from "/".
    if (!root.empty() && root.back() != '/')
        root += '/';
    return [root](const HttpRequest& req) {
        std::string path = req.target.substr(0, req.target.find('?'));
        if (path.find("..") != std::string::npos)
            return HttpResponse::Status(403, "Forbidden");
        std::ifstream in(root + path.substr(path.empty() || path[0] != '/' ? 0 : 1), std::ios::binary);
        if (!in)
            return HttpResponse::Status(404, "Not Found");
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HttpResponse r;
        std::string range = req.Header("Range");
        if (range.rfind("bytes=", 0) == 0) {
            // Only the start of the range is read. For a file of 1000 bytes "bytes=100-" answers
            // 206 with "bytes 100-999/1000" and the last 900 bytes; a start of 1000 gets 416.
            size_t from = std::strtoul(range.c_str() + 6, nullptr, 10);
            if (from >= body.size() && !body.empty())
                return HttpResponse::Status(416, "Range Not Satisfiable");
            r.status = 206;
            r.reason = "Partial Content";
            r.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" +
                                                        std::to_string(body.size() ? body.size() - 1 : 0) + "/" +
                                                        std::to_string(body.size()));
            body = body.substr(std::min(from, body.size()));
        }
        if (req.method == "HEAD") {
            // HEAD announces the length that GET would send, so it is noted before the body is
            // emptied.
            r.announcedLength = static_cast<long long>(body.size());
            body.clear();
        }
        r.body = std::move(body);
        return r;
    };
}

} // namespace fake
