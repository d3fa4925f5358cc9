// The AV relay's rules: who is logged in from which address, who watches
// whom, and where each media packet goes. Datagrams in (with the sender's
// endpoint and the time), datagrams out; the UDP server carries them.
//
// Datagrams, byte 0 the kind, values little-endian:
//   from an engine: 1 login u32 channel, u32 user, 4-byte key; 2 watch u32
//     user; 3 unwatch u32 user; 4 media u8 track (0 video, 1 audio), RTP
//     packet; 5 unpublish; 6 ping u32 sequence, u64 clock; 7 bye
//   to an engine: 129 welcome u32 channel, u32 user; 130 refused u8 reason
//     (1 key, 2 user); 131 media u32 publisher, u8 track, RTP packet;
//     132 ended u32 publisher; 133 pong u32 sequence, u64 clock, u8 per
//     cent of the engine's media missed since the last pong
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake {

struct RelayEndpoint {
    uint32_t address = 0; // network order
    uint16_t port = 0;    // network order
    bool operator<(const RelayEndpoint& o) const { return address != o.address ? address < o.address : port < o.port; }
    bool operator==(const RelayEndpoint& o) const { return address == o.address && port == o.port; }
};

struct RelayDatagramOut {
    RelayEndpoint to;
    std::string bytes;
};

class AvRelayRouter {
public:
    explicit AvRelayRouter(std::string key = "qpzx", uint64_t silenceMicros = 10'000'000)
        : m_key(std::move(key)), m_silenceMicros(silenceMicros)
    {
    }

    std::vector<RelayDatagramOut> OnDatagram(const RelayEndpoint& from, const std::string& bytes, uint64_t now);
    // Drops engines silent for too long, telling their watchers.
    std::vector<RelayDatagramOut> Tick(uint64_t now);

    size_t SessionCount() const { return m_sessions.size(); }
    // Packets forwarded so far, for the tests.
    uint64_t ForwardedCount() const { return m_forwarded; }
    // Drops every n-th media packet before forwarding (0: none), to test losses.
    void SetDropEvery(uint32_t n) { m_dropEvery = n; }
    // A stalled relay takes datagrams in and answers none, as a relay whose
    // link died does; its engines then read every packet as lost.
    void SetStalled(bool stalled) { m_stalled = stalled; }

private:
    struct Session {
        uint32_t channel = 0, user = 0;
        std::set<uint32_t> watching;
        bool publishing = false;
        uint64_t lastHeard = 0;
        int32_t lastSequence[2] = {-1, -1};
        uint32_t expected = 0, missed = 0;
    };
    void Ended(const Session& publisher, std::vector<RelayDatagramOut>& out) const;
    void Forward(const RelayEndpoint& from, Session& publisher, const std::string& bytes,
                 std::vector<RelayDatagramOut>& out);

    std::string m_key;
    uint64_t m_silenceMicros;
    std::map<RelayEndpoint, Session> m_sessions;
    uint64_t m_forwarded = 0;
    uint32_t m_dropEvery = 0, m_mediaSeen = 0;
    bool m_stalled = false;
};

} // namespace fake
