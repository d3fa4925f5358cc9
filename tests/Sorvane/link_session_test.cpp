// The engine's side of the relay link: what it sends and how its state
// moves for each answer, silence and call, as tables of steps.
#include "link_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sorvane::CLinkSession;
using sorvane::LinkEvent;
using sorvane::LinkState;
using sorvane::Track;

// Drives the relay link's state machine by hand, without sockets, threads or a clock. Small
// builders make the datagrams a relay would send; a test feeds them to OnDatagram() with a time of
// its choice, moves time on with Tick(), and then reads the state, the returned event, the delay
// word and the datagrams waiting to be sent. An accepted identity has to come before Start(), and
// a welcome for that same channel and user before media can flow.
std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    // Lowest byte first: 10001 is 0x2711 and becomes 11 27 00 00.
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string Welcome(uint32_t channel, uint32_t user) { return std::string(1, char(129)) + Le32(channel) + Le32(user); }
std::string Refused() { return std::string{char(130), char(1)}; }
// A bare 12-byte RTP header, version 2, without payload. The sequence number stands high byte
// first, as RTP has it, unlike the link's own numbers from Le32.
std::string Rtp(uint16_t sequence)
{
    std::string rtp(12, '\0');
    rtp[0] = char(0x80);
    rtp[2] = char(sequence >> 8);
    rtp[3] = char(sequence & 0xFF);
    return rtp;
}
std::string MediaFrom(uint32_t user, uint16_t sequence, uint8_t track = 0)
{
    return std::string(1, char(131)) + Le32(user) + std::string(1, char(track)) + Rtp(sequence);
}
std::string Ended(uint32_t user) { return std::string(1, char(132)) + Le32(user); }
// 14 bytes in all: the kind, the number of the ping it answers, the 8-byte clock value and the
// loss in percent.
std::string Pong(uint32_t sequence, uint64_t clock, uint8_t loss)
{
    std::string s = std::string(1, char(133)) + Le32(sequence);
    for (int i = 0; i < 8; ++i)
        s.push_back(static_cast<char>((clock >> (8 * i)) & 0xFF));
    s.push_back(static_cast<char>(loss));
    return s;
}

// The kinds (byte 0) of what the session wants sent.
std::vector<int> Kinds(CLinkSession& session)
{
    std::vector<int> kinds;
    // Taking the datagrams empties the queue, so a call lists what was queued since the one
    // before. The cast matters where char is signed: kinds from 128 up would come out negative.
    for (const std::string& d : session.TakeOutgoing())
        kinds.push_back(static_cast<uint8_t>(d[0]));
    return kinds;
}

// Times are in microseconds.
constexpr uint64_t kSecond = 1'000'000;

TEST(LinkSession, IdentityMustBeALoginARelayTakes)
{
    struct Case {
        uint32_t user;
        const char* key;
        bool taken;
    } cases[] = {{7, "qpzx", true}, {0, "qpzx", false}, {7, "qpz", false}, {7, "qpzxy", false},
                 {7, "QPZX", false}, {7, "qp1x", false}};
    for (const Case& c : cases) {
        CLinkSession session;
        EXPECT_EQ(session.SetIdentity(1, c.user, c.key), c.taken) << c.user << " " << c.key;
        // Start depends on the identity: after a refused one the session has nothing to log in
        // with and does not start.
        EXPECT_EQ(session.Start(0), c.taken);
    }
}

TEST(LinkSession, StateFollowsTheRelaysAnswersAndSilence)
{
    struct Step {
        const char* what;
        std::string datagram; // empty: a tick
        uint64_t at;
        LinkState state;
        std::vector<int> sent;
    };
    // The steps share one session, so each builds on the state and time left by those before it.
    // Between 2 s and 7 s no datagram comes, which the session takes as a lost relay: it logs in
    // again instead of sending one more ping.
    const std::vector<Step> steps = {
        {"no answer yet", "", kSecond / 2, LinkState::LoggingIn, {}},
        {"login again after a second", "", kSecond, LinkState::LoggingIn, {1}},
        {"another user's welcome", Welcome(10001, 8), kSecond, LinkState::LoggingIn, {}},
        {"welcome: the watch follows", Welcome(10001, 7), kSecond, LinkState::Connected, {2}},
        {"a repeated welcome changes nothing", Welcome(10001, 7), kSecond, LinkState::Connected, {}},
        {"a ping a second on", "", 2 * kSecond, LinkState::Connected, {6}},
        {"a late refusal is ignored", Refused(), 2 * kSecond, LinkState::Connected, {}},
        {"silence: log in again", "", 7 * kSecond, LinkState::LoggingIn, {1}},
        {"welcome again: watches again", Welcome(10001, 7), 7 * kSecond, LinkState::Connected, {2}},
    };
    CLinkSession session;
    ASSERT_TRUE(session.SetIdentity(10001, 7, "qpzx"));
    // Watching before the login sends nothing yet. The session remembers user 9 and asks for it
    // after each welcome that connects it, which is why kind 2 shows up twice in the table.
    session.Watch(9);
    ASSERT_TRUE(session.Start(0));
    EXPECT_EQ(Kinds(session), std::vector<int>{1});
    for (const Step& s : steps) {
        if (s.datagram.empty())
            session.Tick(s.at);
        else
            session.OnDatagram(s.datagram, s.at);
        EXPECT_EQ(session.State(), s.state) << s.what;
        EXPECT_EQ(Kinds(session), s.sent) << s.what;
    }
}

TEST(LinkSession, RefusedStaysRefusedAndStopSaysGoodbyeOnlyWhenConnected)
{
    CLinkSession session;
    session.SetIdentity(1, 7, "qpzx");
    session.Start(0);
    session.OnDatagram(Refused(), 0);
    EXPECT_EQ(session.State(), LinkState::Refused);
    // Clears the login out of the queue, so that the checks below see just what the refusal, the
    // tick and Stop() add.
    session.TakeOutgoing();
    session.Tick(10 * kSecond);
    EXPECT_TRUE(session.TakeOutgoing().empty()); // a wrong key does not get better
    session.Stop();
    EXPECT_TRUE(session.TakeOutgoing().empty());

    // Stop() ends the refused state, and the identity is kept: the session starts again without a
    // new SetIdentity().
    session.Start(0);
    session.OnDatagram(Welcome(1, 7), 0);
    session.TakeOutgoing();
    EXPECT_FALSE(session.MediaDatagram(Track::Audio, Rtp(1)) == std::nullopt);
    session.Stop();
    EXPECT_EQ(Kinds(session), std::vector<int>{7});
    // Media is wrapped while connected and refused afterwards, so late packets cannot follow the
    // goodbye.
    EXPECT_EQ(session.MediaDatagram(Track::Audio, Rtp(1)), std::nullopt);
}

TEST(LinkSession, OnlyWatchedMediaIsDeliveredAndEndsAreTold)
{
    CLinkSession session;
    session.SetIdentity(1, 7, "qpzx");
    session.Start(0);
    session.OnDatagram(Welcome(1, 7), 0);
    session.TakeOutgoing();
    session.Watch(9);
    EXPECT_EQ(Kinds(session), (std::vector<int>{2}));

    const std::string audio = MediaFrom(9, 1, 1); // the event's packet points into it
    auto event = session.OnDatagram(audio, 0);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, LinkEvent::Media);
    EXPECT_EQ(event->publisher, 9u);
    EXPECT_EQ(event->track, Track::Audio);
    // The event hands over the RTP packet without the six bytes of kind, user and track in front
    // of it.
    EXPECT_EQ(event->rtp, Rtp(1));
    EXPECT_FALSE(session.OnDatagram(MediaFrom(10, 1), 0));
    EXPECT_FALSE(session.OnDatagram(MediaFrom(9, 1, 2), 0)); // no such track
    event = session.OnDatagram(Ended(9), 0);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, LinkEvent::Ended);
    EXPECT_FALSE(session.OnDatagram(Ended(10), 0));

    session.Unwatch(9);
    EXPECT_EQ(Kinds(session), (std::vector<int>{3}));
    // The relay may still send for a moment after the unwatch, so the session drops such media
    // itself.
    EXPECT_FALSE(session.OnDatagram(MediaFrom(9, 2), 0));
}

TEST(LinkSession, DelayWordCarriesRoundTripAndBothLosses)
{
    CLinkSession session;
    session.SetIdentity(1, 7, "qpzx");
    session.Start(0);
    session.OnDatagram(Welcome(1, 7), 0);
    session.Watch(9);
    session.Tick(kSecond); // ping 1, sent at 1 s
    session.TakeOutgoing();
    // 1..10 expected, 1, 2, 4, 5, 6, 7, 8, 10 arrive (one of them twice): 20 % lost.
    for (uint16_t s : {1, 2, 4, 5, 5, 6, 7, 8, 10})
        session.OnDatagram(MediaFrom(9, s), kSecond);
    // A pong for another ping, or from the future, is not believed.
    session.OnDatagram(Pong(2, kSecond, 50), kSecond + 1000);
    // The number fits, but the clock value of 3 s lies ahead of the present 1.001 s and would give
    // a negative round trip.
    session.OnDatagram(Pong(1, 3 * kSecond, 50), kSecond + 1000);
    // Sent at 1 s, answered at 1.25 s: 250 ms. The word holds it in the upper 16 bits, then the
    // loss the relay reports, 12, and lowest the session's own, 20: 0x00FA0C14.
    session.OnDatagram(Pong(1, kSecond, 12), kSecond + 250'000);
    const uint32_t word = session.NetDelayWord();
    EXPECT_EQ(word >> 16, 250u);
    EXPECT_EQ((word >> 8) & 0xFF, 12u);
    EXPECT_EQ(word & 0xFF, 20u);
    // The own count starts again after each reading.
    EXPECT_EQ(session.NetDelayWord() & 0xFF, 0u);
}

TEST(LinkSession, ASilentRelayReadsEverythingLost)
{
    CLinkSession session;
    session.SetIdentity(1, 7, "qpzx");
    session.Start(0);
    session.Tick(kSecond); // no welcome yet, a second gone
    EXPECT_EQ(session.NetDelayWord() & 0xFFFF, 0u) << "a relay may take a moment";
    session.Tick(2 * kSecond);
    // 0x64 is 100, so both loss bytes read 100 percent.
    EXPECT_EQ(session.NetDelayWord() & 0xFFFF, 0x6464u) << "two ping intervals without a word";
    session.OnDatagram(Welcome(1, 7), 2 * kSecond + 10);
    EXPECT_EQ(session.NetDelayWord() & 0xFFFF, 0u);
    // Connected, then the relay stops answering the pings.
    session.Tick(5 * kSecond);
    // Nearly 3 s have passed since the welcome, again more than two ping intervals without a word.
    EXPECT_EQ(session.NetDelayWord() & 0xFFFF, 0x6464u);
    session.Stop();
    EXPECT_EQ(session.NetDelayWord() & 0xFFFF, 0u) << "a stopped link reads nothing";
}

} // namespace
