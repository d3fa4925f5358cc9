// Quillet against the fake room server on loopback: sharing a room, the
// enter results, losing the connection, keep-alives, malformed items and
// stopping while the server or the sink holds the network thread.
#include "codec/room_sub_requests.h"
#include "random_frames.h"
#include "record_text.h"
#include "room_client.h"
#include "session/room_session_socket.h"
#include "sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Drives Quillet sessions over loopback sockets against a fake room server and checks what reaches
// a recording sink. The fixture starts a fresh server for each test; the tests let clients enter
// rooms, then wait on the sink or the server for a number of calls or frames before reading their
// contents. Those waits are needed because sink calls are made on the network thread while the
// assertions run on the test thread. The last two tests set up a session by hand, since they
// decide themselves when it is stopped or released.
constexpr LONG kRoom = 777;

class QuilletRoomTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    fake::FakeRoomServer server;
};

std::string ChatLine(const std::string& text)
{
    // Replacing as many bytes as the text has keeps the record at 512: "hello from a" fills 12 and
    // leaves 500 NULs. A text above 512 bytes would make the record longer.
    std::string record(512, '\0');
    record.replace(0, text.size(), text);
    return record;
}

// The slots of a fresh enter into a room where the user is alone.
const std::vector<std::string> kFreshEnter = {"OnEnterResult", "OnUserEnter", "OnUserEnter", "OnUserEnter"};

// The calls of an enter, without the answers to its follow-ups.
std::vector<std::string> EnterSlots(const RecordingRoomSink& sink)
{
    std::vector<std::string> out;
    for (const std::string& slot : sink.Slots())
        if (slot == "OnEnterResult" || slot == "OnUserEnter")
            out.push_back(slot);
    return out;
}

int64_t MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST_F(QuilletRoomTest, TwoClientsShareARoomTheirChatAndTheirLeave)
{
    RoomClient a(1001, u"甲用户"), b(1002, u"乙用户");
    ASSERT_TRUE(a.Enter(server, kRoom));
    ASSERT_TRUE(b.Enter(server, kRoom));
    ASSERT_TRUE(a.sink.WaitFor("OnUserEnter", 4)) << "a's own enter (3 calls), then b's arrival";
    ASSERT_TRUE(b.sink.WaitFor("OnUserEnter", 4)) << "b's list: a and b between its two marks";

    std::vector<SinkCall> seenByA = a.sink.CallsOf("OnUserEnter");
    // Calls 0 to 2 are a's own enter (opening mark, a itself, closing mark), so index 3 is the
    // first call caused by b.
    const SinkCall& arrival = seenByA[3];
    EXPECT_EQ(arrival.values, (std::vector<LONG>{0, 0})) << "a live arrival is not part of a user list";
    EXPECT_EQ(arrival.As<RoomUserRecord>().userId, 1002);
    EXPECT_EQ(Text(arrival.As<RoomUserRecord>().name), u"乙用户");
    std::vector<LONG> listedToB;
    // The marks around a list are calls with a null record. They are skipped here because As would
    // turn their empty bytes into a user with id 0.
    for (const SinkCall& c : b.sink.CallsOf("OnUserEnter"))
        if (!c.null)
            listedToB.push_back(c.As<RoomUserRecord>().userId);
    EXPECT_EQ(listedToB, (std::vector<LONG>{1001, 1002}));
    // Index 0 is the opening mark, so the first listed user is at 1.
    EXPECT_EQ(Text(b.sink.CallsOf("OnUserEnter")[1].As<RoomUserRecord>().name), u"甲用户");

    std::string line = ChatLine("hello from a");
    ASSERT_EQ(a.quillet.SendChat(line.data(), static_cast<LONG>(line.size()), kRoom, 1002, 0), 1);
    ASSERT_TRUE(b.sink.WaitFor("OnChatMessage", 1));
    SinkCall chat = b.sink.CallsOf("OnChatMessage")[0];
    EXPECT_EQ(chat.values, (std::vector<LONG>{1}));
    EXPECT_EQ(chat.As<RoomChatRecord>().target, 1002) << "the addressee, as sent";
    EXPECT_EQ(chat.As<RoomChatRecord>().sessionId, 1001) << "the sender, as the server knows it";
    EXPECT_EQ(chat.As<RoomChatRecord>().roomId, kRoom);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chat.As<RoomChatRecord>().chat), 12), "hello from a");
    ASSERT_TRUE(a.sink.WaitFor("OnChatResult", 1));
    EXPECT_EQ(a.sink.CallsOf("OnChatResult")[0].values, (std::vector<LONG>{0, kRoom}));

    EXPECT_EQ(b.quillet.LeaveRoom(kRoom, 0), 1);
    ASSERT_TRUE(a.sink.WaitFor("OnUserLeave", 1));
    EXPECT_EQ(a.sink.CallsOf("OnUserLeave")[0].values, (std::vector<LONG>{1002}));
    EXPECT_EQ(b.quillet.SendChat(line.data(), 10, kRoom, 0, 0), 0) << "nothing goes out after a leave";
    ASSERT_TRUE(server.WaitMembers(kRoom, 1));
}

TEST_F(QuilletRoomTest, EveryEnterResultCodeReachesTheSink)
{
    LONG room = 800;
    for (LONG code : {4100, 4103, 4113, 4118, 4122, -1009, -1010}) {
        // Each code gets a room of its own, 801 to 807, so no room carries over a result or a
        // member from the code before.
        server.SetEnterResult(++room, code);
        RoomClient c(1001, u"甲");
        ASSERT_TRUE(c.Enter(server, room)) << code;
        // A refused enter makes this one call and no user list, not even the marks.
        EXPECT_EQ(c.sink.Slots(), (std::vector<std::string>{"OnEnterResult"})) << code;
        EXPECT_EQ(c.sink.Calls()[0].values, (std::vector<LONG>{code, room}));
        EXPECT_TRUE(server.Members(room).empty());
    }
}

TEST_F(QuilletRoomTest, AConnectThatFailsIsReportedForEachAttempt)
{
    // Read before the stop, because the client still needs a port to try once nothing listens
    // there.
    uint16_t port = server.port();
    server.Stop();
    RoomClient c(1001, u"甲");
    RoomLoginRecord login{};
    // The 1 only says that the attempt has started; the failed connect is reported later through
    // the sink.
    ASSERT_EQ(c.quillet.EnterRoom(server.address(), kRoom, port, 0, &login), 1);
    // Waiting for two results shows that the session goes on trying after the first failure.
    ASSERT_TRUE(c.sink.WaitFor("OnEnterResult", 2));
    for (const SinkCall& call : c.sink.Calls())
        EXPECT_EQ(call.values, (std::vector<LONG>{4101, kRoom}));
}

TEST_F(QuilletRoomTest, ALostConnectionIsEnteredAgainLikeAFreshEnter)
{
    RoomClient a(1001, u"甲");
    ASSERT_TRUE(a.Enter(server, kRoom));
    ASSERT_TRUE(a.sink.WaitFor("OnUserEnter", 3));
    EXPECT_EQ(EnterSlots(a.sink), kFreshEnter);

    // Cleared before the drop, so that the three calls waited for next can only come from the
    // reconnect.
    a.sink.Clear();
    server.DropUser(1001);
    ASSERT_TRUE(a.sink.WaitFor("OnUserEnter", 3));
    EXPECT_EQ(EnterSlots(a.sink), kFreshEnter) << "the same sequence as a fresh enter";
    // The server's record is not cleared with the sink's: join 0 is the first enter and join 1 the
    // reconnect.
    std::vector<fake::RoomReceived> joins = server.ReceivedOf(fake::kRoomJoin);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[1].frame.word[5], 1) << "the join counts the reconnect";

    // A server that is gone: connects fail, are reported, and the session
    // comes back once the server is there again.
    uint16_t port = server.port();
    server.Stop();
    a.sink.Clear();
    ASSERT_TRUE(a.sink.WaitFor("OnEnterResult", 2));
    EXPECT_EQ(a.sink.CallsOf("OnEnterResult")[0].values, (std::vector<LONG>{4101, kRoom}));
    fake::FakeRoomServer::Options same;
    // The session keeps trying the port it was given, so the second server must listen on the same
    // one to be found.
    same.port = port;
    fake::FakeRoomServer again(same);
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.WaitMembers(kRoom, 1));
    ASSERT_TRUE(again.WaitFor(fake::kRoomJoin, 1));
    // This word was 1 at the first reconnect and is 2 here, although at least two connects failed
    // in between: failed attempts are not counted.
    EXPECT_EQ(again.ReceivedOf(fake::kRoomJoin)[0].frame.word[5], 2);
}

TEST_F(QuilletRoomTest, EnteringAgainOverTheOpenConnectionLogsInAtOnce)
{
    RoomClient a(1001, u"甲");
    ASSERT_TRUE(a.Enter(server, kRoom));
    // The sink still holds the first enter's result, so this waits for two; waiting for one would
    // return at once on the old result.
    ASSERT_TRUE(a.Enter(server, kRoom, 2)) << "the connection up for the same server is kept";
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.CountOf(fake::kRoomJoin), 1u) << "still joined: the login alone";
    EXPECT_EQ(server.CountOf(fake::kRoomLogin), 2u);
}

TEST_F(QuilletRoomTest, KeepAlivesArriveEveryPeriodAndTheirRepliesAreNotLive)
{
    RoomClient a(1001, u"甲", QuickSettings(300));
    a.quillet.SetKeepAliveValues(11, 22);
    ASSERT_TRUE(a.Enter(server, kRoom));
    ASSERT_TRUE(server.WaitFor(fake::kRoomKeepAlive, 4));
    std::vector<fake::RoomReceived> keepAlives = server.ReceivedOf(fake::kRoomKeepAlive);
    for (size_t i = 0; i < 4; ++i) {
        // The frames number themselves from 1, so a lost or repeated keep-alive would show up
        // here.
        EXPECT_EQ(keepAlives[i].frame.word[9], static_cast<int32_t>(i + 1));
        EXPECT_EQ(fake::Get32(keepAlives[i].frame.body, 0), 1001);
        EXPECT_EQ(fake::Get32(keepAlives[i].frame.body, 4), 11);
        if (i > 0) {
            // The period is 300 ms; the bound of 250 leaves 50 ms for uneven scheduling and
            // arrival.
            EXPECT_GE(keepAlives[i].atMs - keepAlives[i - 1].atMs, 250u) << "no earlier than the period";
        }
    }

    std::string record(540, '\0');
    server.QueueKeepAliveItems(1001, fake::RoomItemBytes(5, record));
    ASSERT_TRUE(a.sink.WaitFor("OnChatMessage", 1));
    // The value is 0 for a chat item that came in a keep-alive reply, where a chat line delivered
    // live gives 1.
    EXPECT_EQ(a.sink.CallsOf("OnChatMessage")[0].values, (std::vector<LONG>{0}));
}

TEST_F(QuilletRoomTest, MalformedItemsFromTheServerLeaveTheSessionWorking)
{
    RoomClient a(1001, u"甲"), b(1002, u"乙");
    ASSERT_TRUE(a.Enter(server, kRoom));
    ASSERT_TRUE(b.Enter(server, kRoom));
    // The fixed seed gives the same frames on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    // The frames are sent uncut: a short one would shift the stream, and the marker below could no
    // longer be recognised as a frame.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(server.SendToUser(1001, random_frames::RandomFrame(rng, false)));
    constexpr int32_t kMarker = 424242;
    // The connection keeps its order, so once the marker's call is seen, the 500 frames before it
    // have been read. Random frames may use the same id, which is why the wait also compares the
    // value.
    ASSERT_TRUE(server.SendToUser(1001, fake::WriteRoomFrame(0x2021, "", {{8, kMarker}})));
    ASSERT_TRUE(a.sink.WaitUntil([](const SinkCall& c) { return c.slot == "OnServerTimer" && c.values[0] == kMarker; }))
        << "every malformed frame was read";
    // The random frames may have produced chat calls of their own, and one of those would satisfy
    // the wait below at once.
    a.sink.Clear();
    std::string line = ChatLine("still there?");
    ASSERT_EQ(b.quillet.SendChat(line.data(), static_cast<LONG>(line.size()), kRoom, 0, 0), 1);
    ASSERT_TRUE(a.sink.WaitFor("OnChatMessage", 1)) << "the session still reads its frames";
    EXPECT_EQ(a.quillet.FindUser(1002), 1);
    ASSERT_TRUE(a.sink.WaitFor("OnFindUserResult", 1));
    EXPECT_EQ(a.sink.CallsOf("OnFindUserResult")[0].As<RoomUserRecord>().userId, 1002);
}

TEST_F(QuilletRoomTest, StoppingWakesANetworkThreadStuckInASendAndJoinsIt)
{
    QuilletSettings s = QuickSettings(50);
    s.tcp.sendRetryMs = 200; // a stuck send holds the thread 3 s
    auto* socket = new CRoomSessionSocket(s);
    RecordingRoomSink sink;
    socket->Session().SetSink(&sink);
    RoomUserRecord own{};
    own.userId = 1001;
    socket->Session().SetUserRecord(own);
    RoomLoginRecord login{};
    ASSERT_EQ(socket->Session().EnterRoom(server.address(), kRoom, server.port(), 0, &login), 1);
    ASSERT_TRUE(sink.WaitFor("OnEnterResult", 1));

    // A stalled server lets the connection's buffers fill up, which is what makes the sends below
    // get stuck.
    server.SetStalled(true);
    std::vector<BYTE> big(4036, 'x');
    // Low byte first: 0x0F * 256 + 0xC4 = 3840 + 196 = 4036, the size of the vector.
    big[0] = 0xC4; // first two uint16: 4036 bytes
    big[1] = 0x0F;
    big[2] = big[3] = 0;
    std::vector<BYTE> packet = BuildRequest4(socket->Session().Context(), kRoom, big.data());
    // The last of these sends gave up after its 3 s of tries: the keep-alives,
    // due every 50 ms meanwhile, are stuck in the same full buffer.
    while (socket->Session().SendRequest(packet)) {
    }

    auto start = std::chrono::steady_clock::now();
    socket->Client().Stop();
    // The bound is half of the 3 s a stuck send would take, so a stop that merely waited for the
    // send to give up fails here.
    EXPECT_LT(MsSince(start), 1500) << "woken and joined, not waited out";
    CRoomSessionSocket::Destroy(socket);
}

// Released while its network thread is held inside a sink call and chat
// keeps arriving: the release waits for that call, and none starts after it.
TEST_F(QuilletRoomTest, ReleaseWaitsForTheSinkCallUnderWayAndNoneFollows)
{
    std::mutex lock;
    std::condition_variable changed;
    // These are guarded by lock. The hook sets held, the test answers with releasing, and released
    // is set only once DestroySession has returned.
    bool held = false, releasing = false, released = false, releasedInsideTheHeldCall = false;
    int callsAfterRelease = 0;
    RecordingRoomSink sink; // an ordinary object of this test, gone when it ends
    RoomClient b(1002, u"乙");
    // What ReleaseQuilletObject does before freeing the facade.
    auto a = std::make_unique<CQuillet>();
    ASSERT_EQ(a->CreateSessionWithSettings(QuickSettings()), 0);
    a->SetSink(&sink);
    RoomUserRecord own{};
    own.userId = 1001;
    a->SetUserRecord(&own);
    RoomLoginRecord login{};
    login.size = sizeof login;
    login.roomId = kRoom;
    ASSERT_EQ(a->EnterRoom(server.address(), kRoom, server.port(), 0, &login), 1);
    ASSERT_TRUE(sink.WaitFor("OnEnterResult", 1));
    ASSERT_TRUE(b.Enter(server, kRoom));
    // Installed after both enters, so their calls can neither be held nor counted.
    sink.SetOnCall([&](const SinkCall& c) {
        std::unique_lock<std::mutex> guard(lock);
        // Counts a call to any slot, not just chat.
        if (released)
            ++callsAfterRelease;
        // held stays true, so only the first chat call blocks and later ones pass straight
        // through.
        if (c.slot != "OnChatMessage" || held)
            return;
        held = true;
        changed.notify_all();
        // The wait gives up the lock while it sleeps; otherwise the test thread could never take
        // it to set releasing.
        changed.wait(guard, [&] { return releasing; });
        releasedInsideTheHeldCall = released;
    });
    // Keeps b sending until after the release, so there are always calls that could wrongly follow
    // it.
    std::atomic<bool> chatting{true};
    std::thread chat([&] {
        std::string line = ChatLine("again");
        while (chatting)
            b.quillet.SendChat(line.data(), static_cast<LONG>(line.size()), kRoom, 0, 0);
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        // Going on only when the network thread is inside the hook makes sure the session is busy
        // with a sink call.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return held; }));
        releasing = true;
    }
    changed.notify_all();
    a->DestroySession();
    {
        // Set under the lock, so each hook run sees the release as either finished or not yet
        // finished.
        std::lock_guard<std::mutex> guard(lock);
        released = true;
    }
    chatting = false;
    // The thread uses b and chatting by reference, so it must end before they do.
    chat.join();
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_FALSE(releasedInsideTheHeldCall) << "the release returned while a sink call ran";
    EXPECT_EQ(callsAfterRelease, 0) << "a sink call started after the release";
}
