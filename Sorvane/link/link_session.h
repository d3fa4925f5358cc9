// The engine's side of its relay: logging in (again after a silence), the
// users watched, pings for the delay and the losses both ways. Datagrams
// and clock readings in, datagrams and events out; no socket, no thread.
#pragma once

#include "relay_wire.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane {

enum class LinkState { Idle, LoggingIn, Connected, Refused };

struct LinkEvent {
    enum Kind { StateChanged, Media, Ended } kind;
    LinkState state = LinkState::Idle; // StateChanged
    uint32_t publisher = 0;            // Media, Ended
    Track track = Track::Video;        // Media
    std::string_view rtp;              // Media: points into the datagram given
};

class CLinkSession {
public:
    static constexpr uint64_t kRetryMicros = 1'000'000;   // login again, ping
    static constexpr uint64_t kSilenceMicros = 5'000'000; // relay presumed lost

    // Who logs in where; false for a key that is not four letters a to z or
    // a user 0, which no relay would take.
    bool SetIdentity(uint32_t channel, uint32_t user, std::string_view key);
    bool HasIdentity() const { return m_user != 0; }
    uint32_t User() const { return m_user; }

    // Starts logging in; false without an identity. Starting a started
    // session logs in afresh (a new server, say).
    bool Start(uint64_t now);
    void Stop();
    LinkState State() const { return m_state; }

    void Watch(uint32_t publisher);
    void Unwatch(uint32_t publisher);
    bool IsWatched(uint32_t publisher) const { return m_watched.count(publisher) != 0; }

    // The datagram carrying a packet of ours, or nullopt while not logged in.
    std::optional<std::string> MediaDatagram(Track track, std::string_view rtp);
    // Says our media ended, when connected.
    void Unpublish();

    // A datagram from the relay; media of users not watched is dropped.
    std::optional<LinkEvent> OnDatagram(std::string_view datagram, uint64_t now);
    // Timers: login retries, pings, the silence check.
    std::optional<LinkEvent> Tick(uint64_t now);

    // What to send, oldest first; taking empties it.
    std::vector<std::string> TakeOutgoing();

    // Round trip of the last pong in ms in the high 16 bits, the relay's
    // loss of our media (per cent) in bits 8-15 and ours of watched media
    // since the last call in bits 0-7. A relay silent for two ping
    // intervals has lost everything both ways: both read 100.
    uint32_t NetDelayWord();

private:
    struct Loss {
        std::optional<uint16_t> last;
        uint32_t expected = 0, received = 0;
        void Count(uint16_t sequence);
    };
    LinkEvent Changed(LinkState state);
    void SendLogin(uint64_t now);

    uint32_t m_channel = 0, m_user = 0;
    std::string m_key;
    LinkState m_state = LinkState::Idle;
    std::set<uint32_t> m_watched;
    std::map<std::pair<uint32_t, Track>, Loss> m_loss;
    std::vector<std::string> m_outgoing;
    uint64_t m_lastSent = 0, m_lastHeard = 0;
    uint64_t m_lastNow = 0; // the latest time a tick or datagram brought
    uint32_t m_pingSequence = 0;
    uint32_t m_roundTripMs = 0;
    uint8_t m_uploadLoss = 0;
};

} // namespace sorvane
