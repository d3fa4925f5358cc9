// A TCP listener on 127.0.0.1 at a port the system picks, for socket tests:
// it accepts one connection at a time, records what it receives and sends
// what the test tells it to.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class LoopbackTcpServer {
public:
    // hostAddress in host order, inside 127.0.0.0/8.
    explicit LoopbackTcpServer(uint32_t hostAddress = INADDR_LOOPBACK) : m_address(htonl(hostAddress))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = m_address;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t size = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Loop(); });
    }
    ~LoopbackTcpServer()
    {
        m_stop = true;
        m_thread.join();
        DropClient();
        ::close(m_listen);
    }

    uint16_t port() const { return m_port; }
    // Network order.
    uint32_t address() const { return m_address; }

    int connections() const { return m_connections; }
    // Waits until at least n connections were accepted.
    bool WaitConnections(int n, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_connections >= n; });
    }
    // Waits until at least n bytes arrived on the current connection.
    bool WaitReceived(size_t n, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= n; });
    }
    std::string received()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_received;
    }
    // Sends on the current connection; false when there is none.
    bool Send(const std::string& bytes)
    {
        std::lock_guard<std::mutex> inUse(m_useLock); // the socket is not closed under a call
        int fd = m_client.load();
        if (fd < 0)
            return false;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Sends in pieces of `piece` bytes, flushed one by one.
    bool SendInPieces(const std::string& bytes, size_t piece, int pauseMs = 2)
    {
        int fd = m_client.load();
        if (fd < 0)
            return false;
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        for (size_t at = 0; at < bytes.size(); at += piece) {
            if (!Send(bytes.substr(at, piece)))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return true;
    }
    // Stops reading, so the peer's send buffer fills up.
    void StopReading() { m_reading = false; }
    // Closes the current connection.
    void DropClient()
    {
        int fd = m_client.exchange(-1);
        if (fd >= 0)
            CloseClient(fd);
        std::lock_guard<std::mutex> lock(m_lock);
        m_received.clear();
    }

private:
    // Wakes a send blocked on the socket, then closes it once no call uses it.
    void CloseClient(int fd)
    {
        ::shutdown(fd, SHUT_RDWR);
        std::lock_guard<std::mutex> inUse(m_useLock);
        ::close(fd);
    }

    void Loop()
    {
        char buf[65536];
        while (!m_stop) {
            pollfd p[2] = {{m_listen, POLLIN, 0}, {m_client.load(), POLLIN, 0}};
            int count = (p[1].fd >= 0 && m_reading) ? 2 : 1;
            if (::poll(p, count, 20) <= 0)
                continue;
            if (p[0].revents & POLLIN) {
                int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd >= 0) {
                    int old = m_client.exchange(fd);
                    if (old >= 0)
                        CloseClient(old);
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_received.clear();
                    ++m_connections;
                    m_changed.notify_all();
                }
            }
            if (count == 2 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n;
                {
                    std::lock_guard<std::mutex> inUse(m_useLock);
                    if (m_client.load() != p[1].fd)
                        continue; // dropped meanwhile
                    n = ::recv(p[1].fd, buf, sizeof buf, MSG_DONTWAIT);
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    continue;
                std::lock_guard<std::mutex> lock(m_lock);
                if (n > 0) {
                    m_received.append(buf, static_cast<size_t>(n));
                    m_changed.notify_all();
                } else if (m_client.compare_exchange_strong(p[1].fd, -1)) {
                    CloseClient(p[1].fd);
                }
            }
        }
    }

    uint32_t m_address;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<int> m_client{-1};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_reading{true};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::mutex m_useLock;
    std::condition_variable m_changed;
    std::string m_received;
    std::thread m_thread;
};
