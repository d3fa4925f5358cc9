/*
 * Keeps a login with a relay alive and follows the watched publishers, as a state machine that
 * does no input or output itself. The owner passes in datagrams through OnDatagram and the time
 * through Tick, acts on the events they return, and sends what TakeOutgoing hands over. Start
 * needs an identity and leads to LoggingIn, a matching welcome to Connected, and a long silence
 * back to LoggingIn. The watched set outlasts both reconnects and Stop, and goes out again with
 * each welcome that connects. Times are in microseconds.
 */
#include "link_session.h"

#include <algorithm>

namespace sorvane {

bool CLinkSession::SetIdentity(uint32_t channel, uint32_t user, std::string_view key)
{
    // The key must be exactly four letters from a to z. A refused identity leaves the earlier one
    // in place.
    const bool letters = key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!letters || user == 0)
        return false;
    m_channel = channel;
    m_user = user;
    m_key = std::string(key);
    return true;
}

// Sets the state and builds its event together so that they agree. Start and Stop set the state
// directly and report no event.
LinkEvent CLinkSession::Changed(LinkState state)
{
    m_state = state;
    LinkEvent event{LinkEvent::StateChanged};
    event.state = state;
    return event;
}

void CLinkSession::SendLogin(uint64_t now)
{
    m_outgoing.push_back(wire::Login(m_channel, m_user, m_key));
    m_lastSent = now;
}

bool CLinkSession::Start(uint64_t now)
{
    if (!HasIdentity())
        return false;
    m_state = LinkState::LoggingIn;
    // Silence is measured from here; without this, time before the start would count as the relay
    // being quiet.
    m_lastHeard = now;
    m_roundTripMs = 0;
    m_uploadLoss = 0;
    SendLogin(now);
    return true;
}

void CLinkSession::Stop()
{
    // The goodbye is only queued, so the owner must still call TakeOutgoing after Stop for it to
    // go out.
    if (m_state == LinkState::Connected)
        m_outgoing.push_back(wire::Bye());
    m_state = LinkState::Idle;
    m_roundTripMs = 0;
    m_uploadLoss = 0;
    m_loss.clear();
}

void CLinkSession::Watch(uint32_t publisher)
{
    if (!m_watched.insert(publisher).second)
        return;
    // Before the connection the set alone remembers the publisher; the welcome then sends the
    // watch.
    if (m_state == LinkState::Connected)
        m_outgoing.push_back(wire::Watch(publisher));
}

void CLinkSession::Unwatch(uint32_t publisher)
{
    if (!m_watched.erase(publisher))
        return;
    // With the counters kept, a later Watch of the same publisher would count the packets missed
    // in between as lost.
    m_loss.erase({publisher, Track::Video});
    m_loss.erase({publisher, Track::Audio});
    if (m_state == LinkState::Connected)
        m_outgoing.push_back(wire::Unwatch(publisher));
}

std::optional<std::string> CLinkSession::MediaDatagram(Track track, std::string_view rtp)
{
    if (m_state != LinkState::Connected)
        return std::nullopt;
    // Returned directly and not queued. It leaves m_lastSent alone, so pings go on while media is
    // being sent.
    return wire::Media(track, rtp);
}

void CLinkSession::Unpublish()
{
    if (m_state == LinkState::Connected)
        m_outgoing.push_back(wire::Unpublish());
}

void CLinkSession::Loss::Count(uint16_t sequence)
{
    if (last) {
        // The 16-bit difference survives the wrap: from 65534 to 1 the step is 3, so three packets
        // were expected and one came, two lost.
        const uint16_t step = static_cast<uint16_t>(sequence - *last);
        // A packet from the past (reordered or repeated) is neither a gap nor new.
        if (step == 0 || step > 0x8000)
            return;
        expected += step;
    } else {
        expected += 1;
    }
    received += 1;
    last = sequence;
}

std::optional<LinkEvent> CLinkSession::OnDatagram(std::string_view datagram, uint64_t now)
{
    m_lastNow = std::max(m_lastNow, now);
    // Drops datagrams that still arrive after Stop or a refusal.
    if (m_state == LinkState::Idle || m_state == LinkState::Refused)
        return std::nullopt;
    const auto d = wire::ReadRelayDatagram(datagram);
    if (!d)
        return std::nullopt;
    switch (d->kind) {
    case wire::RelayDatagram::Welcome:
        // A welcome meant for another channel or user, such as an earlier identity, must not
        // connect this session.
        if (d->channel != m_channel || d->user != m_user)
            return std::nullopt;
        m_lastHeard = now;
        if (m_state == LinkState::Connected)
            return std::nullopt; // an answer to a repeated login
        for (uint32_t publisher : m_watched)
            m_outgoing.push_back(wire::Watch(publisher));
        return Changed(LinkState::Connected);
    case wire::RelayDatagram::Refused:
        // A refusal counts only as the answer to a login; it does not end a session that is
        // connected.
        if (m_state != LinkState::LoggingIn)
            return std::nullopt;
        return Changed(LinkState::Refused);
    case wire::RelayDatagram::Media: {
        // Late packets after Unwatch stop here, before they could create the erased loss counters
        // again.
        if (m_state != LinkState::Connected || !IsWatched(d->user))
            return std::nullopt;
        m_lastHeard = now;
        // Media without a readable sequence number is still passed on; it is just left out of the
        // loss count.
        if (const auto sequence = RtpSequence(d->rtp))
            m_loss[{d->user, d->track}].Count(*sequence);
        LinkEvent event{LinkEvent::Media};
        event.publisher = d->user;
        event.track = d->track;
        event.rtp = d->rtp;
        return event;
    }
    case wire::RelayDatagram::Ended: {
        if (m_state != LinkState::Connected || !IsWatched(d->user))
            return std::nullopt;
        m_lastHeard = now;
        m_loss.erase({d->user, Track::Video});
        m_loss.erase({d->user, Track::Audio});
        LinkEvent event{LinkEvent::Ended};
        event.publisher = d->user;
        return event;
    }
    case wire::RelayDatagram::Pong:
        // Only the answer to the latest ping counts. A clock ahead of now would make the unsigned
        // difference below wrap to a huge value.
        if (m_state != LinkState::Connected || d->sequence != m_pingSequence || d->clockMicros > now)
            return std::nullopt;
        m_lastHeard = now;
        // 45,300 microseconds give 45 ms. The cap keeps the value within the upper 16 bits of
        // NetDelayWord.
        m_roundTripMs = static_cast<uint32_t>(std::min<uint64_t>((now - d->clockMicros) / 1000, 0xFFFF));
        m_uploadLoss = std::min<uint8_t>(d->uploadLoss, 100);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<LinkEvent> CLinkSession::Tick(uint64_t now)
{
    m_lastNow = std::max(m_lastNow, now);
    if (m_state == LinkState::LoggingIn) {
        // The differences are unsigned, so now must not run behind the time of the last send.
        if (now - m_lastSent >= kRetryMicros)
            SendLogin(now);
        return std::nullopt;
    }
    if (m_state != LinkState::Connected)
        return std::nullopt;
    if (now - m_lastHeard >= kSilenceMicros) {
        // Gone quiet: log in again until it answers; the watches follow the welcome.
        m_roundTripMs = 0;
        // m_lastHeard is left as it was, so the silence NetDelayWord sees keeps growing until a
        // welcome arrives.
        SendLogin(now);
        return Changed(LinkState::LoggingIn);
    }
    if (now - m_lastSent >= kRetryMicros) {
        m_outgoing.push_back(wire::Ping(++m_pingSequence, now));
        m_lastSent = now;
    }
    return std::nullopt;
}

std::vector<std::string> CLinkSession::TakeOutgoing()
{
    std::vector<std::string> out;
    // The swap empties the queue, so each datagram is handed out once, in the order it was queued.
    out.swap(m_outgoing);
    return out;
}

uint32_t CLinkSession::NetDelayWord()
{
    uint32_t expected = 0, received = 0;
    for (auto& [key, loss] : m_loss) {
        expected += loss.expected;
        received += loss.received;
        // Each call covers the time since the previous one, so a second reader would take counts
        // from the first. The last sequence number stays, and a gap across two calls is still
        // counted.
        loss.expected = loss.received = 0;
    }
    // With 50 expected and 47 received this gives 3 * 100 / 50 = 6 percent; nothing expected gives
    // 0.
    uint32_t downloadLoss = expected ? (expected - std::min(received, expected)) * 100 / expected : 0;
    uint32_t uploadLoss = m_uploadLoss;
    const bool linking = m_state == LinkState::LoggingIn || m_state == LinkState::Connected;
    // After two retry spans without a word from the relay, both losses read 100, since with no
    // packets arriving the counters alone would show none.
    if (linking && m_lastNow >= m_lastHeard && m_lastNow - m_lastHeard >= 2 * kRetryMicros)
        downloadLoss = uploadLoss = 100;
    // Round trip in the upper 16 bits, then a byte each for upload and download loss: 45 ms, 2 and
    // 6 percent give 0x002D0206.
    return (m_roundTripMs << 16) | (uploadLoss << 8) | downloadLoss;
}

} // namespace sorvane
