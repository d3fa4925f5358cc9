/*
 * Carries datagrams between a UDP socket and an AvRelayRouter. One thread polls the socket and a
 * wake pipe, hands each datagram to the router and sends the replies, and about twice a second
 * lets it expire silent sessions. The counters and test switches are called from other threads, so
 * each use of the running router takes m_mutex.
 */
#include "av_relay_server.h"

#include "loopback_address.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fake {

namespace {

uint64_t NowMicros()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// Any failure returns early with m_socket still -1 and no thread started, which is how listening()
// reports it.
AvRelayServer::AvRelayServer(const std::string& host, uint16_t port, std::string key) : m_router(std::move(key))
{
    in_addr address{};
    if (!ParseLoopbackAddress(host, address))
        return;
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = address;
    local.sin_port = htons(port);
    socklen_t length = sizeof local;
    // getsockname fills local with the port really bound, which is the only way to learn it when
    // port 0 was asked for.
    if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(s);
        return;
    }
    // Video comes in bursts of packets; room for a few frames of several engines.
    const int buffer = 1 << 20;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // Set before the thread starts, because Serve reads m_socket without a lock.
    m_socket = s;
    m_port = ntohs(local.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

AvRelayServer::~AvRelayServer() { Stop(); }

// The order matters: the wake byte ends the poll, the join waits for Serve to leave, and only then
// are the descriptors closed. A second call finds no thread and only -1 values, so the destructor
// may follow an explicit Stop.
void AvRelayServer::Stop()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int* fd : {&m_socket, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void AvRelayServer::Serve()
{
    std::string buffer(65536, '\0');
    uint64_t lastTick = NowMicros();
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The 500 ms limit lets expiry run even when no datagram arrives.
        if (::poll(fds, 2, 500) < 0)
            continue;
        if (fds[1].revents)
            return;
        std::vector<RelayDatagramOut> out;
        const uint64_t now = NowMicros();
        if (fds[0].revents & POLLIN) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n >= 0) {
                std::lock_guard lock(m_mutex);
                out = m_router.OnDatagram({from.sin_addr.s_addr, from.sin_port}, buffer.substr(0, static_cast<size_t>(n)), now);
            }
        }
        // Runs after a datagram too, so steady traffic that keeps poll from timing out cannot hold
        // expiry back.
        if (now - lastTick >= 500'000) {
            lastTick = now;
            std::lock_guard lock(m_mutex);
            for (RelayDatagramOut& d : m_router.Tick(now))
                out.push_back(std::move(d));
        }
        // Sending works on the local list with the mutex released, so callers of the counters and
        // switches do not wait for it.
        for (const RelayDatagramOut& d : out) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = d.to.address;
            to.sin_port = d.to.port;
            ::sendto(m_socket, d.bytes.data(), d.bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }
}

size_t AvRelayServer::SessionCount()
{
    std::lock_guard lock(m_mutex);
    return m_router.SessionCount();
}

uint64_t AvRelayServer::ForwardedCount()
{
    std::lock_guard lock(m_mutex);
    return m_router.ForwardedCount();
}

void AvRelayServer::SetDropEvery(uint32_t n)
{
    std::lock_guard lock(m_mutex);
    m_router.SetDropEvery(n);
}

void AvRelayServer::SetStalled(bool stalled)
{
    std::lock_guard lock(m_mutex);
    m_router.SetStalled(stalled);
}

} // namespace fake
