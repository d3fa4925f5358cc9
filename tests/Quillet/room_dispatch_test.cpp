// Frames into sink calls: the login reply, the replies with a result, the
// re-entry rule, the fixed-record replies and the enter results.
#include "session_fixture.h"

#include <vector>

namespace {

using fake::Le32;
using fake::RoomItemBytes;
using fake::WriteRoomFrame;

// The second text is fixed, so a test that reads it back can compare it with a literal.
std::string User(int32_t id, const std::string& name = "user")
{
    fake::WireUser u;
    u.userId = id;
    u.name = name;
    u.secondText = "avatar.png";
    return fake::WriteWireUser(u);
}

} // namespace

// A reply with result 0 leads to two requests and five sink calls: the enter result, a null record
// that opens the list, one call per user in the item, and a null record that closes the list.
TEST_F(SessionTest, ASuccessfulLoginReplyFollowsUpAndFramesTheUserList)
{
    Enter();
    Connected();
    // What the connect itself sent is dropped, so the checks by index below see only the requests
    // made by the reply.
    transport.sent.clear();
    // The order of requests against sink calls shows only from inside the callback. A count of 1
    // there means that the first request was already out and the second was not; after Receive the
    // count is 2 in either order.
    size_t sentAtEnterResult = 0;
    sink.SetOnCall([&](const SinkCall& c) {
        if (c.slot == "OnEnterResult")
            sentAtEnterResult = transport.sent.size();
    });
    Receive(WriteRoomFrame(0x200B, RoomItemBytes(3, User(5) + User(6)), {{4, kRoom}}));

    EXPECT_EQ(transport.Ids(), (std::vector<LONG>{0x2008, 0x1FFD}));
    EXPECT_EQ(sentAtEnterResult, 1u) << "0x2008 before the enter result, 0x1FFD after it";
    EXPECT_EQ(fake::Get32(Sent(0), 16), kRoom);
    EXPECT_EQ(fake::Get32(Sent(1), 16), kRoom);
    std::vector<SinkCall> calls = sink.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].slot, "OnEnterResult");
    EXPECT_EQ(calls[0].values, (std::vector<LONG>{0, kRoom}));
    EXPECT_TRUE(calls[1].null);
    EXPECT_EQ(calls[1].values, (std::vector<LONG>{1, 1})) << "the full list begins";
    EXPECT_EQ(calls[2].As<RoomUserRecord>().userId, 5);
    EXPECT_EQ(calls[2].values, (std::vector<LONG>{1, 0})) << "users of a login reply carry the flag 1";
    EXPECT_EQ(Text(calls[3].As<RoomUserRecord>().name), u"user");
    EXPECT_EQ(Text(calls[3].As<RoomUserRecord>().secondText), u"avatar.png");
    EXPECT_TRUE(calls[4].null);
    EXPECT_EQ(calls[4].values, (std::vector<LONG>{1, 2})) << "the full list is complete";
}

// With a result other than 0 the handling ends at the report: the user item in the frame is not
// walked, no list start or end is announced, and neither follow-up request goes out.
TEST_F(SessionTest, EveryEnterResultCodeReachesTheSinkAlone)
{
    Enter();
    Connected();
    for (LONG code : {4100, 4103, 4113, 4118, 4122, -1009, -1010}) {
        transport.sent.clear();
        sink.Clear();
        Receive(WriteRoomFrame(0x200B, RoomItemBytes(3, User(5)), {{3, code}}));
        ASSERT_EQ(sink.Slots(), (std::vector<std::string>{"OnEnterResult"})) << code;
        EXPECT_EQ(sink.Calls()[0].values, (std::vector<LONG>{code, kRoom}));
        EXPECT_TRUE(transport.sent.empty()) << code;
    }
}

TEST_F(SessionTest, RepliesWithAResultReportItThenWalkTheirItems)
{
    Entered();
    // Each id gets the same body, one leave item, so the number of calls tells whether the id
    // walks its items: two calls for a walk, one for the bare result.
    struct Row {
        int32_t id;
        const char* slot;
        // When set, the sink gets the result and the room, {5, kRoom}; otherwise the result alone,
        // {5}.
        bool withRoom;
        bool walks;
    } rows[] = {
        {0x2006, "OnKickResult", true, true},      {0x2009, "OnSendDataResult", true, true},
        {0x200F, "OnMuteResult", true, true},      {0x2003, "OnChatResult", true, true},
        {0x2017, "OnServerChanged", true, false},  {0x2004, "OnPasswordResult", false, false},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(WriteRoomFrame(r.id, RoomItemBytes(2, Le32(42)), {{3, 5}}));
        std::vector<SinkCall> calls = sink.Calls();
        ASSERT_EQ(calls.size(), r.walks ? 2u : 1u) << r.slot;
        EXPECT_EQ(calls[0].slot, r.slot);
        EXPECT_EQ(calls[0].values, (r.withRoom ? std::vector<LONG>{5, kRoom} : std::vector<LONG>{5})) << r.slot;
        if (r.walks) {
            EXPECT_EQ(calls[1].slot, "OnUserLeave") << r.slot;
        }
    }
}

TEST_F(SessionTest, FramesWithoutItems)
{
    Entered();
    std::string body16(16, 'b'), body20(20, 'c');
    // Short bodies are dropped without a call: 3 bytes where 4 are needed, 15 for 16, 16 for 20.
    // The temporary manager reply hands over only what follows its first 16 bytes, so 18 bytes
    // give "xy" and the length 2. The timer's second number goes in as 100 and comes out as 200. A
    // find reply with a result needs no record, while one without a result does.
    struct Row {
        const char* what;
        std::string frame;
        const char* slot; // null: no call
        std::vector<LONG> values;
        std::string bytes;
    } rows[] = {
        {"server timer", WriteRoomFrame(0x2021, "", {{8, 17}, {9, 100}}), "OnServerTimer", {17, 200}, ""},
        {"room event", WriteRoomFrame(0x2013, ""), "OnRoomEvent2013", {}, ""},
        {"user ip", WriteRoomFrame(0x1FF9, "abcd"), "OnUserIp", {4}, "abcd"},
        {"user ip too short", WriteRoomFrame(0x1FF9, "abc"), nullptr, {}, ""},
        {"temporary manager: data after 16 bytes", WriteRoomFrame(0x1FFA, body16 + "xy"), "OnTempManagerResult", {2}, "xy"},
        {"temporary manager too short", WriteRoomFrame(0x1FFA, "abc"), nullptr, {}, ""},
        {"room state", WriteRoomFrame(0x1FFD, body16), "OnRoomState", {16}, body16},
        {"room state too short", WriteRoomFrame(0x1FFD, body16.substr(1)), nullptr, {}, ""},
        {"mic request", WriteRoomFrame(0x1FFE, body20), "OnMicRequestResult", {20}, body20},
        {"mic request too short", WriteRoomFrame(0x1FFE, body16), nullptr, {}, ""},
        {"find user, too short for a record", WriteRoomFrame(0x2016, std::string(100, 'x')), nullptr, {}, ""},
        {"find user, not found", WriteRoomFrame(0x2016, "", {{3, 7}}), "OnFindUserResult", {7}, ""},
        {"a request the server echoes", WriteRoomFrame(0x200D, RoomItemBytes(2, Le32(1))), nullptr, {}, ""},
        {"an unknown id", WriteRoomFrame(0x3000, RoomItemBytes(2, Le32(1))), nullptr, {}, ""},
        {"a frame shorter than a header", std::string(40, '\0'), nullptr, {}, ""},
    };
    for (const Row& r : rows) {
        sink.Clear();
        Receive(r.frame);
        std::vector<SinkCall> calls = sink.Calls();
        // A null slot asks for complete silence, not just for the absence of one particular call.
        if (!r.slot) {
            EXPECT_TRUE(calls.empty()) << r.what;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << r.what;
        EXPECT_EQ(calls[0].slot, r.slot) << r.what;
        EXPECT_EQ(calls[0].values, r.values) << r.what;
        EXPECT_EQ(calls[0].bytes, r.bytes) << r.what;
    }
    // The sent list is not cleared between rows, so this one check covers all of them: no frame in
    // the table may trigger a request.
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(SessionTest, FindUserHandsOverTheConvertedRecord)
{
    Entered();
    Receive(WriteRoomFrame(0x2016, User(42, "王五")));
    ASSERT_EQ(sink.CallsOf("OnFindUserResult").size(), 1u);
    SinkCall c = sink.CallsOf("OnFindUserResult")[0];
    EXPECT_EQ(c.values, (std::vector<LONG>{0}));
    EXPECT_EQ(c.As<RoomUserRecord>().userId, 42);
    EXPECT_EQ(Text(c.As<RoomUserRecord>().name), u"王五");
}

// The id decides the flag, 1 for 0x2014 and 0 for 0x2015. The result is cut to its low byte, so
// 0x1203 arrives as 3.
TEST_F(SessionTest, InvisibleRepliesCarryTheFlagAndTheResultsLowByte)
{
    Entered();
    Receive(WriteRoomFrame(0x2014, "", {{3, 0x1203}}));
    Receive(WriteRoomFrame(0x2015, ""));
    std::vector<SinkCall> calls = sink.CallsOf("OnInvisibleResult");
    ASSERT_EQ(calls.size(), 2u);
    const auto& on = calls[0].As<RoomInvisibleResult>();
    EXPECT_EQ(on.roomId, kRoom);
    EXPECT_EQ(on.sessionId, kUser);
    EXPECT_EQ(on.flag, 1);
    EXPECT_EQ(on.result, 3);
    EXPECT_EQ(calls[1].As<RoomInvisibleResult>().flag, 0);
}

// The id from a join reply shows only in the next join request, at offset 8. The test therefore
// connects again after each reply and reads the first frame sent.
TEST_F(SessionTest, TheJoinReplyNamesTheOwnUserUntilTheFirstLogin)
{
    Enter();
    Connected();
    Receive(WriteRoomFrame(0x2000, "", {{2, 2002}}));
    transport.sent.clear();
    Connected(1);
    EXPECT_EQ(fake::Get32(Sent(0), 8), 2002) << "the next join carries the id the server gave";

    // This login has no items, yet it is enough to fix the id: the 3003 in the join reply after it
    // must not replace 2002.
    Receive(WriteRoomFrame(0x200B, ""));
    Receive(WriteRoomFrame(0x2000, "", {{2, 3003}}));
    transport.sent.clear();
    Connected(1);
    EXPECT_EQ(fake::Get32(Sent(0), 8), 2002) << "after a login the join reply changes nothing";
}

TEST_F(SessionTest, TheAfterEnterReplyAsksFor1FFF)
{
    Entered();
    Receive(WriteRoomFrame(0x2008, ""));
    ASSERT_EQ(transport.Ids(), (std::vector<LONG>{0x1FFF}));
    EXPECT_EQ(fake::Get32(Sent(0), 16), kRoom);
}

TEST_F(SessionTest, AfterAReentryRepeatedItemsComeOnlyWithKeepAlives)
{
    // The kind, 15, sits at offset 4, the 64-byte name at 16 and the text at 80, which makes it a
    // room text for item type 7.
    std::string roomText = Le32(0) + Le32(15) + std::string(8, '\0') + fake::TextField("房间", 64) + "text";
    std::string item = RoomItemBytes(7, roomText);
    Entered();
    Receive(WriteRoomFrame(0x2003, item));
    ASSERT_EQ(sink.CallsOf("OnRoomText").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomText")[0].values, (std::vector<LONG>{1})) << "live before a re-entry";

    // From here on the same item bytes are judged by the frame that carries them. Under 0x2003
    // only the result is reported and the item is skipped; under 0x2002 the item is delivered,
    // with the live flag 0.
    Connected(1);
    sink.Clear();
    Receive(WriteRoomFrame(0x2003, item));
    EXPECT_EQ(sink.Slots(), (std::vector<std::string>{"OnChatResult"})) << "repeated after the re-entry: skipped";
    Receive(WriteRoomFrame(0x2002, item));
    ASSERT_EQ(sink.CallsOf("OnRoomText").size(), 1u);
    EXPECT_EQ(sink.CallsOf("OnRoomText")[0].values, (std::vector<LONG>{0})) << "keep-alive replies are not live";
    const auto& r = sink.CallsOf("OnRoomText")[0].As<RoomTextRecord>();
    EXPECT_EQ(Text(r.name), u"房间");
    // Five bytes are compared, so the NUL after the four letters is checked too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.text), 5), std::string("text", 5)) << "narrow, as sent";
}
