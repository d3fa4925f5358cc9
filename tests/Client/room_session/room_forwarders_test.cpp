/*
 * Drives the connection's outgoing calls and checks what reaches the recording facade. A table
 * pairs connection methods with the facade call, arguments and result expected of them, and one
 * test runs the whole table in three states: no Quillet object, an object without a room, and a
 * room entered. The other two tests cover what the table leaves out: the room id written into
 * command records, and the rules for entering, re-entering, changing server and releasing. State
 * builds up inside a test, so its steps depend on their order, and the recorded calls are cleared
 * wherever a later check must see only new ones.
 */
#include "recording_quillet.h"

#include "global_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr LONG kRoom = 10001;
// Object needs only what Create makes; Room needs a current room as well. A successful EnterRoom
// is enough for that: the table test never calls SetInRoom.
enum class Guard { Object, Room };
// A marker for the result column, replaced by quillet->result in the comparison. It works because
// no row expects a real -1.
constexpr LONG kQuillets = -1; // the result is what Quillet answered

// One row of the table. The connection's method and the facade's may differ in name:
// RequestFindUser arrives as FindUser, SendJsonRequest as SendPaperCrane. So quilletCall has to be
// the string the recorder stores, while name serves the trace and the SendHorn exception.
struct Forwarder {
    const char* name;
    std::function<LONG(CRoomConnection&)> call;
    const char* quilletCall;
    Guard guard;
    LONG result;                // when forwarded
    // Left empty, the arguments are not compared. SendAVReport's row does that although the
    // recorder stores a room for it.
    std::vector<LONG> values;   // of the Quillet call, when forwarded
};

// Not const, because the connection writes the current room into these records. They keep that
// room between rows and tests, so a test of the written value needs a fresh record. The gift has
// 40 bytes, enough for the room at offset 28 and the 32 bytes the recorder copies.
RoomUserCommand g_command{};
RoomUnmuteCommand g_unmute{};
BYTE g_gift[40] = {};
const BYTE g_record16[16] = {};

// The expected values show what the connection adds. SendHorn with length 4 and value 3 arrives as
// 4, kRoom, 3, 0; SetTempManager(1, 30000001) arrives as 1 and 20, the length of the record built
// from both arguments; SetInvisible(1) gains the room and the user id that SetUp puts in place.
std::vector<Forwarder> Forwarders()
{
    // Wraps a method without a result so that it fits the call member. It returns a constant 0, so
    // the result column of such a row says nothing about the method.
    auto none = [](auto f) { return [f](CRoomConnection& c) { f(c); return LONG{0}; }; };
    return {
        {"SetKeepAliveValues", none([](CRoomConnection& c) { c.SetKeepAliveValues(3, 4); }), "SetKeepAliveValues",
         Guard::Object, 0, {3, 4}},
        {"KickUser", [](CRoomConnection& c) { return c.KickUser(&g_command); }, "KickUser", Guard::Room, kQuillets, {}},
        {"MuteUser", [](CRoomConnection& c) { return c.MuteUser(&g_command); }, "MuteUser", Guard::Room, kQuillets, {}},
        {"UnmuteUser", [](CRoomConnection& c) { return c.UnmuteUser(&g_unmute); }, "UnmuteUser", Guard::Room, kQuillets, {}},
        {"SendChat", [](CRoomConnection& c) { return c.SendChat("hi", 2, 5, 6); }, "SendChat", Guard::Room, kQuillets,
         {2, kRoom, 5, 6}},
        {"SendData", [](CRoomConnection& c) { return c.SendData(u"ab", 4, 4); }, "SendData", Guard::Room, kQuillets,
         {4, kRoom, 4, 0}},
        {"SetRoomPassword", [](CRoomConnection& c) { return c.SetRoomPassword("AB", 2, kRoom); }, "SetRoomPassword",
         Guard::Room, kQuillets, {2, kRoom}},
        {"SendGift", [](CRoomConnection& c) { return c.SendGift(g_gift, 10); }, "SendGift", Guard::Room, kQuillets,
         {kRoom, 10}},
        {"QueryPropVersion", [](CRoomConnection& c) { return c.QueryPropVersion(8); }, "QueryPropVersion", Guard::Room,
         kQuillets, {8}},
        {"MicRequest", [](CRoomConnection& c) { return c.MicRequest(g_record16); }, "MicRequest", Guard::Room, kQuillets,
         {kRoom}},
        {"SetRoomTime", [](CRoomConnection& c) { return c.SetRoomTime(g_record16); }, "SetRoomTime", Guard::Room,
         kQuillets, {kRoom}},
        {"SetManager", [](CRoomConnection& c) { return c.SetManager(1, 2); }, "SetManager", Guard::Room, kQuillets,
         {kRoom, 1, 2}},
        {"AddToBlacklist", [](CRoomConnection& c) { return c.AddToBlacklist(1, 2); }, "AddToBlacklist", Guard::Room,
         kQuillets, {kRoom, 1, 2}},
        {"QueryUserIp", [](CRoomConnection& c) { return c.QueryUserIp(30000001); }, "QueryUserIp", Guard::Room,
         kQuillets, {kRoom, 30000001}},
        {"ExchangePoints", [](CRoomConnection& c) { return c.ExchangePoints(50); }, "ExchangePoints", Guard::Room,
         kQuillets, {kRoom, 50}},
        {"TransferUsers", [](CRoomConnection& c) { return c.TransferUsers(kRoom, 10002); }, "TransferUsers",
         Guard::Room, kQuillets, {kRoom}},
        {"SendHorn", [](CRoomConnection& c) { return c.SendHorn(u"喇叭", 4, 3); }, "SendHorn", Guard::Room, 1,
         {4, kRoom, 3, 0}},
        {"SetInvisible", none([](CRoomConnection& c) { c.SetInvisible(1); }), "SetInvisible", Guard::Room, 0,
         {kRoom, 20000001, 1}},
        {"RequestFindUser", none([](CRoomConnection& c) { c.RequestFindUser(30000002); }), "FindUser", Guard::Object, 0,
         {30000002}},
        {"UpdateUserInfo", [](CRoomConnection& c) { return c.UpdateUserInfo(); }, "UpdateUserInfo", Guard::Object, 1, {}},
        {"SetTempManager", none([](CRoomConnection& c) { c.SetTempManager(1, 30000001); }), "SetTempManager",
         Guard::Room, 0, {1, 20}},
        {"RequestPropCatalogue", [](CRoomConnection& c) { return c.RequestPropCatalogue(9); }, "RequestPropCatalogue",
         Guard::Object, 1, {9}},
        {"SendAVReport", [](CRoomConnection& c) { return c.SendAVReport(1, 2, 3); }, "SendAVReport", Guard::Object, 1, {}},
        {"SendJsonRequest", [](CRoomConnection& c) { return c.SendJsonRequest(1, "{}", 2, 3); }, "SendPaperCrane",
         Guard::Object, 1, {1, 2, 3}},
        {"SendFireworks", [](CRoomConnection& c) { return c.SendFireworks(1, "{}", 2, 3); }, "SendFireworks",
         Guard::Object, 1, {1, 2, 3}},
        {"SetStage", [](CRoomConnection& c) { return c.SetStage(1, "{}", 2); }, "SetStage", Guard::Object, 1, {1, 2}},
        {"GrabStarRequest24", [](CRoomConnection& c) { return c.GrabStarRequest24(5); }, "GrabStarRequest24",
         Guard::Object, 1, {5}},
        {"GrabStarRequest25", [](CRoomConnection& c) { return c.GrabStarRequest25(5); }, "GrabStarRequest25",
         Guard::Object, 1, {5}},
        {"GrabStarRequest31", [](CRoomConnection& c) { return c.GrabStarRequest31(1, "{}", 2); }, "GrabStarRequest31",
         Guard::Object, 1, {1, 2}},
        {"SendRoomRequest26", [](CRoomConnection& c) { return c.SendRoomRequest26(1, "{}", 2); }, "RoomRequest26",
         Guard::Object, 1, {1, 2}},
        {"SendRoomRequest27", [](CRoomConnection& c) { return c.SendRoomRequest27(1, "{}", 2); }, "RoomRequest27",
         Guard::Object, 1, {1, 2}},
    };
}

class RoomForwarders : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override
    {
        // The user record is global to the process, so it is copied here and put back in TearDown;
        // otherwise the id would leak into later tests. SetInvisible's row expects exactly the id
        // set below.
        saved = g_GlobalData.CurrentUser;
        g_GlobalData.CurrentUser.userId = 20000001;
    }
    void TearDown() override { g_GlobalData.CurrentUser = saved; }
    HallUserRecord saved;
};

} // namespace

// The fixture has installed the factory but created nothing, so the first pass really runs without
// an object, and only results can be checked in it.
TEST_F(RoomForwarders, EachForwardsOnlyPastItsGuard)
{
    // No Quillet object: nothing is sent, 0 comes back (SendHorn answers 1 regardless).
    for (const Forwarder& f : Forwarders()) {
        SCOPED_TRACE(f.name);
        // Made a std::string so that == compares the text and not two pointers.
        EXPECT_EQ(f.call(connection), std::string(f.name) == "SendHorn" ? 1 : 0);
    }
    // Create runs the factory, which sets quillet; before this the pointer is null. The calls
    // Create itself makes are then cleared.
    ASSERT_EQ(connection.Create(&window), 1);
    quillet->calls.clear();
    // An object but no room: only the object-guarded ones go through.
    for (const Forwarder& f : Forwarders()) {
        SCOPED_TRACE(f.name);
        LONG result = f.call(connection);
        if (f.guard == Guard::Room) {
            EXPECT_EQ(result, std::string(f.name) == "SendHorn" ? 1 : 0);
            // The calls pile up over this pass, yet nullptr is still a sound check: no
            // object-guarded row reaches the facade under a room-guarded row's name.
            EXPECT_EQ(quillet->Last(f.quilletCall), nullptr);
        } else {
            EXPECT_NE(quillet->Last(f.quilletCall), nullptr);
        }
    }
    ASSERT_EQ(connection.EnterRoom(0x0100007F, kRoom, 1600, 0, CString()), 1);
    for (const Forwarder& f : Forwarders()) {
        SCOPED_TRACE(f.name);
        // Cleared for each row, so that the check on Names() can demand exactly one call and not
        // just find the right one among others.
        quillet->calls.clear();
        LONG result = f.call(connection);
        // With the facade answering 7, KickUser must give 7, while UpdateUserInfo must give its
        // own 1 although the facade answered 7 there too.
        EXPECT_EQ(result, f.result == kQuillets ? quillet->result : f.result);
        // ASSERT and not EXPECT, as calls[0] below must exist.
        ASSERT_EQ(quillet->Names(), std::vector<std::string>{f.quilletCall});
        if (!f.values.empty())
            EXPECT_EQ(quillet->calls[0].values, f.values);
    }
}

TEST_F(RoomForwarders, CommandRecordsGetTheCurrentRoom)
{
    Enter(kRoom);
    // Starts zeroed, so finding kRoom afterwards shows that the connection wrote into the caller's
    // own record.
    RoomUserCommand kick{};
    connection.KickUser(&kick);
    EXPECT_EQ(kick.roomId, kRoom);
    RoomUnmuteCommand unmute{};
    connection.UnmuteUser(&unmute);
    EXPECT_EQ(unmute.roomId, kRoom);
    BYTE gift[40] = {};
    connection.SendGift(gift, 1);
    LONG at28;
    // The gift is a plain byte buffer, so the room at bytes 28 to 31 is copied out rather than
    // read through a cast pointer.
    std::memcpy(&at28, gift + 28, 4);
    EXPECT_EQ(at28, kRoom);

    connection.TransferUsers(kRoom, 10002);
    // Three little-endian LONGs: 10001 is 0x2711, stored as 11 27 00 00, then 10002 as 12 27 00
    // 00, then 1.
    EXPECT_EQ(quillet->Last("TransferUsers")->bytes, (std::vector<BYTE>{0x11, 0x27, 0, 0, 0x12, 0x27, 0, 0, 1, 0, 0, 0}));
    quillet->calls.clear();
    // A zero for either room is refused with 0 and no call, even though the room guard is met.
    EXPECT_EQ(connection.TransferUsers(kRoom, 0), 0);
    EXPECT_EQ(connection.TransferUsers(0, 10002), 0);
    EXPECT_TRUE(quillet->calls.empty());

    connection.SetTempManager(2, 30000001);
    // Refers into the recorded calls, so it has to be checked before the next call on the
    // connection, which may move them.
    const std::vector<BYTE>& temp = quillet->Last("SetTempManager")->bytes;
    ASSERT_EQ(temp.size(), 20u);
    EXPECT_EQ(temp[2], 2);
    connection.SendAVReport(1, 2, 3);
    RoomAVReport av;
    std::memcpy(&av, quillet->Last("SendAVReport")->bytes.data(), sizeof av);
    // The room inside the report is checked here because SendAVReport's table row compares no
    // values.
    EXPECT_EQ(av.values[1], kRoom);
}

TEST_F(RoomForwarders, EntryRules)
{
    connection.Create(&window);
    // Already in the room: nothing is sent.
    ASSERT_EQ(connection.EnterRoom(0x0100007F, kRoom, 1600, 0, CString()), 1);
    connection.SetInRoom(1);
    // GetRoomId answers the room only while the in-room flag is set; with the flag cleared further
    // down it gives 0, although the connection still remembers the room and leaves it before
    // entering again.
    EXPECT_EQ(connection.GetRoomId(), kRoom);
    quillet->calls.clear();
    EXPECT_EQ(connection.EnterRoom(0x0100007F, kRoom, 1600, 0, CString()), 0);
    EXPECT_TRUE(quillet->calls.empty());

    // The same room while the flag is clear: leave, then enter again.
    connection.SetInRoom(0);
    EXPECT_EQ(connection.GetRoomId(), 0);
    EXPECT_EQ(connection.EnterRoom(0x0100007F, kRoom, 1600, 0, CString()), 1);
    EXPECT_EQ(quillet->Names(), (std::vector<std::string>{"LeaveRoom", "SetUserRecord", "EnterRoom"}));

    // A failed entry keeps the previous address, so a re-entry still targets the old room.
    quillet->enterResult = 0;
    EXPECT_EQ(connection.EnterRoom(0x0200007F, 10002, 1700, 0, CString()), 0);
    EXPECT_EQ(connection.GetServerAddress(), 0x0100007Fu);
    EXPECT_EQ(connection.GetServerPort(), 1600);
    // Set back first, so that the 0 from ReEnterSameRoom comes from the connection having no
    // current room and not from a facade that still refuses.
    quillet->enterResult = 1;
    // The failed entry left the old room: with no current room nothing is re-entered.
    EXPECT_EQ(connection.ReEnterSameRoom(), 0);
    // Names its room, so it works without a current one. It makes kRoom current again, which is
    // what lets ReEnterSameRoom succeed next.
    EXPECT_EQ(connection.ReEnterRoom(0x0100007F, kRoom, 1600), 1);
    EXPECT_EQ(connection.ReEnterSameRoom(), 1);
    EXPECT_EQ(quillet->Last("EnterRoom")->values, (std::vector<LONG>{0x0100007F, kRoom, 1600, 0}));

    // ChangeServer only for the current room.
    quillet->calls.clear();
    connection.ChangeServer(10002, 0x0300007F, 1800);
    EXPECT_TRUE(quillet->calls.empty());
    EXPECT_EQ(connection.GetServerAddress(), 0x0100007Fu);
    // Only the low 16 bits of the port are kept: 0x10000 + 1800 is 67336 and is stored as 1800.
    connection.ChangeServer(kRoom, 0x0300007F, 0x10000 + 1800);
    EXPECT_EQ(connection.GetServerPort(), 1800);
    ASSERT_NE(quillet->Last("ChangeServer"), nullptr);

    // Release(1) frees Quillet but keeps the room and the address.
    connection.Release(1);
    EXPECT_EQ(connection.GetQuillet(), nullptr);
    EXPECT_EQ(connection.GetCurrentRoomId(), kRoom);
    // Room 10003 is not the remembered one, so the 0 comes from the missing object and not from
    // the rule about being in the room already.
    EXPECT_EQ(connection.EnterRoom(0x0100007F, 10003, 1600, 0, CString()), 0);
    // The release deleted the object through the fixture's deleter, which leaves this pointer as
    // it was, so it is cleared by hand. The fixture's destructor then calls Release(1) again with
    // no object left.
    quillet = nullptr;
}
