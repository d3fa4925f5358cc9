/*
 * Routes media datagrams between logged-in endpoints without owning a socket or a clock: the
 * caller passes in the sender and the time, and sends whatever comes back. OnDatagram handles
 * login first, then looks up the sender's session and lets it watch, publish, ping or leave. Media
 * goes through Forward, which updates the loss counters and copies the packet to watchers of the
 * same channel. Tick removes silent sessions. Nothing here locks, so calls from several threads
 * must be serialised by the caller.
 */
#include "av_relay_router.h"

#include "wire_bytes.h"

namespace fake {

namespace {

std::string Welcome(uint32_t channel, uint32_t user)
{
    return std::string(1, char(129)) + Le32(static_cast<int32_t>(channel)) + Le32(static_cast<int32_t>(user));
}

std::string Refused(uint8_t reason) { return std::string{char(130), static_cast<char>(reason)}; }

std::string EndedBytes(uint32_t user) { return std::string(1, char(132)) + Le32(static_cast<int32_t>(user)); }

uint32_t U32(const std::string& bytes, size_t at) { return static_cast<uint32_t>(Get32(bytes, at)); }

} // namespace

// Sends nothing itself: it appends one notice per watcher to out. Callers run it before erasing
// the publisher's session, because it reads channel and user from it.
void AvRelayRouter::Ended(const Session& publisher, std::vector<RelayDatagramOut>& out) const
{
    for (const auto& [endpoint, s] : m_sessions)
        if (s.channel == publisher.channel && s.watching.count(publisher.user))
            out.push_back({endpoint, EndedBytes(publisher.user)});
}

void AvRelayRouter::Forward(const RelayEndpoint& from, Session& publisher, const std::string& bytes,
                            std::vector<RelayDatagramOut>& out)
{
    // The caller has checked that there are at least two bytes, so the track byte exists. The
    // track also indexes lastSequence, which has two entries, so the range check must stay ahead
    // of that use.
    const auto track = static_cast<uint8_t>(bytes[1]);
    if (track > 1)
        return;
    const std::string rtp = bytes.substr(2);
    // The publisher's losses on its way here, from the RTP sequence numbers.
    if (rtp.size() >= 12) {
        const int32_t sequence = (static_cast<uint8_t>(rtp[2]) << 8) | static_cast<uint8_t>(rtp[3]);
        int32_t& last = publisher.lastSequence[track];
        if (last >= 0) {
            // The cast to 16 bits keeps the step right when the sequence wraps: from 65535 to 0
            // the difference is -65535, which becomes 1. A duplicate gives 0 and a late packet
            // gives 0x8000 or more, and neither touches the counters.
            const uint16_t step = static_cast<uint16_t>(sequence - last);
            if (step > 0 && step < 0x8000) {
                publisher.expected += step;
                publisher.missed += step - 1;
                last = sequence;
            }
        } else {
            publisher.expected += 1;
            last = sequence;
        }
    }
    // Comes after the loss count, so a packet dropped here on purpose does not show up as missed
    // in the publisher's pong. The counter is shared by all publishers and runs only while
    // dropping is on: with 3, the third, sixth and ninth packets go.
    if (m_dropEvery && ++m_mediaSeen % m_dropEvery == 0)
        return;
    publisher.publishing = true;
    std::string forwarded = std::string(1, char(131)) + Le32(static_cast<int32_t>(publisher.user)) +
                            std::string(1, static_cast<char>(track)) + rtp;
    for (const auto& [endpoint, s] : m_sessions)
        if (!(endpoint == from) && s.channel == publisher.channel && s.watching.count(publisher.user)) {
            out.push_back({endpoint, forwarded});
            ++m_forwarded;
        }
}

std::vector<RelayDatagramOut> AvRelayRouter::OnDatagram(const RelayEndpoint& from, const std::string& bytes,
                                                        uint64_t now)
{
    std::vector<RelayDatagramOut> out;
    // A stall returns before lastHeard is touched, so the stalled time counts as silence once Tick
    // runs again.
    if (bytes.empty() || m_stalled)
        return out;
    const auto kind = static_cast<uint8_t>(bytes[0]);
    if (kind == 1) {
        if (bytes.size() != 13)
            return out;
        const uint32_t channel = U32(bytes, 1), user = U32(bytes, 5);
        // Compares the four bytes with the whole of m_key, so a key of any other length matches no
        // login.
        if (bytes.compare(9, 4, m_key) != 0) {
            out.push_back({from, Refused(1)});
            return out;
        }
        if (user == 0) {
            out.push_back({from, Refused(2)});
            return out;
        }
        // A user of a channel is one endpoint: another address naming him
        // is refused until he says bye or goes silent.
        for (const auto& [endpoint, s] : m_sessions)
            if (!(endpoint == from) && s.channel == channel && s.user == user) {
                out.push_back({from, Refused(2)});
                return out;
            }
        auto found = m_sessions.find(from);
        // The same endpoint under a new channel or user starts over: watchers of the old identity
        // are told first, then its watches and counters go with the session. A login repeating the
        // same identity skips this and keeps them.
        if (found != m_sessions.end() && (found->second.channel != channel || found->second.user != user)) {
            if (found->second.publishing)
                Ended(found->second, out);
            m_sessions.erase(found);
            found = m_sessions.end();
        }
        if (found == m_sessions.end()) {
            Session session;
            session.channel = channel;
            session.user = user;
            found = m_sessions.emplace(from, session).first;
        }
        found->second.lastHeard = now;
        out.push_back({from, Welcome(channel, user)});
        return out;
    }
    // Everything else only from an engine that logged in from there.
    const auto found = m_sessions.find(from);
    if (found == m_sessions.end())
        return out;
    Session& session = found->second;
    // Any datagram from a known endpoint counts as a sign of life, even one of an unknown kind or
    // a wrong size.
    session.lastHeard = now;
    switch (kind) {
    case 2:
        if (bytes.size() == 5)
            session.watching.insert(U32(bytes, 1));
        break;
    case 3:
        if (bytes.size() == 5)
            session.watching.erase(U32(bytes, 1));
        break;
    case 4:
        if (bytes.size() >= 2)
            Forward(from, session, bytes, out);
        break;
    case 5:
        if (bytes.size() == 1 && session.publishing) {
            Ended(session, out);
            session.publishing = false;
        }
        break;
    case 6:
        if (bytes.size() == 13) {
            // With 10 expected and 2 missed this gives 20. Without any counted media it gives 0
            // and avoids dividing by zero.
            const uint32_t percent = session.expected ? session.missed * 100 / session.expected : 0;
            session.expected = session.missed = 0;
            std::string pong = std::string(1, char(133)) + bytes.substr(1, 12);
            pong.push_back(static_cast<char>(percent));
            out.push_back({from, pong});
        }
        break;
    case 7:
        if (bytes.size() == 1) {
            if (session.publishing)
                Ended(session, out);
            // The session reference dangles from here on, so nothing after the erase may use it.
            m_sessions.erase(found);
        }
        break;
    default:
        break;
    }
    return out;
}

std::vector<RelayDatagramOut> AvRelayRouter::Tick(uint64_t now)
{
    std::vector<RelayDatagramOut> out;
    if (m_stalled)
        return out;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // The subtraction is unsigned, so now must not lie before lastHeard: the difference would
        // wrap to a huge value and end the session.
        if (now - it->second.lastHeard >= m_silenceMicros) {
            if (it->second.publishing)
                Ended(it->second, out);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

} // namespace fake
