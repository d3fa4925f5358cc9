// The session's own rules: the enter sequence, re-entry, the keep-alive,
// the login retry, leaving, the change of server and the end.
#include "session_fixture.h"

#include <vector>

namespace {
// Ids as the recording transport notes them, one entry for each write. Join and join names go out
// as a header and a body, so each shows up as two entries with the same id.
constexpr LONG kJoin = 0x2000, kLeave = 0x2001, kKeepAlive = 0x2002, kLogin = 0x200B, kQuit = 0x200C,
               kJoinNames = 0x2018;
}

TEST_F(SessionTest, TheFirstConnectSendsJoinInTwoWritesThenJoinNamesThenLogin)
{
    RoomUserExtra extra{};
    extra.userId = kUser;
    extra.namesFlag = 1;
    session.SetUserExtra(extra);
    Enter();
    Connected();
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kJoin, kJoin, kJoinNames, kJoinNames, kLogin}));
    std::vector<size_t> sizes;
    for (const SentBytes& s : transport.sent)
        sizes.push_back(s.bytes.size());
    // Header plus body: 44 + 236 is the 280-byte join and 44 + 76 the 120-byte join names. The
    // login is one write of 44 + 136 = 180.
    EXPECT_EQ(sizes, (std::vector<size_t>{44, 236, 44, 76, 180}));
    EXPECT_EQ(fake::Get32(Sent(0), 20), 0) << "no reconnect yet";
    EXPECT_EQ(fake::Get32(Sent(4), 8), kUser) << "the session id is the own user id once joined";
    EXPECT_EQ(transport.address, kServer);
    EXPECT_EQ(transport.port, kPort);
}

TEST_F(SessionTest, JoinNamesOnlyForTheOwnUserWithTheFlagSet)
{
    struct Case {
        LONG namesFlag;
        LONG userId;
        bool sent;
    } cases[] = {{1, kUser, true}, {0, kUser, false}, {1, kUser + 1, false}};
    for (const Case& c : cases) {
        RecordingTransport t;
        CRoomSession s(t, Settings());
        s.SetUserRecord(own);
        RoomUserExtra extra{};
        extra.userId = c.userId;
        extra.namesFlag = c.namesFlag;
        s.SetUserExtra(extra);
        s.EnterRoom(kServer, kRoom, kPort, 0, &login);
        s.OnPacket(nullptr, 0, 0);
        std::vector<LONG> ids = t.Ids();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kJoinNames) == 2, c.sent)
            << "flag " << c.namesFlag << ", user " << c.userId;
    }
}

TEST_F(SessionTest, EveryReconnectEntersAgainWithTheReconnectCountInWord5)
{
    Enter();
    Connected();
    for (LONG count = 1; count <= 3; ++count) {
        // Cleared in each round, so that Sent(0) is the header of this round's join, whose word 5
        // (offset 20) carries the count.
        transport.sent.clear();
        // Event 1 reports a connection that came back, 0 a plain connect and -1 a failed one. Each
        // 1 raises the count by one.
        Connected(1);
        ASSERT_EQ(transport.Ids(), (std::vector<LONG>{kJoin, kJoin, kLogin})) << "reconnect " << count;
        EXPECT_EQ(fake::Get32(Sent(0), 20), count);
    }
    EXPECT_EQ(session.ReconnectCount(), 3);

    transport.sent.clear();
    Connected(0); // entering again over the connection that is up: still joined
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kLogin}));

    ASSERT_EQ(session.EnterRoom(kServer, kRoom, kPort, 0, nullptr), 1);
    Connected(0); // the enter reaches the network thread before its next event
    EXPECT_EQ(session.ReconnectCount(), 0) << "an enter starts the count again";
}

TEST_F(SessionTest, KeepAlivesGoOutEvery3000MsWhileJoinedCountingInWord9)
{
    session.SetKeepAliveValues(11, 22);
    // The clock is shared by the tests and SetUp does not reset it, so times here are counted from
    // its current value.
    DWORD start = g_testClock;
    Enter();
    g_testClock = start + 3000;
    session.OnIdle();
    EXPECT_TRUE(transport.sent.empty()) << "not joined: nothing, but the time moves on";

    Connected();
    transport.sent.clear();
    std::vector<LONG> counters;
    // Steps of 100 ms with the end included: the keep-alive due at +12000 falls on the last step
    // and gives the third counter.
    for (DWORD t = start + 3100; t <= start + 12000; t += 100) {
        g_testClock = t;
        session.OnIdle();
    }
    for (const SentBytes& s : transport.sent) {
        ASSERT_EQ(s.id, kKeepAlive);
        // The first counter is 1, so the idle call before the join used up no number.
        counters.push_back(fake::Get32(s.bytes, 36));
        EXPECT_EQ(fake::Get32(s.bytes, 48), 11);
        EXPECT_EQ(fake::Get32(s.bytes, 52), kRoom);
        EXPECT_EQ(fake::Get32(s.bytes, 56), 22);
    }
    EXPECT_EQ(counters, (std::vector<LONG>{1, 2, 3})) << "at +6000, +9000 and +12000";
}

TEST_F(SessionTest, AFailedLoginSendIsRetriedBeforeTheNextKeepAlive)
{
    DWORD start = g_testClock;
    Enter();
    // Every write of this connect fails, the join's as well, yet afterwards only the login is sent
    // again.
    transport.sendResult = FALSE;
    Connected();
    transport.sendResult = TRUE;
    transport.sent.clear();
    // The retry waits for the keep-alive time: 2999 ms after the enter nothing goes out, at 3000
    // ms the login goes first and the keep-alive follows.
    g_testClock = start + 2999;
    session.OnIdle();
    EXPECT_TRUE(transport.sent.empty());
    g_testClock = start + 3000;
    session.OnIdle();
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kLogin, kKeepAlive})) << "joined already: the login alone";
    transport.sent.clear();
    g_testClock = start + 6000;
    session.OnIdle();
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kKeepAlive})) << "a sent login is not repeated";
}

TEST_F(SessionTest, AFailedConnectIsReportedAs4101)
{
    Enter();
    Connected(-1);
    ASSERT_EQ(sink.Slots(), (std::vector<std::string>{"OnEnterResult"}));
    EXPECT_EQ(sink.Calls()[0].values, (std::vector<LONG>{4101, kRoom}));
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(SessionTest, LeaveSendsQuitThenLeaveAndEndsTheConnection)
{
    Enter();
    EXPECT_EQ(session.LeaveRoom(kRoom, 4), 0) << "before a join";
    EXPECT_TRUE(transport.sent.empty());

    Entered();
    // Entered() clears the recorded writes and sink calls but not this counter, so the test
    // compares with the value before the leave.
    int disconnects = transport.disconnects;
    EXPECT_EQ(session.LeaveRoom(kRoom, 4), 1);
    ASSERT_EQ(transport.Ids(), (std::vector<LONG>{kQuit, kLeave}));
    EXPECT_EQ(fake::Get32(Sent(0), 16), kRoom);
    EXPECT_EQ(fake::Get32(Sent(0), 20), 4);
    EXPECT_FALSE(session.Joined());
    EXPECT_EQ(transport.disconnects, disconnects + 1) << "a left session does not come back by itself";
}

TEST_F(SessionTest, ALeaveWhoseQuitFailsStillEndsTheConnection)
{
    Entered();
    transport.sendResult = FALSE;
    int disconnects = transport.disconnects;
    EXPECT_EQ(session.LeaveRoom(kRoom, 0), 0);
    // The transport records a write even when it fails. The leave is missing here because the
    // failed quit stops the sending, and LeaveRoom returns 0.
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kQuit}));
    EXPECT_FALSE(session.Joined()) << "a reconnect must not enter the room that was left";
    EXPECT_EQ(transport.disconnects, disconnects + 1);
}

// The network thread may report the connect before EnterRoom returns: the
// login step it runs then already sees every value of this enter.
TEST_F(SessionTest, AConnectReportedWhileEnteringSeesTheWholeEnter)
{
    Entered();
    // Raises the count to 1 first: if the enter below did not reset it, its join would carry 2 in
    // word 5 and not 1.
    Connected(1); // one reconnect so far
    transport.sent.clear();
    // The connection comes back while the enter is being made.
    transport.onConnect = [&] { Connected(1); };
    const DWORD otherServer = 0x0200007F;
    ASSERT_EQ(session.EnterRoom(otherServer, kRoom + 1, kPort + 1, kEnterValue, &login), 1);
    transport.onConnect = nullptr;
    ASSERT_EQ(transport.Ids(), (std::vector<LONG>{kJoin, kJoin, kLogin}));
    EXPECT_EQ(fake::Get32(Sent(0), 16), kRoom + 1);
    EXPECT_EQ(fake::Get32(Sent(0), 20), 1) << "the count begins again with this enter";
    // An empty 0x200A frame makes the session report the address, room and port it holds, here
    // those of the second enter.
    Receive(fake::WriteRoomFrame(0x200A, ""));
    EXPECT_EQ(sink.CallsOf("OnRoomParams").at(0).values,
              (std::vector<LONG>{static_cast<LONG>(otherServer), kRoom + 1, kPort + 1}));
}

TEST_F(SessionTest, ChangeServerRedirectsOnlyForTheSessionsRoom)
{
    Enter();
    // Each change reaches the network thread before its next event.
    session.ChangeServer(kRoom + 1, 0x0200007F, 1700);
    // This frame serves here only as the next event, after which the change for room 778 has
    // caused no redirect.
    Receive(fake::WriteRoomFrame(0x2013, ""));
    EXPECT_EQ(transport.redirects, 0);
    session.ChangeServer(kRoom, 0x0200007F, 1700);
    // This frame does two jobs: as the next event it lets the change take effect, and as 0x200A it
    // brings the OnRoomParams call checked below.
    Receive(fake::WriteRoomFrame(0x200A, ""));
    EXPECT_EQ(transport.redirects, 1);
    EXPECT_EQ(transport.address, 0x0200007Fu);
    ASSERT_EQ(sink.CallsOf("OnRoomParams").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomParams")[0].values, (std::vector<LONG>{static_cast<LONG>(kServer), kRoom, kPort}))
        << "the remembered address stays that of the enter";
}

TEST_F(SessionTest, EnterFailsWhenTheConnectionCannotStartAndKeepsTheLastLoginRecord)
{
    transport.connectResult = FALSE;
    EXPECT_EQ(session.EnterRoom(kServer, kRoom, kPort, 0, &login), 0);
    transport.connectResult = TRUE;
    // The null record makes the session use the last one it was given, which came with the enter
    // that failed.
    ASSERT_EQ(session.EnterRoom(kServer, kRoom, kPort, 0, nullptr), 1);
    Connected();
    ASSERT_EQ(transport.sent.back().id, kLogin);
    EXPECT_EQ(transport.sent.back().bytes.substr(44), std::string(reinterpret_cast<const char*>(&login), sizeof login));
}

TEST_F(SessionTest, CloseLeavesWhenJoinedAndSilencesTheSession)
{
    Entered();
    // Close sends the leave alone, without the quit that LeaveRoom sends first.
    session.Close();
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kLeave}));
    Receive(fake::WriteRoomFrame(0x2013, ""));
    // 0x200B is the answer to the login in Entered(); after Close() it brings neither a sink call
    // nor a write.
    Receive(fake::WriteRoomFrame(0x200B, ""));
    EXPECT_TRUE(sink.Calls().empty()) << "no sink call after the end";
    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{kLeave})) << "and nothing more sent";

    RecordingTransport t;
    CRoomSession never(t, Settings());
    never.Close();
    EXPECT_TRUE(t.sent.empty()) << "never joined: no leave";
}
