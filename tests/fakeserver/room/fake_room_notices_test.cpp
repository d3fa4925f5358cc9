// What the fake room server tells a room beside its chat: any item or notice
// a test pushes, the account logged in elsewhere, a room served elsewhere,
// users moved to another room, temporary managers and the gift catalogue in
// its chunks, each as Quillet hands it to the room's sink.
#include "fake_room_fixture.h"

namespace {

using namespace fake_test;

// Twelve bytes, little-endian. As item 19 they are the room left, the room to go to and a 1.
std::string Record12(int32_t a, int32_t b, int32_t c) { return fake::Le32(a) + fake::Le32(b) + fake::Le32(c); }

// Builds the 20-byte record that the server's HandleTempManager reads: its own length, the
// operation (0 appoints, 1 takes back), the asker, the target and the room. The bytes from 4 to 7
// stay zero.
std::string TempManagerRequest(int16_t operation, int32_t actor, int32_t target)
{
    std::string record(20, '\0');
    fake::Put16(record, 0, 20);
    fake::Put16(record, 2, static_cast<uint16_t>(operation));
    fake::Put32(record, 8, actor);
    fake::Put32(record, 12, target);
    fake::Put32(record, 16, kRoom);
    return record;
}

// The chunks hold 2, 1 and 3 props, so that a mix-up between a chunk's count, its index and the
// total of 6 shows in the test.
fake::PropCatalogue ThreeChunks()
{
    fake::PropCatalogue catalogue;
    catalogue.version = 20240601;
    catalogue.categories = {{1, 10, "普通礼物"}, {2, 20, "幸运礼物"}};
    auto prop = [](int32_t id, const char* name, const char* unit) {
        fake::FakeProp p;
        p.id = id;
        p.name = name;
        p.unit = unit;
        p.category = 10;
        p.priceDot = 100;
        return p;
    };
    catalogue.chunks = {{prop(2001, "玫瑰", "朵"), prop(2002, "香吻", "个")},
                        {prop(2003, "钻戒", "枚")},
                        {prop(2004, "跑车", "辆"), prop(2005, "城堡", "座"), prop(2006, "烟花", "束")}};
    return catalogue;
}

} // namespace

TEST_F(FakeRoomServerTest, AnyPushedItemOrNoticeReachesItsSlotInTheRoomOrForOneUser)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    struct Push {
        bool item;       // else a notice
        int32_t kind;    // item type or sub-command
        std::string data;
        const char* slot;
    };
    const Push pushes[] = {
        {true, 19, Record12(kRoom, 10002, 1), "OnRoomItem19"},
        {true, 25, fake::WriteCarRecord(kPlain, 3, "法拉利"), "OnCarInfo"},
        {true, 31, fake::Le32(7), "OnRoomItem31"},
        {false, 11, std::string(36, '\x01'), "OnTreasureBox"},
        {false, 29, R"({"userid":30000001,"ID":2001,"NUM":3})", "OnRoomJson29"},
    };
    // Each push goes to the room first and then to one user, so the guest's slot is called twice
    // and the owner's once.
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.slot);
        // The server's answer is true only when a connected member was there to send to.
        ASSERT_TRUE(p.item ? server.PushItem(kRoom, static_cast<int16_t>(p.kind), p.data)
                           : server.PushNotice(kRoom, p.kind, p.data));
        ASSERT_TRUE(tester.sink.WaitFor(p.slot, 1));
        ASSERT_TRUE(tester2.sink.WaitFor(p.slot, 1));
        ASSERT_TRUE(p.item ? server.PushItemToUser(kGuest, static_cast<int16_t>(p.kind), p.data)
                           : server.PushNoticeToUser(kGuest, p.kind, p.data));
        ASSERT_TRUE(tester2.sink.WaitFor(p.slot, 2));
    }
    // A last push to the room: once it is there, any stray push to one user would be too.
    ASSERT_TRUE(server.PushItem(kRoom, 29, fake::Le32(1)));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem29", 1));
    // Frames to one connection arrive in the order sent. With item 29 here, a push meant for the
    // guest alone that had strayed to the owner would already be counted.
    for (const Push& p : pushes)
        EXPECT_EQ(tester.sink.CallsOf(p.slot).size(), 1u) << p.slot;
    const std::string car = tester.sink.CallsOf("OnCarInfo")[0].bytes;
    EXPECT_EQ(fake::Get32(car, 0), kPlain);
    EXPECT_EQ(Utf16At(car, 8, 16), u"法拉利");
    EXPECT_FALSE(server.PushItem(10099, 19, Record12(0, 0, 0))) << "nobody is in that room";
    // No connection has joined under this id, so there is nobody to write to.
    EXPECT_FALSE(server.PushNoticeToUser(123, 11, std::string(36, '\0')));
}

TEST_F(FakeRoomServerTest, AnAccountLoggedInElsewhereHearsSoAndLeavesTheRoom)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // The server sends the account its message and then takes it out of the room itself, which is
    // what the other member hears as a leave.
    server.LogInElsewhere(kGuest);
    ASSERT_TRUE(tester2.sink.WaitFor("OnRoomEvent2013", 1));
    ASSERT_TRUE(tester.sink.WaitFor("OnUserLeave", 1));
    EXPECT_EQ(tester.sink.CallsOf("OnUserLeave")[0].values, (std::vector<LONG>{kGuest}));
    EXPECT_TRUE(tester.sink.CallsOf("OnRoomEvent2013").empty());
}

TEST_F(FakeRoomServerTest, AMovedRoomSendsItsMembersAndLaterEntriesToItsSecondServer)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    server.MoveRoom(kRoom);
    ASSERT_TRUE(tester.sink.WaitFor("OnServerChanged", 1));
    // The code comes first and the room second, taken from words 3 and 4 of the frame.
    EXPECT_EQ(tester.sink.CallsOf("OnServerChanged")[0].values, (std::vector<LONG>{fake::kRoomServedElsewhere, kRoom}));

    RoomClient late(kGuest, u"tester2");
    // Logs in with the raw call, because this login is answered by a change of server and brings
    // no enter result to wait for.
    RoomLoginRecord login{};
    login.size = sizeof login;
    login.roomId = kRoom;
    ASSERT_EQ(late.quillet.EnterRoom(server.address(), kRoom, server.port(), 0, &login), 1);
    ASSERT_TRUE(late.sink.WaitFor("OnServerChanged", 1));
    EXPECT_TRUE(late.sink.CallsOf("OnEnterResult").empty()) << "no entry here";
    // The old member was hung up on, and the late one was never put in the room: the login is
    // turned away before the server notes a room for it.
    EXPECT_TRUE(server.WaitMembers(kRoom, 0));

    // Hung up on, the member comes back to the second server once told of it.
    fake::FakeRoomServer second;
    // The second server shares no state with the first, so the room must be furnished there again
    // before the member comes.
    ASSERT_TRUE(second.Start());
    second.SetRoom(kRoom, TestRoom(second.address()));
    tester.quillet.ChangeServer(kRoom, second.address(), second.port());
    // The first enter result belongs to the entry on the old server; the second proves the entry
    // on the new one.
    ASSERT_TRUE(tester.sink.WaitFor("OnEnterResult", 2));
    EXPECT_EQ(tester.sink.CallsOf("OnEnterResult")[1].values, (std::vector<LONG>{0, kRoom}));
    ASSERT_TRUE(second.WaitMembers(kRoom, 1));
    EXPECT_EQ(second.Members(kRoom), std::vector<int32_t>{kOwner});

    // Code 0 takes the mark off the room, and logins are served here again.
    server.MoveRoom(kRoom, 0);
    RoomClient back(kGuest + 1, u"again");
    ASSERT_TRUE(back.Enter(server, kRoom));
    EXPECT_EQ(back.sink.CallsOf("OnEnterResult")[0].values[0], 0) << "served here again";
}

TEST_F(FakeRoomServerTest, TheOwnerMovesTheOthersToAnotherRoomAPlainUserCannot)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // The two requests name different target rooms, so the one that got through can be told by its
    // number.
    const LONG byGuest[] = {kRoom, 10002, 1}, byOwner[] = {kRoom, 10003, 1};
    ASSERT_EQ(tester2.quillet.TransferUsers(kRoom, byGuest), 1);
    // The refused request must have been handled before the owner's is sent. Had it been relayed,
    // it would then come ahead of the later push that the owner waits for.
    ASSERT_TRUE(server.WaitFor(fake::kRoomTransfer, 1));
    ASSERT_EQ(tester.quillet.TransferUsers(kRoom, byOwner), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnRoomItem19", 1));
    const std::vector<SinkCall> moves = tester2.sink.CallsOf("OnRoomItem19");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(fake::Get32(moves[0].bytes, 4), 10003) << "the room to go to";
    // Once a later push reached the owner, the plain user's move would have too.
    ASSERT_TRUE(server.PushItem(kRoom, 29, fake::Le32(1)));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem29", 1));
    EXPECT_TRUE(tester.sink.CallsOf("OnRoomItem19").empty()) << "the plain user's move was refused";
}

TEST_F(FakeRoomServerTest, TemporaryManagersAreAnsweredWithTheirCodesAndListedWithTheirBit)
{
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom));
    // The asker is part of the case because answers go to the asker alone, and so the calls must
    // be counted in that member's own sink.
    struct Case {
        RoomClient& by;
        int16_t operation;
        int32_t code;
    };
    const Case cases[] = {
        {tester2, 0, fake::kNoRight}, // a plain user may not
        {tester, 0, 0},               // the owner makes 小明 one
        {tester, 0, 21765},           // who is one already
        {tester, 1, 0},               // and takes it back
        {tester, 1, 21766},           // from who is none any more
        {tester, 0, 0},
    };
    for (const Case& c : cases) {
        size_t before = c.by.sink.CallsOf("OnTempManagerResult").size();
        // The actor is the asker's own id; the server refuses a request made in another name.
        std::string request = TempManagerRequest(c.operation, c.by.userId, kPlain);
        ASSERT_EQ(c.by.quillet.SetTempManager(1, request.data(), static_cast<LONG>(request.size())), 1);
        ASSERT_TRUE(c.by.sink.WaitFor("OnTempManagerResult", before + 1));
        const std::string r = c.by.sink.CallsOf("OnTempManagerResult").back().bytes;
        ASSERT_GE(r.size(), 16u);
        EXPECT_EQ(fake::Get16(r, 2), c.operation);
        // The record carries the code in 16 bits, so both sides are narrowed alike before they are
        // compared.
        EXPECT_EQ(static_cast<int16_t>(fake::Get16(r, 4)), static_cast<int16_t>(c.code));
        EXPECT_EQ(fake::Get16(r, 6), 0) << "a temporary manager";
        EXPECT_EQ(fake::Get32(r, 8), c.by.userId);
        EXPECT_EQ(fake::Get32(r, 12), kPlain);
    }
    // Three of the six requests change something: appointed, taken back, appointed again. The
    // refused ones are answered to the asker only and add nothing here.
    ASSERT_TRUE(tester2.sink.WaitFor("OnTempManagerList", 3)) << "the others hear of each change";
    EXPECT_TRUE(server.IsTempManager(kRoom, kPlain));

    RoomClient later(kGuest + 1, u"later");
    ASSERT_TRUE(later.Enter(server, kRoom));
    for (const SinkCall& c : later.sink.CallsOf("OnUserEnter"))
        if (!c.null && c.As<RoomUserRecord>().userId == kPlain) {
            // The server sets this bit in the second status word when it lists a user; 0x1 beside
            // it marks a muted one, so only 0x2 is tested.
            EXPECT_EQ(c.As<RoomUserRecord>().eventWordB & 0x2, 0x2) << "listed as a temporary manager";
        }
}

TEST_F(FakeRoomServerTest, TheCatalogueComesAsItsVersionItsCategoriesAndThreeChunks)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_EQ(tester.quillet.QueryPropVersion(0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem31", 1));
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem31")[0].values, (std::vector<LONG>{0})) << "none yet";
    ASSERT_EQ(tester.quillet.RequestPropCatalogue(0), 1);
    // Without this wait the early request could still be on its way when the catalogue is set. It
    // would then be answered with three chunks, and the count below would be six.
    ASSERT_TRUE(server.WaitFor(fake::kRoomRequest, 2)) << "both asked before there is a catalogue";

    server.SetCatalogue(ThreeChunks());
    ASSERT_EQ(tester.quillet.QueryPropVersion(0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem31", 2));
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem31")[1].values, (std::vector<LONG>{20240601}));
    ASSERT_EQ(tester.quillet.RequestPropCatalogue(0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnPropCatalogue", 3));
    // Only the request made after SetCatalogue is answered, one notice for each chunk.
    EXPECT_TRUE(tester.sink.CallsOf("OnPropCatalogue").size() == 3u) << "nothing for the request without a catalogue";

    const std::vector<SinkCall> categories = tester.sink.CallsOf("OnRoomText19");
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].bytes,
              R"({"CATEGORY":[{"ORDERID":1,"ID":10,"NAME":"普通礼物"},{"ORDERID":2,"ID":20,"NAME":"幸运礼物"}]})");
    const std::vector<SinkCall> chunks = tester.sink.CallsOf("OnPropCatalogue");
    const uint16_t counts[] = {2, 1, 3};
    for (uint16_t i = 0; i < 3; ++i) {
        const std::string& c = chunks[i].bytes;
        ASSERT_GT(c.size(), 14u);
        // The length at 2 leaves out the 14-byte head.
        EXPECT_EQ(fake::Get16(c, 2), c.size() - 14) << "the text's length";
        // Every chunk states the total over all chunks, 2 + 1 + 3 = 6, while its own count and its
        // index from 0 stand at 10 and 12.
        EXPECT_EQ(fake::Get16(c, 8), 6) << "the expected total";
        EXPECT_EQ(fake::Get16(c, 10), counts[i]);
        EXPECT_EQ(fake::Get16(c, 12), i);
        EXPECT_EQ(c.substr(14, 14), R"({"STAGEINFO":[)");
    }
    EXPECT_NE(chunks[0].bytes.find("\"NAME\":\"" + fake::GbkBytes("玫瑰") + "\",\"UNIT\":\"" + fake::GbkBytes("朵") + "\""),
              std::string::npos)
        << "names and units in the ANSI code page";
    EXPECT_NE(chunks[2].bytes.find("\"ID\":2006,"), std::string::npos);
}
