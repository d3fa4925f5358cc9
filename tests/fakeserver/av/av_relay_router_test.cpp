// The relay's rules as engines meet them: logins and refusals, who gets
// whose media, the ended notices, pongs with the losses, and silence.
#include "av_relay_router.h"
#include "wire_bytes.h"

#include <gtest/gtest.h>

namespace {

using fake::AvRelayRouter;
using fake::RelayEndpoint;
using fake::RelayDatagramOut;

const RelayEndpoint kA{0x0100007F, 1000}, kB{0x0100007F, 2000}, kC{0x0100007F, 3000};

// Builds the 13 bytes the router insists on: kind, channel at 1, user at 5, key at 9. A key of
// another length changes the size and the login is then ignored rather than refused.
std::string Login(uint32_t channel, uint32_t user, const std::string& key = "qpzx")
{
    return std::string(1, char(1)) + fake::Le32(channel) + fake::Le32(user) + key;
}
std::string Watch(uint32_t user) { return std::string(1, char(2)) + fake::Le32(user); }
std::string Unwatch(uint32_t user) { return std::string(1, char(3)) + fake::Le32(user); }
// The 12 zeroed bytes are the least the router needs to count losses. The sequence is big-endian
// at bytes 2 and 3, unlike the relay's own little-endian fields.
std::string Rtp(uint16_t sequence)
{
    std::string rtp(12, '\0');
    rtp[0] = char(0x80);
    rtp[2] = char(sequence >> 8);
    rtp[3] = char(sequence & 0xFF);
    return rtp + "payload";
}
std::string Media(uint8_t track, uint16_t sequence) { return std::string{char(4), char(track)} + Rtp(sequence); }
std::string Ping(uint32_t sequence) { return std::string(1, char(6)) + fake::Le32(sequence) + std::string(8, 'c'); }

// Lists the endpoints that were sent a datagram of the given kind, in output order, so a test can
// ignore other answers in the same batch.
std::vector<RelayEndpoint> Receivers(const std::vector<RelayDatagramOut>& out, uint8_t kind)
{
    std::vector<RelayEndpoint> to;
    for (const auto& d : out)
        if (!d.bytes.empty() && static_cast<uint8_t>(d.bytes[0]) == kind)
            to.push_back(d.to);
    return to;
}

TEST(AvRelayRouter, LoginsAreWelcomedOrRefused)
{
    struct Case {
        const char* what;
        std::string datagram;
        std::string answer; // empty: none
    } cases[] = {
        {"right key", Login(10001, 7), std::string(1, char(129)) + fake::Le32(10001) + fake::Le32(7)},
        {"wrong key", Login(10001, 7, "abcd"), std::string{char(130), char(1)}},
        {"user 0", Login(10001, 0), std::string{char(130), char(2)}},
        {"short login", Login(10001, 7).substr(0, 12), ""},
        {"empty", "", ""},
    };
    // A new router for each case keeps a login that succeeded in one row from affecting the next.
    for (const Case& c : cases) {
        AvRelayRouter router;
        const auto out = router.OnDatagram(kA, c.datagram, 0);
        if (c.answer.empty()) {
            EXPECT_TRUE(out.empty()) << c.what;
        } else {
            ASSERT_EQ(out.size(), 1u) << c.what;
            EXPECT_EQ(out[0].bytes, c.answer) << c.what;
            EXPECT_EQ(out[0].to, kA) << c.what;
        }
    }
}

TEST(AvRelayRouter, MediaGoesToWatchersOfTheSameChannelOnly)
{
    AvRelayRouter router;
    router.OnDatagram(kA, Login(1, 7), 0);
    router.OnDatagram(kB, Login(1, 8), 0);
    router.OnDatagram(kC, Login(2, 9), 0);
    router.OnDatagram(kB, Watch(7), 0);
    router.OnDatagram(kC, Watch(7), 0); // another channel's user 7 is not ours
    // B and C both watch user 7, but C is in channel 2, so a single copy is expected.
    auto out = router.OnDatagram(kA, Media(0, 1), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, kB);
    EXPECT_EQ(out[0].bytes, std::string(1, char(131)) + fake::Le32(7) + std::string(1, char(0)) + Rtp(1));

    // Media from an address that never logged in goes nowhere.
    EXPECT_TRUE(router.OnDatagram({0x0100007F, 4000}, Media(0, 2), 0).empty());
    // A bad track is dropped.
    EXPECT_TRUE(router.OnDatagram(kA, Media(2, 2), 0).empty());

    // The next packet uses track 1, which is valid, so an empty result can only come from the lost
    // watch.
    router.OnDatagram(kB, Unwatch(7), 0);
    EXPECT_TRUE(router.OnDatagram(kA, Media(1, 3), 0).empty());
}

// Each row starts from the same state: B watches A, and one forwarded packet has marked A as
// publishing. Without that packet no ended notice would be due in any row.
TEST(AvRelayRouter, WatchersHearWhenMediaEnds)
{
    struct Case {
        const char* what;
        std::string datagram; // from the publisher; empty: it falls silent
        bool ends;
    } cases[] = {
        {"unpublish", std::string(1, char(5)), true},
        {"bye", std::string(1, char(7)), true},
        {"login as another user", Login(1, 70), true},
        {"silence", "", true},
        {"a ping", Ping(1), false},
    };
    for (const Case& c : cases) {
        AvRelayRouter router("qpzx", 10'000'000);
        router.OnDatagram(kA, Login(1, 7), 0);
        router.OnDatagram(kB, Login(1, 8), 0);
        router.OnDatagram(kB, Watch(7), 0);
        router.OnDatagram(kA, Media(0, 1), 0);
        std::vector<RelayDatagramOut> out;
        if (c.datagram.empty()) {
            // At 10,000,000 B has been quiet for 1,000,000 and stays, while A was last heard at 0
            // and reaches the limit exactly, which is enough to be dropped.
            router.OnDatagram(kB, Ping(1), 9'000'000); // the watcher stays
            out = router.Tick(10'000'000);
        } else {
            out = router.OnDatagram(kA, c.datagram, 1);
        }
        // Filtering by kind matters because some rows also produce a welcome or a pong for A.
        const auto ended = Receivers(out, 132);
        EXPECT_EQ(ended.size(), c.ends ? 1u : 0u) << c.what;
        if (c.ends && !ended.empty()) {
            EXPECT_EQ(ended[0], kB) << c.what;
        }
    }
}

// Traces the counters: packet 1 makes expected 1, packets 2 to 5 raise it to 5, and 8 is a step of
// 3, giving expected 8 and missed 2. Packets 9 and 10 end at 10 expected and 2 missed, so the pong
// says 2 * 100 / 10 = 20.
TEST(AvRelayRouter, PongEchoesThePingWithThePublishersLoss)
{
    AvRelayRouter router;
    router.OnDatagram(kA, Login(1, 7), 0);
    // 10 packets expected on the video track (1..10), 1..5 and 8..10 arrive: 2 lost.
    for (uint16_t s : {1, 2, 3, 4, 5, 8, 9, 10})
        router.OnDatagram(kA, Media(0, s), 0);
    // A late packet of the past counts neither way.
    router.OnDatagram(kA, Media(0, 4), 0);
    // The late packet 4 after 10 is a step of -6, or 65530 in 16 bits, so it is ignored and the
    // result stays at 20.
    auto out = router.OnDatagram(kA, Ping(42), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes.substr(0, 13), std::string(1, char(133)) + fake::Le32(42) + std::string(8, 'c'));
    EXPECT_EQ(static_cast<uint8_t>(out[0].bytes[13]), 20);
    // Counted afresh after each pong.
    out = router.OnDatagram(kA, Ping(43), 0);
    // The first pong reset both counters and no media came since, so this is the case of nothing
    // expected.
    EXPECT_EQ(static_cast<uint8_t>(out[0].bytes[13]), 0);
}

TEST(AvRelayRouter, ALoginAgainKeepsTheWatches)
{
    AvRelayRouter router;
    router.OnDatagram(kA, Login(1, 7), 0);
    router.OnDatagram(kB, Login(1, 8), 0);
    router.OnDatagram(kB, Watch(7), 0);
    // Same endpoint, channel and user: the router finds the session and only refreshes its time.
    // Had it made a new one, the watch set would be empty and the media below would reach nobody.
    router.OnDatagram(kB, Login(1, 8), 1); // a repeated login
    EXPECT_EQ(router.OnDatagram(kA, Media(1, 1), 1).size(), 1u);
    EXPECT_EQ(router.SessionCount(), 2u);
}

// Identity comes from the endpoint's session, not from what a datagram claims. The test tries a
// second login under a taken id, then media that carries another user's id in its bytes.
TEST(AvRelayRouter, AnotherEndpointCannotSpeakAsALoggedInUser)
{
    AvRelayRouter router;
    router.OnDatagram(kA, Login(1, 7), 0);
    router.OnDatagram(kB, Login(1, 8), 0);
    router.OnDatagram(kB, Watch(7), 0);
    // C names user 7 of the same channel: refused, and its media goes nowhere.
    auto out = router.OnDatagram(kC, Login(1, 7), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, (std::string{char(130), char(2)}));
    EXPECT_TRUE(router.OnDatagram(kC, Media(0, 1), 0).empty());
    // B's own media is always B's, whatever its bytes say.
    router.OnDatagram(kA, Watch(8), 0);
    // Puts 7 where the first four RTP bytes belong. The router treats them as payload and writes
    // the session's own user, 8, into bytes 1 to 4 of what it forwards.
    out = router.OnDatagram(kB, std::string{char(4), char(0)} + fake::Le32(7) + Rtp(1).substr(4), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, kA);
    EXPECT_EQ(fake::Get32(out[0].bytes, 1), 8);
    // Once A says bye, the id is free again.
    router.OnDatagram(kA, std::string(1, char(7)), 0);
    // A's bye erased its session, so the check for another endpoint with the same channel and user
    // no longer finds one.
    EXPECT_EQ(Receivers(router.OnDatagram(kC, Login(1, 7), 0), 129), std::vector<RelayEndpoint>{kC});
}

TEST(AvRelayRouter, AStalledRelayAnswersNothingAndKeepsItsEngines)
{
    // A short silence limit, so that the Tick at 5,000,000 would drop both engines if the stall
    // did not hold it back.
    AvRelayRouter router("qpzx", 1'000'000);
    router.OnDatagram(kA, Login(1, 7), 0);
    router.OnDatagram(kB, Login(1, 8), 0);
    router.OnDatagram(kB, Watch(7), 0);
    router.SetStalled(true);
    // C has no session, so of these only the login would be answered by a relay that is not
    // stalled. A's media and ping below cover the kinds that need one.
    for (const std::string& d : {Login(1, 9), Media(0, 1), Ping(1), Watch(7)})
        EXPECT_TRUE(router.OnDatagram(kC, d, 0).empty());
    EXPECT_TRUE(router.OnDatagram(kA, Media(0, 1), 0).empty());
    EXPECT_TRUE(router.OnDatagram(kA, Ping(1), 0).empty());
    EXPECT_TRUE(router.Tick(5'000'000).empty());
    router.SetStalled(false);
    // No Tick runs between the end of the stall and this packet. Sessions expire only in Tick, so
    // A and B are still there although more than the limit has passed.
    EXPECT_EQ(router.OnDatagram(kA, Media(0, 2), 6'000'000).size(), 1u) << "the watch outlived the stall";
}

} // namespace
