/*
 * Checks what the operations of a CQuillet answer while it has no session, and how a session is
 * created, refused a second time and destroyed. Two tables pair each operation with a call using
 * harmless arguments, split by the answer expected: 1 for the first table, 0 for the second. A
 * shared helper walks both and then calls the setters. The test runs it on a new facade and again
 * after DestroySession, so destroying has to bring back the first state. No server is needed,
 * since nothing here connects.
 */
#include "quillet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every operation that sends, with harmless arguments.
struct Operation {
    // Printed when an expectation fails, since the loop alone would not show which operation gave
    // the wrong answer.
    const char* name;
    std::function<LONG(CQuillet&)> call;
};

// Large enough for the operations that take a record without a length. The first byte is 8 and the
// others are zero.
const BYTE kRecord[64] = {8};
// SendSettings2007 takes a bare pointer to 92 values, so the array must not be shorter; the
// operations that read fewer values share it.
const LONG kValues[92] = {};

// Without a session these answer 1, the same value they give for a request that was sent, so the
// answer alone does not show that anything went out.
const Operation kUpToRequest1FFF[] = {
    {"EnterRoom", [](CQuillet& q) { return q.EnterRoom(0x0100007F, 1, 9, 0, nullptr); }},
    {"LeaveRoom", [](CQuillet& q) { return q.LeaveRoom(1, 0); }},
    {"SendChat", [](CQuillet& q) { return q.SendChat(kRecord, 8, 1, 0, 0); }},
    {"SetRoomPassword", [](CQuillet& q) { return q.SetRoomPassword("pw", 2, 1); }},
    {"SendRequest2005", [](CQuillet& q) { return q.SendRequest2005(1, 0); }},
    {"KickUser", [](CQuillet& q) { return q.KickUser(nullptr); }},
    {"SendSettings2007", [](CQuillet& q) { return q.SendSettings2007(kValues); }},
    {"SendData", [](CQuillet& q) { return q.SendData(u"x", 2, 1, 0, 0); }},
    {"MuteUser", [](CQuillet& q) { return q.MuteUser(nullptr); }},
    {"UnmuteUser", [](CQuillet& q) { return q.UnmuteUser(nullptr); }},
    {"SendRequest2010", [](CQuillet& q) { return q.SendRequest2010(kRecord); }},
    {"SendAfterEnter", [](CQuillet& q) { return q.SendAfterEnter(1); }},
    {"SendRequest1FFF", [](CQuillet& q) { return q.SendRequest1FFF(1); }},
};

// Without a session these answer 0. A new operation belongs in the table that matches its answer,
// not beside the one it resembles.
const Operation kFromSendGift[] = {
    {"SendGift", [](CQuillet& q) { return q.SendGift(1, kRecord, 0); }},
    {"RoomRequest2", [](CQuillet& q) { return q.RoomRequest2(1, 0, 0, 0, 0, 0); }},
    {"RoomRequest4", [](CQuillet& q) { return q.RoomRequest4(1, kRecord); }},
    {"RoomRequest5", [](CQuillet& q) { return q.RoomRequest5(1, kRecord); }},
    {"RoomRequest3", [](CQuillet& q) { return q.RoomRequest3(1, 0); }},
    {"MicRequest", [](CQuillet& q) { return q.MicRequest(1, kRecord); }},
    {"SendAVReport", [](CQuillet& q) { return q.SendAVReport(1, nullptr); }},
    {"SetRoomTime", [](CQuillet& q) { return q.SetRoomTime(1, kRecord); }},
    {"SetManager", [](CQuillet& q) { return q.SetManager(1, 0, 0); }},
    {"QueryUserIp", [](CQuillet& q) { return q.QueryUserIp(1, 2); }},
    {"ExchangePoints", [](CQuillet& q) { return q.ExchangePoints(1, 0); }},
    {"RoomRequest8", [](CQuillet& q) { return q.RoomRequest8(1, kRecord); }},
    {"SendRequest2011", [](CQuillet& q) { return q.SendRequest2011(1, kValues); }},
    {"TransferUsers", [](CQuillet& q) { return q.TransferUsers(1, kValues); }},
    {"SendHorn", [](CQuillet& q) { return q.SendHorn(u"x", 2, 1, 0, 0); }},
    {"SetInvisible", [](CQuillet& q) { return q.SetInvisible(1, 0, 1); }},
    {"FindUser", [](CQuillet& q) { return q.FindUser(1); }},
    {"SetTempManager", [](CQuillet& q) { return q.SetTempManager(1, kRecord, 8); }},
    {"UpdateUserInfo", [](CQuillet& q) { return q.UpdateUserInfo(kRecord); }},
    {"AddToBlacklist", [](CQuillet& q) { return q.AddToBlacklist(1, 0, 0); }},
    {"QueryPropVersion", [](CQuillet& q) { return q.QueryPropVersion(0); }},
    {"RequestPropCatalogue", [](CQuillet& q) { return q.RequestPropCatalogue(0); }},
    {"SendPaperCrane", [](CQuillet& q) { return q.SendPaperCrane(1, "{}", 2, 0); }},
    {"RoomRequest26", [](CQuillet& q) { return q.RoomRequest26(1, "a", 1); }},
    {"RoomRequest27", [](CQuillet& q) { return q.RoomRequest27(1, "a", 1); }},
    {"GrabStarRequest31", [](CQuillet& q) { return q.GrabStarRequest31(1, "a", 1); }},
    {"SendFireworks", [](CQuillet& q) { return q.SendFireworks(1, "a", 1, 0); }},
    {"SetStage", [](CQuillet& q) { return q.SetStage(1, "a", 1); }},
    {"GrabStarRequest24", [](CQuillet& q) { return q.GrabStarRequest24(0); }},
    {"GrabStarRequest25", [](CQuillet& q) { return q.GrabStarRequest25(0); }},
};

// Needs a facade without a session, whether none was created yet or the last one was destroyed.
void ExpectAnswersWithoutASession(CQuillet& q)
{
    for (const Operation& op : kUpToRequest1FFF)
        EXPECT_EQ(op.call(q), 1) << op.name;
    for (const Operation& op : kFromSendGift)
        EXPECT_EQ(op.call(q), 0) << op.name;
    RoomUserRecord user{};
    // These return nothing to compare, so the check is only that the calls come back, with a null
    // sink as well.
    q.SetSink(nullptr); // the setters do nothing
    q.SetUserRecord(&user);
    q.SetClientVersion(1);
    q.ChangeServer(1, 0, 0);
}

} // namespace

TEST(QuilletFacade, WithoutASessionOperationsAnswerWithoutSending)
{
    CQuillet q;
    ExpectAnswersWithoutASession(q);
    ASSERT_EQ(q.CreateSession(), 0);
    EXPECT_EQ(q.CreateSession(), -1) << "one session at a time";
    // The same call answered 1 a moment ago without a session; with one it reaches the session,
    // whose refusal comes back as 0.
    EXPECT_EQ(q.SendChat(kRecord, 8, 1, 0, 0), 0) << "a session that is not connected sends nothing";
    q.DestroySession();
    // Repeated on the same object, so a session pointer left behind by DestroySession would show
    // here.
    ExpectAnswersWithoutASession(q);
    EXPECT_EQ(q.CreateSession(), 0) << "a destroyed session can be replaced";
}
