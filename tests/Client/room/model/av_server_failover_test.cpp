// The AV server list: reading the room server's list, the choice of the
// server on entry, the count of bad loss readings and the move to the next
// server, and the pause once every server has failed.
#include "av_server_failover.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD Ip(const char* text) { return static_cast<DWORD>(inet_addr(text)); }

std::vector<BYTE> ListPayload(const char* area1, const char* area2, WORD port1, WORD port2, const std::string& text)
{
    std::vector<BYTE> p(kAVServerListPayloadSize, 0);
    const DWORD a1 = Ip(area1), a2 = Ip(area2);
    std::memcpy(&p[0], &a1, 4);
    std::memcpy(&p[4], &a2, 4);
    std::memcpy(&p[8], &port1, 2);
    std::memcpy(&p[10], &port2, 2);
    std::memcpy(&p[28], text.data(), std::min(text.size(), p.size() - 28));
    return p;
}

// The generator answers the values queued, the clock counts up.
struct Seams {
    std::vector<int> randoms;
    std::vector<uint32_t> seeds;
    AvServerFailover Make()
    {
        return AvServerFailover({[this] { return static_cast<uint32_t>(100 + seeds.size()); },
                                 [this](uint32_t seed) {
                                     seeds.push_back(seed);
                                     const int r = randoms.empty() ? 0 : randoms.front();
                                     if (!randoms.empty())
                                         randoms.erase(randoms.begin());
                                     return r;
                                 }});
    }
};

TEST(AvServerList, ParsesTheTwoHalves)
{
    struct Case {
        const char* text;
        std::vector<AvServerCandidate> expected;
    } cases[] = {
        {"10.0.0.1:9000,10.0.0.2;10.1.0.1",
         {{9000, 1, 0, 0, Ip("10.0.0.1")}, {1111, 1, 1, 0, Ip("10.0.0.2")}, {2222, 2, 0, 0, Ip("10.1.0.1")}}},
        {"10.0.0.1", {}},
        {";10.1.0.1", {}},
        {"10.0.0.1;", {}},
        {"", {}},
        // Only the first ";" splits; a bad address stays with INADDR_NONE.
        {"bad;10.1.0.1:5;x", {{1111, 1, 0, 0, 0xFFFFFFFFu}, {5, 2, 0, 0, Ip("10.1.0.1")}}},
        {"10.0.0.1:;10.1.0.1,,10.1.0.3",
         {{0, 1, 0, 0, Ip("10.0.0.1")}, {2222, 2, 0, 0, Ip("10.1.0.1")}, {2222, 2, 1, 0, 0xFFFFFFFFu},
          {2222, 2, 2, 0, Ip("10.1.0.3")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseAVServerList(c.text, 1111, 2222);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].port, c.expected[i].port) << i;
            EXPECT_EQ(got[i].area, c.expected[i].area) << i;
            EXPECT_EQ(got[i].index, c.expected[i].index) << i;
            EXPECT_EQ(got[i].failures, 0) << i;
            EXPECT_EQ(got[i].address, c.expected[i].address) << i;
        }
    }
}

TEST(AvServerList, TextWithoutEndStopsAtThePayload)
{
    std::vector<BYTE> p = ListPayload("1.1.1.1", "2.2.2.2", 0, 0, "");
    std::memset(&p[28], '9', p.size() - 28); // no terminating zero anywhere
    std::memcpy(&p[28], "10.0.0.1;10.1.0.", 16);
    AvServerFailover failover;
    failover.OnList(p.data(), p.size(), 1);
    ASSERT_EQ(failover.Candidates().size(), 2u);
    EXPECT_EQ(failover.Candidates()[1].address, 0xFFFFFFFFu); // "10.1.0.999..." cut at byte 540
    // A longer buffer is read no further than the notice's 540 bytes.
    std::vector<BYTE> longer = p;
    longer.resize(800, 0);
    std::memcpy(&longer[540], ",10.2.0.1", 9);
    AvServerFailover again;
    again.OnList(longer.data(), longer.size(), 1);
    EXPECT_EQ(again.Candidates().size(), 2u);
    // A short payload has no list and no defaults past its end.
    AvServerFailover shortList;
    EXPECT_TRUE(shortList.OnList(p.data(), 6, 1).startCheck);
    EXPECT_TRUE(shortList.Candidates().empty());
}

TEST(AvServerList, EntryChoosesTheOwnAreasDefaultOrAListedOrRandomServer)
{
    const std::string list = "10.0.0.1:9000,10.0.0.2;10.1.0.1,10.1.0.2:7000";
    struct Case {
        const char* name;
        int area;
        AvServer current;
        std::vector<int> randoms;
        bool setServer;
        AvServer after;
    } cases[] = {
        {"area 1 default differs", 1, {Ip("127.0.0.2"), 17600}, {}, true, {Ip("1.1.1.1"), 1111}},
        {"area 2 default differs", 2, {Ip("127.0.0.2"), 17600}, {}, true, {Ip("2.2.2.2"), 2222}},
        {"default current, listed", 1, {Ip("1.1.1.1"), 1111}, {}, false, {Ip("1.1.1.1"), 1111}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AvServerFailover failover;
        failover.SetCurrent(c.current);
        // The defaults are in the list for the third case.
        const std::string text = std::string(c.name) == "default current, listed" ? "1.1.1.1:1111;2.2.2.2" : list;
        const auto p = ListPayload("1.1.1.1", "2.2.2.2", 1111, 2222, text);
        const AvFailoverStep step = failover.OnList(p.data(), p.size(), c.area);
        EXPECT_EQ(step.setServer, c.setServer);
        EXPECT_TRUE(step.stopCheck && step.stopRetry && step.startCheck);
        EXPECT_EQ(failover.Current(), c.after);
    }
    // The default is current but not listed: a random one of the own area.
    Seams seams;
    seams.randoms = {5};
    AvServerFailover failover = seams.Make();
    failover.SetCurrent({Ip("2.2.2.2"), 2222});
    const auto p = ListPayload("1.1.1.1", "2.2.2.2", 1111, 2222, list);
    EXPECT_TRUE(failover.OnList(p.data(), p.size(), 2).setServer);
    EXPECT_EQ(failover.Current(), (AvServer{Ip("10.1.0.2"), 7000})); // 5 mod 2 = index 1
    EXPECT_EQ(seams.seeds, std::vector<uint32_t>{100});
    EXPECT_EQ(failover.CurrentPortOrFallback(), 7000);
}

TEST(AvServerList, ThreeBadReadingsInARowSwitchOnce)
{
    AvServerFailover failover;
    failover.SetCurrent({Ip("1.1.1.1"), 0});
    const auto p = ListPayload("1.1.1.1", "2.2.2.2", 0, 0, "1.1.1.1,10.0.0.2:9000;10.1.0.1");
    failover.OnList(p.data(), p.size(), 1);
    ASSERT_EQ(failover.Current().address, Ip("1.1.1.1"));
    EXPECT_FALSE(failover.OnLossReading(16, 1).setServer);
    EXPECT_FALSE(failover.OnLossReading(40, 1).setServer);
    EXPECT_FALSE(failover.OnLossReading(15, 1).setServer) << "a good reading starts the count again";
    EXPECT_FALSE(failover.OnLossReading(16, 1).setServer);
    EXPECT_FALSE(failover.OnLossReading(16, 1).setServer);
    const AvFailoverStep third = failover.OnLossReading(100, 1);
    EXPECT_TRUE(third.setServer);
    EXPECT_FALSE(third.stopCheck);
    EXPECT_EQ(failover.Current(), (AvServer{Ip("10.0.0.2"), 9000}));
    EXPECT_EQ(failover.Candidates()[0].failures, 3);
}

TEST(AvServerList, AServerThatStaysCurrentSwitchesOnlyAtThree)
{
    // Unlisted current server: the fallback counter.
    AvServerFailover failover;
    failover.SetCurrent({Ip("9.9.9.9"), 17600});
    failover.OnLossReading(16, 1);
    failover.OnLossReading(16, 1);
    EXPECT_TRUE(failover.OnLossReading(16, 1).setServer);
    // No candidates at all: the random pick finds none, the server stays and
    // the fourth bad reading does not switch again.
    EXPECT_EQ(failover.Current().address, Ip("9.9.9.9"));
    EXPECT_FALSE(failover.OnLossReading(16, 1).setServer);
}

TEST(AvServerList, EveryServerFailedPausesThenStartsAfresh)
{
    Seams seams;
    AvServerFailover failover = seams.Make();
    failover.SetCurrent({Ip("1.1.1.1"), 17600});
    const auto p = ListPayload("1.1.1.1", "2.2.2.2", 0, 0, "1.1.1.1;10.1.0.1");
    failover.OnList(p.data(), p.size(), 1);
    std::vector<AvServer> visited;
    AvFailoverStep last;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i)
            last = failover.OnLossReading(99, 1);
        visited.push_back(failover.Current());
        if (round == 0) {
            EXPECT_FALSE(last.startRetry) << "the other area's server is still good";
        }
    }
    // The own area first, then the other; then all have failed three times.
    EXPECT_EQ(visited[0], (AvServer{Ip("10.1.0.1"), 17600}));
    EXPECT_TRUE(last.setServer && last.stopCheck && last.startRetry);
    EXPECT_EQ(failover.Current().address, Ip("1.1.1.1")) << "picked at random from the own area";
    const AvFailoverStep retry = failover.OnRetry();
    EXPECT_TRUE(retry.stopRetry && retry.startCheck);
    for (const AvServerCandidate& c : failover.Candidates())
        EXPECT_EQ(c.failures, 0);
}

} // namespace
