// The fake AV relay: the router's rules on a UDP socket of a loopback
// address, served by a thread of its own.
#pragma once

#include "av_relay_router.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace fake {

class AvRelayServer {
public:
    // Port 0 takes a free one; listening() is false when the address is not
    // loopback or the port is taken.
    AvRelayServer(const std::string& host, uint16_t port, std::string key = "qpzx");
    ~AvRelayServer();
    AvRelayServer(const AvRelayServer&) = delete;
    AvRelayServer& operator=(const AvRelayServer&) = delete;

    bool listening() const { return m_socket >= 0; }
    uint16_t port() const { return m_port; }
    void Stop();

    size_t SessionCount();
    uint64_t ForwardedCount();
    void SetDropEvery(uint32_t n);
    void SetStalled(bool stalled);

private:
    void Serve();

    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::mutex m_mutex;
    AvRelayRouter m_router;
    std::thread m_thread;
};

} // namespace fake
