// The room window's dispatch of the room's notices: which operation each
// type reaches, the kicked and muted lines, package results.
#include "room_fixture.h"

#include "gift_catalogue.h"
#include "prop_result_json.h"
#include "room_header.h"
#include "room_prop_state.h"
#include "room_window_messages.h"
#include "temp_folder.h"

namespace {

using Ops = std::vector<std::string>;

// Builds a zeroed payload and writes 32-bit values at byte offsets, so a case lists just the
// fields it cares about. An offset must leave room for four bytes: in a 20-byte record the last
// usable one is 16. Narrower fields, such as a SHORT result, are copied in separately by the
// caller.
std::vector<BYTE> Bytes(size_t size, std::initializer_list<std::pair<size_t, LONG>> values)
{
    std::vector<BYTE> p(size, 0);
    for (auto [at, v] : values)
        std::memcpy(&p[at], &v, 4);
    return p;
}

// Keeps the terminating zero in the payload, which is why callers that pass the length by hand
// give size() + 1.
std::vector<BYTE> Text(const std::string& text)
{
    std::vector<BYTE> p(text.begin(), text.end());
    p.push_back(0);
    return p;
}

// A room chat record of a kind, its data (from byte 32) given.
std::vector<BYTE> ChatRecord(WORD kind, const std::vector<BYTE>& data, LONG at8 = 0)
{
    // Layout used here: a value at 8, the kind at 28, the data length at 30 and the data from 32.
    // The 508 in the copy is the 540 bytes of the record less those 32, so longer data is cut
    // instead of running past the buffer.
    std::vector<BYTE> p(540, 0);
    std::memcpy(&p[8], &at8, 4);
    std::memcpy(&p[28], &kind, 2);
    const WORD length = static_cast<WORD>(data.size());
    std::memcpy(&p[30], &length, 2);
    std::memcpy(&p[32], data.data(), std::min<size_t>(data.size(), 508));
    return p;
}

std::vector<BYTE> HornNotice(LONG kind, const char16_t* text)
{
    // The kind goes in at 4 and the UTF-16 text at 180, two bytes a unit. The zero fill ends the
    // text, so it must stay below (1104 - 180) / 2 = 462 units.
    std::vector<BYTE> p(1104, 0);
    std::memcpy(&p[4], &kind, 4);
    std::memcpy(&p[180], text, std::char_traits<char16_t>::length(text) * 2);
    return p;
}

// Opens and enters the room with one known member, then empties the operation log, so that a test
// sees just what its own notices cause.
class RoomNoticeTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        Open();
        Enter();
        AddMember(Member(kMemberId, u"小明"));
        room->ops.clear();
    }
    // The system lines added since the last call.
    std::vector<std::string> NewRows()
    {
        // Returns the tail of the row list from the index remembered in seen. With seen at 5 and 7
        // rows now, the last two come back and seen becomes 7. The min keeps the start iterator
        // inside the list if rows have been removed since. Calling it and dropping the result sets
        // the baseline for a test.
        std::vector<std::string> rows = Rows();
        std::vector<std::string> fresh(rows.begin() + static_cast<long>(std::min(seen, rows.size())), rows.end());
        seen = rows.size();
        return fresh;
    }
    size_t seen = 0;
};

// Sends one payload per row through Notice and compares the exact operation list. Notices that
// leave no operation behind are checked through state instead, by the row's reached function.
TEST_F(RoomNoticeTest, EachTypeReachesItsOperationAndIsHandedBack)
{
    room->GetConnection().SetUserFlags(kMemberId, 0, 0); // visible
    struct Case {
        const char* name;
        WPARAM type;
        std::vector<BYTE> payload;
        LONG extra;
        Ops ops;
        // What a notice handled by a part of the room leaves there.
        std::function<bool()> reached = nullptr;
    };
    // Stored little-endian, the value lies in memory as the bytes 0A 00 00 09, the address in
    // network order.
    constexpr LONG kAVServer = 0x0900000A; // 10.0.0.9
    const auto avServerFollowed = [this] { return room->AV().Server() == static_cast<DWORD>(kAVServer); };
    // The rate is read back at offset 16 of the kept parameters, the same offset at which the type
    // 32 payload carries it.
    const auto avParamsKept = [this] {
        LONG rate = 0;
        std::memcpy(&rate, room->AV().Params() + 16, 4);
        return rate == 48000;
    };
    const LONG manager = kViewerId; // the room entered with no manager: 0
    (void)manager;
    // The numbers in the expected operations trace back to payload fields. Types 37 and 38 take
    // the user id at 8 and differ in the kind they pass on, 2 and 1. Type 41 reports the 3 and 4
    // from offsets 12 and 16. Type 47 has zeros there and reports 300000 in place of the time,
    // with the 6 from offset 20.
    const Case cases[] = {
        {"gift line", 4, ChatRecord(260, Bytes(40, {{8, 0}, {28, 99}}), 77), 0, {"manager present 99"}},
        {"latency report of no one shown", 4, ChatRecord(264, Bytes(8, {})), 0, {}},
        {"gift notification", 5, Bytes(64, {{8, 5}, {28, 1}}), 0, {}},
        {"consent item", 12, Bytes(16, {{0, 30000001}, {4, 1}}), 0, {"consent item 30000001", "host mic 1 1"}},
        {"host mic event alone", 12, Bytes(16, {{4, 2}}), 0, {"host mic 2 1"}},
        {"AV list", 17, Bytes(24, {{0, kAVServer}, {4, kAVServer}}), 0, {}, avServerFollowed},
        {"horn line", 23, HornNotice(5, u""), 0, {"horn message"}},
        {"horn of another kind", 23, HornNotice(7, u""), 0, {}},
        {"AV params, for the engine", 32, Bytes(20, {{16, 48000}}), 0, {}, avParamsKept},
        {"item 28", 36, Bytes(20, {}), 0, {"item 28"}},
        {"rank, kind 2", 37, Bytes(172, {{8, kMemberId}}), 0, {"rank 30000001 2"}},
        {"rank, other kind", 38, Bytes(172, {{8, kMemberId}}), 0, {"rank 30000001 1"}},
        {"grab state", 39, Bytes(20, {{12, 3}, {16, 4}}), 0, {"grab state 3 4"}},
        {"grab list", 41, Bytes(40, {{12, 3}, {16, 4}, {20, 1}, {24, 9}, {28, 10}}), 0, {"grab star 3 4"}},
        {"grab list 2, no time", 47, Bytes(40, {{12, 0}, {16, 0}, {20, 6}}), 0, {"grab star 300000 6"}},
        {"not ours", 6, Bytes(8, {}), 0, {}},
        {"out of range", 99, Bytes(8, {}), 0, {}},
    };
    // The AV port of the entry: the fixture's room has none, so the default.
    std::vector<BYTE> entered(180, 0);
    const LONG roomId = kRoomId;
    // Apart from the room id the entry record is all zero. It goes in ahead of the table so that
    // the cases run against an entered room.
    std::memcpy(&entered[8], &roomId, 4);
    Notice(1, entered.data(), 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared per case because the comparison below is for equality, so a leftover
        // from the previous row would fail the next.
        room->ops.clear();
        Notice(c.type, c.payload.data(), static_cast<LONG>(c.payload.size()), c.extra);
        EXPECT_EQ(room->ops, c.ops);
        if (c.reached)
            EXPECT_TRUE(c.reached());
        // Holds for the types with no operation too, such as 6 and 99: an ignored notice must
        // still leave the connection's queue.
        EXPECT_EQ(room->GetConnection().QueuedNoticeCount(), 0u) << "handed back";
    }
    // These read what the type 47 row, the last grab list in the table, left in the shared state:
    // value 6 and an empty state list. A grab case added after it would change both.
    EXPECT_EQ(g_RoomStarGrab().value, 6);
    EXPECT_EQ(g_RoomStarGrab().state.size(), 0u);

    // A horn's gift-show line slides across the room as a strip of its own.
    const auto horn = HornNotice(12, u"恭喜");
    // Horn kind 12 ends up in the show player's queue, unlike kind 5 in the table, which gives a
    // "horn message" operation.
    Notice(23, horn.data(), static_cast<LONG>(horn.size()));
    ASSERT_EQ(room->ShowPlayer().Queue().StripCount(), 1u);
    std::u16string shown;
    // The strip is split into pieces, so their texts are joined before searching; the greeting may
    // stand among other text.
    for (const auto& piece : room->ShowPlayer().Queue().StripAt(0)->Pieces())
        shown += piece.text.str();
    EXPECT_NE(shown.find(u"恭喜"), std::u16string::npos);
}

// A gift comes as a notice of its own (5) and again in the room's gift line
// (4, kind 260), which replays the viewer's own gifts: those are settled
// once. A gift to the viewer is settled from either.
TEST_F(RoomNoticeTest, GiftNoticesSettleTheViewersGiftsOnce)
{
    // Each row gives the route, the two parties and the balance expected from a start of 100. For
    // a gift the viewer sends, the notice of its own sets the balance to 500 and the room's line
    // leaves it at 100. For one he receives, 100 + 7 = 107 by either route.
    struct Case {
        const char* name;
        bool roomLine;
        LONG sender, receiver, dotMoney;
    };
    const Case cases[] = {
        {"the viewer's gift", false, kViewerId, kMemberId, 500},
        {"the viewer's gift in the room's line", true, kViewerId, kMemberId, 100},
        {"a gift to the viewer", false, kMemberId, kViewerId, 107},
        {"a gift to the viewer in the room's line", true, kMemberId, kViewerId, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case, since the balance is global and the previous row has just changed it.
        g_GlobalData.CurrentUser.dotMoney = 100;
        std::vector<BYTE> gift = GiftHead(c.sender, c.receiver);
        const LONG balance = 500, value = 7;
        std::memcpy(&gift[20], &balance, 4); // the sender's balance after it
        std::memcpy(&gift[28], &value, 4);   // what it is worth to the receiver
        // The same gift bytes travel both ways: wrapped as the data of a kind 260 chat record for
        // type 4, or bare for type 5.
        if (c.roomLine) {
            const auto record = ChatRecord(260, gift);
            Notice(4, record.data(), static_cast<LONG>(record.size()));
        } else {
            Notice(5, gift.data(), static_cast<LONG>(gift.size()));
        }
        EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, c.dotMoney);
    }
}

// The room's gift line carries the time its count started from (at 8): a
// gift of that very time is one line, one without a base a line a unit.
TEST_F(RoomNoticeTest, TheRoomsGiftLineShowsItsUnitsFromItsTimeBase)
{
    // Counts the chat rows containing the words that mark a gift line. The test works with
    // differences of this count, because rows from the first case are still there in the second.
    auto giftRows = [this] {
        size_t n = 0;
        for (const std::string& row : Rows())
            n += row.find("送给：") != std::string::npos;
        return n;
    };
    struct Case {
        const char* name;
        LONG base;
        size_t lines;
    };
    const Case cases[] = {{"no base", 0, 3}, {"the gift's own time", 1700000000, 1}};
    std::vector<BYTE> entered(180, 0);
    std::memcpy(&entered[8], &kRoomId, 4);
    Notice(1, entered.data(), 180); // gifts of this room only
    // CurrentProps() gives access to a shared catalogue, so it is copied here and put back at the
    // end. In between it holds a single entry, 2001, with a name of its own.
    const std::list<PropInfo> catalogue = CurrentProps();
    PropInfo rose{};
    rose.ID = 2001;
    CopyPropText(rose.Name, std::size(rose.Name), u"玫瑰");
    CurrentProps() = {rose};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> gift = GiftHead(kMemberId, 30000002, 0, 0, 1700000000);
        // Three units at offset 24: without a base they make three lines, while with a base equal
        // to the gift's time, 1700000000, they make one.
        const LONG count = 3;
        std::memcpy(&gift[24], &count, 4);
        const size_t before = giftRows();
        const auto record = ChatRecord(260, gift, c.base);
        Notice(4, record.data(), static_cast<LONG>(record.size()));
        // The lines may take a while to appear, so the test pumps messages until there are enough.
        // The equality check after it catches a surplus that the >= would let through.
        EXPECT_TRUE(uitest::PumpUntil([&] { return giftRows() >= before + c.lines; }, 10000));
        EXPECT_EQ(giftRows(), before + c.lines);
    }
    CurrentProps() = catalogue;
}

// A car notice shows the user's car (unless its extra value says not to) and
// always his car line.
TEST_F(RoomNoticeTest, ACarNoticePlaysTheCarAndAddsItsLine)
{
    for (const LONG extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // Both counts are taken before the notice, as the queue and the rows carry over from one
        // pass to the next. Extra 0 must add a car and a line, extra 1 a line alone.
        const size_t cars = room->ShowPlayer().Queue().CarCount(), rows = Rows().size();
        const auto car = Bytes(76, {{0, kMemberId}, {4, 8}});
        Notice(31, car.data(), 76, extra);
        EXPECT_EQ(room->ShowPlayer().Queue().CarCount(), cars + (extra == 0 ? 1 : 0));
        EXPECT_EQ(Rows().size(), rows + 1) << "the car line";
    }
}

// The messages the connection and the panels send the room window, each to
// the step it stands for.
TEST_F(RoomNoticeTest, DirectMessagesReachTheirSteps)
{
    // The messages carry the address of this record in lParam, so it has to outlive the loop
    // below.
    const RoomUserRecord ranked = Member(kMemberId, u"小明");
    const auto record = reinterpret_cast<LPARAM>(&ranked);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Ops ops;
    };
    // The timer message packs two values: 300 in lParam becomes the countdown and 2 in wParam the
    // special count. A rank change whose lParam is zero has no user to name and must leave no
    // operation.
    const Case cases[] = {
        {"server timer", WM_ROOM_NOTIFY_798, 2, 300, {"countdown 300", "special left 2"}},
        {"rank change", WM_ROOM_USER_795, 2, record, {"rank 30000001 2"}},
        {"rank change without its record", WM_ROOM_USER_795, 2, 0, {}},
        {"fans mic command", WM_AV_PANEL_COMMAND, 3, record, {"fans mic left 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room->ops.clear();
        room->SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(room->ops, c.ops);
    }

    room->SendMessage(WM_ROOM_TREASURE_POOL, 4321, 0);
    ASSERT_NE(room->GetRoomHeader(), nullptr);
    EXPECT_EQ(room->GetRoomHeader()->GetPoolValue(), 4321u);

    // The dialog is opened and checked first; otherwise the null after WM_CLOSE_ROOM_POPUP would
    // prove nothing.
    room->Horns().ShowDialog(0, 0);
    ASSERT_NE(room->Horns().Dialog(), nullptr);
    room->SendMessage(WM_CLOSE_ROOM_POPUP, 0, 0);
    EXPECT_EQ(room->Horns().Dialog(), nullptr);
}

// Bit 0x80 marks the user invisible and the other bits give the rank. A user with both 0x4 and
// 0x40 is treated as a patrol manager, so a viewer with 0x4 sees his car, while the car of an
// invisible plain 0x4 stays hidden even from another 0x4.
TEST_F(RoomNoticeTest, AnInvisibleUsersCarFollowsTheViewersRank)
{
    struct Case {
        const char* name;
        DWORD userRole, viewerRole;
        bool shown;
    };
    const Case cases[] = {
        {"system manager, to anyone", 0x4 | 0x80, 0x4, false},
        {"patrol manager, to a system manager", 0x4 | 0x40 | 0x80, 0x4, true},
        {"patrol manager, to others", 0x4 | 0x40 | 0x80, 0, false},
        {"VIP7, to a patrol manager", 0x400000 | 0x80, 0x4 | 0x40, true},
        {"VIP7, to others", 0x400000 | 0x80, 0, false},
        {"anyone else", 0x80, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same id is added again with the role of the row, so the cases differ in rank alone.
        // The viewer's own rank comes from the global record set on the next line.
        AddMember(Member(30000005, u"隐身", c.userRole));
        g_GlobalData.OwnRoomUser.roleWord = c.viewerRole;
        // The car line stands in for the whole notice here: a hidden car must add no row at all.
        const size_t rows = Rows().size();
        const auto car = Bytes(76, {{0, 30000005}, {4, 2}});
        Notice(31, car.data(), 76);
        EXPECT_EQ(Rows().size() > rows, c.shown);
    }
}

TEST_F(RoomNoticeTest, KickAndMuteLinesNameOnlyAVisibleManagerEscaped)
{
    // The name contains markup on purpose. Rows are shown as markup, so the angle brackets must
    // arrive as &lt; and &gt; and not as tags.
    AddMember(Member(20000009, u"<b>管理</b>", 0x8));
    AddMember(Member(20000010, u"隐身管理", 0x400000 | 0x80)); // an invisible VIP7
    struct Case {
        const char* name;
        WPARAM type;
        LONG manager, target, kind;
        std::string line;
    };
    // The manager is named when he is visible and still in the member list. For the invisible
    // 20000010 and the absent 20000099 the line says just "管理员". The kind at offset 12 chooses
    // between leaving the room (0) and leaving the client (1). The target appears as a bare id,
    // because these records are zero beyond the listed fields.
    const Case cases[] = {
        {"out of the room", 3, 20000009, kMemberId, 0, "(30000001)被管理员&lt;b&gt;管理&lt;/b&gt;(20000009)请出房间！"},
        {"by an invisible manager", 3, 20000010, kMemberId, 0, "(30000001)被管理员请出房间！"},
        {"out of the client", 3, 20000009, kMemberId, 1, "(30000001)被管理员&lt;b&gt;管理&lt;/b&gt;(20000009)踢出客户端"},
        {"by someone who left", 3, 20000099, kMemberId, 1, "(30000001)被管理员踢出客户端"},
        {"muted", 8, 20000009, kMemberId, 0, "(30000001)被管理员&lt;b&gt;管理&lt;/b&gt;(20000009)禁言30分钟！"},
        {"unmuted", 9, 20000010, kMemberId, 0, "(30000001)被管理员解除禁言了！"},
        {"the viewer muted", 8, 20000009, kViewerId, 0, "您被管理员&lt;b&gt;管理&lt;/b&gt;(20000009)禁言30分钟！"},
    };
    // Sets the baseline, so that rows from entering the room are not taken for the first case's
    // line.
    NewRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unmute record (type 9) is 148 bytes long, the kick and mute records 140.
        const auto record = Bytes(c.type == 9 ? 148 : 140, {{0, c.manager}, {8, c.target}, {12, c.kind}});
        Notice(c.type, record.data(), static_cast<LONG>(record.size()));
        EXPECT_EQ(NewRows(), (std::vector<std::string>{"【系统消息】：" + c.line}));
    }
    // The table mutes kMemberId and later unmutes him; the last row mutes the viewer, another
    // user. Bit 0x1 must therefore be clear, which ties the result to the order of the rows.
    RoomUserRecord muted;
    ASSERT_TRUE(room->GetConnection().GetUser(kMemberId, &muted));
    EXPECT_EQ(muted.eventWordB & 0x1, 0) << "unmuted last";
}

TEST_F(RoomNoticeTest, TheViewerKickedOutOfTheRoomLeavesIt)
{
    // The manager is not in the room, so the line names nobody. With the viewer as target and kind
    // 0, the notice must also reset the connection's room id and make the room library leave.
    const auto record = Bytes(140, {{0, 20000099}, {8, kViewerId}, {12, 0}});
    Notice(3, record.data(), 140);
    EXPECT_EQ(Rows().back(), "【系统消息】：您被管理员请出房间，20分钟内不得再次进入本房间！");
    EXPECT_EQ(room->GetConnection().GetRoomId(), 0);
    EXPECT_EQ(quillet->steps.back(), "leave 10001");
}

// The record holds the requester at 0, the operation at 4, the target at 12 and the result at 16.
// Operation 4 asks for consent, and 2 with result 0 changes the seat. A non-zero result gives a
// line, unless it would have to name someone who is no longer a member, such as 777.
TEST_F(RoomNoticeTest, MicResultsOnFailureOnly)
{
    struct Case {
        const char* name;
        LONG requester, op, target, result;
        Ops ops;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"asked for consent", 20000009, 4, kMemberId, 0, {"ask consent 20000009"}, {}},
        {"an answer", 1, 6, 2, 0, {}, {}},
        {"a seat taken", 1, 2, 2, 0, {"host mic 2 1"}, {}},
        {"seating another failed", 1, 2, kMemberId, 5, {}, {"【系统消息】：您请求让小明(30000001)上麦主持失败了!"}},
        {"seating someone gone failed", 1, 2, 777, 5, {}, {}},
        {"leaving failed", 9, 3, 9, 5, {}, {"【系统消息】：您请求下麦停止主持失败了!"}},
    };
    NewRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room->ops.clear();
        const auto record = Bytes(20, {{0, c.requester}, {4, c.op}, {8, 1}, {12, c.target}, {16, c.result}});
        Notice(11, record.data(), 20);
        EXPECT_EQ(room->ops, c.ops);
        EXPECT_EQ(NewRows(), c.rows);
    }
}

TEST_F(RoomNoticeTest, OwnPackageResultAgainstTheRoomsBroadcastOfIt)
{
    g_GlobalData.OwnRoomUser.roleWord = 0x4; // a system manager sees through "mystery"
    g_GlobalData.CurrentUser.dotMoney = 100;
    AddMember(Member(kViewerId, u"测试员", 0x4));
    // The two wins add up to 10 + 500 = 510, which is the "lucky 510" below and takes the balance
    // from 100 to 610. The 3 left over reaches the horn bar, as this is package 12.
    const std::string won = R"({"errorno":0,"userid":20000001,"packageid":12,"realpackagenum":100,"packagenumleft":3,"sendhide":1,
        "wininfo":{"money10times":1,"money10win":10,"money500times":1,"money500win":500}})";
    Notice(40, Text(won).data(), static_cast<LONG>(won.size() + 1));
    // The order of the operations is part of the check. Though sendhide is 1, the viewer's own
    // package shows his real name.
    EXPECT_EQ(room->ops, (Ops{"lucky 510", "temp notice 测试员", "horn bar 3", "package sent", "package gift 1"}));
    EXPECT_EQ(room->ShowPlayer().Queue().FlashCount(), 1u) << "the package's stars";
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 610);

    room->ops.clear();
    // A package from someone else to the viewer, arriving in a chat record of kind 277. Its
    // sendhide does hide the sender, shown as 神秘人, and "package gift 0" tells it from one of his
    // own. The 7 goes to coins and not to dotMoney.
    const std::string theirs = R"({"errorno":0,"userid":30000001,"packageid":1066,"touserid":20000001,"opflag":1,
        "valuerealpresent":7,"sendhide":1,"wininfo":{}})";
    const LONG coins = g_GlobalData.CurrentUser.coins;
    const auto record = ChatRecord(277, Text(theirs));
    Notice(4, record.data(), 540);
    EXPECT_EQ(room->ops, (Ops{"temp notice 神秘人", "package gift 0", "special used 1"}));
    EXPECT_EQ(g_GlobalData.CurrentUser.coins, coins + 7) << "opflag 1: the second currency";

    room->ops.clear();
    NewRows();
    // A non-zero errorno stops everything but the failure line: no operation may follow.
    const std::string failed = R"({"errorno":5,"packageid":1066})";
    Notice(40, Text(failed).data(), static_cast<LONG>(failed.size() + 1));
    EXPECT_EQ(room->ops, Ops{});
    EXPECT_EQ(NewRows(), (std::vector<std::string>{"【系统消息】：包裹道具发送失败！"}));

    room->ops.clear();
    // Type 40 is handled as the viewer's own result even with another userid in it. Package 1066
    // sends its remaining 2 to the special count, where package 12 above went to the horn bar.
    const std::string special = R"({"errorno":0,"userid":30000001,"packageid":1066,"packagenumleft":2})";
    Notice(40, Text(special).data(), static_cast<LONG>(special.size() + 1));
    EXPECT_EQ(room->ops, (Ops{"package sent", "package gift 1", "special left 2", "special used 1"}));
}

TEST_F(RoomNoticeTest, StarPropListsAndTheirRefusals)
{
    RoomStarGrab& grab = g_RoomStarGrab();
    // Result 0, then a count of 2, then the ids 11 and 12.
    const auto reply = Bytes(20, {{0, 0}, {4, 2}, {8, 11}, {12, 12}});
    Notice(45, reply.data(), 20);
    EXPECT_EQ(grab.current, (std::vector<LONG>{11, 12}));
    // Stands for an edit not yet accepted by the server. The refusal must drop it and restore the
    // list that the reply above delivered.
    grab.current = {13};
    NewRows();
    const auto refused = Bytes(4, {{0, 0x5511}});
    Notice(44, refused.data(), 4);
    EXPECT_EQ(grab.current, (std::vector<LONG>{11, 12})) << "the saved list comes back";
    EXPECT_EQ(NewRows(), (std::vector<std::string>{"【系统消息】：您没有设置抢星道具的权限！"}));
    const auto failed = Bytes(8, {{0, 1}});
    Notice(45, failed.data(), 8);
    EXPECT_EQ(NewRows(), (std::vector<std::string>{"【系统消息】：抢星道具信息请求失败！"}));
}

// The field at 20 serves two results: for an opened box it is the new balance, and for -1 the
// spending that earns a box, 200 in both. The 5 at 16 is the prize and the 30 at 32 what is still
// to be spent.
TEST_F(RoomNoticeTest, TreasureBoxTexts)
{
    struct Case {
        SHORT result;
        std::string row;
    };
    const Case cases[] = {{1, "【系统消息】：恭喜您开宝箱获得5点券。点击查看"},
                          {0, "【系统消息】：你开宝箱失败了。点击查看"},
                          {-1, "【系统消息】：对不起，您目前没有宝箱，累计消费200点券的幸运道具即可获得一个宝箱，您还需消费30点券。点击查看"},
                          {-2, "【系统消息】：对不起，现在宝箱的余额不足，请稍后再开。点击查看"}};
    NewRows();
    for (const Case& c : cases) {
        auto box = Bytes(36, {{8, kViewerId}, {16, 5}, {20, 200}, {32, 30}});
        // The result is a 16-bit field, so it is copied by itself; Bytes writes four bytes at a
        // time.
        std::memcpy(&box[4], &c.result, 2);
        Notice(26, box.data(), 36);
        EXPECT_EQ(NewRows(), (std::vector<std::string>{c.row})) << c.result;
    }
    // Set by the first row. The three rows after it must leave the balance alone, which is why it
    // is checked once at the end.
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 200) << "an opened box sets the balance";
}

// The header's treasure pool and the viewer's box count, from the box
// notices: an opened box (26) by result, and the count notice (30).
TEST_F(RoomNoticeTest, BoxNoticesReachTheHeader)
{
    CWndRoomHeader* header = room->GetRoomHeader();
    ASSERT_NE(header, nullptr);
    struct Case {
        const char* name;
        SHORT result;
        LONG owner, pool, boxes; // as sent
        DWORD shownPool;
        int shownBoxes;
    };
    // The rows build on each other, because the header keeps its values. The second sends 8 boxes,
    // but they are another user's, so 3 stays. The third sends a pool of 7000 that must not show,
    // so 6000 stays, while the viewer's boxes drop to 0.
    const Case cases[] = {
        {"opened: pool and own boxes", 1, kViewerId, 5000, 3, 5000, 3},
        {"another's box: the pool only", 1, kMemberId, 6000, 8, 6000, 3},
        {"no box: own count only", -1, kViewerId, 7000, 0, 6000, 0},
        {"pool empty: the pool only", -2, kViewerId, 100, 5, 100, 0},
        {"failed: neither", 0, kViewerId, 200, 6, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Bytes(36, {{8, c.owner}, {24, c.pool}, {28, c.boxes}});
        std::memcpy(&box[4], &c.result, 2);
        Notice(26, box.data(), 36);
        EXPECT_EQ(header->GetPoolValue(), c.shownPool);
        EXPECT_EQ(header->GetBoxCount(), c.shownBoxes);
    }
    // Flag 0 runs first, while the header still shows 0 boxes, so an ignored 9 can be told from an
    // accepted one. With flag 1 the same 9 is taken.
    for (WORD flag : {WORD{0}, WORD{1}}) {
        auto count = Bytes(16, {{12, 9}});
        std::memcpy(&count[2], &flag, 2);
        Notice(30, count.data(), 16);
        EXPECT_EQ(header->GetBoxCount(), flag == 1 ? 9 : 0) << "flag " << flag;
    }
}

TEST_F(RoomNoticeTest, ActivityRewardForTheViewer)
{
    // The ampersand and the quotes must be escaped in the link, or the quote would end the href
    // attribute early.
    g_GlobalData.ActivityLink = u"http://127.0.0.1/a?x=1&y=\"2\"";
    std::vector<BYTE> record(540, 0);
    // The data is a 4-byte total followed by 24 bytes of items: two runs of three 32-bit values, 2
    // x 12 = 24. The run with 5 carries the viewer's id, the one with 4 the 30 that appears in the
    // text.
    const WORD kind = 278, length = 4 + 24;
    const LONG total = 24;
    std::memcpy(&record[28], &kind, 2);
    std::memcpy(&record[30], &length, 2);
    std::memcpy(&record[32], &total, 4);
    const LONG items[6] = {12, 5, kViewerId, 12, 4, 30};
    std::memcpy(&record[36], items, sizeof items);
    Notice(42, record.data(), 540);
    EXPECT_EQ(room->ops, (Ops{"activity 恭喜您在<a href=\"http://127.0.0.1/a?x=1&amp;y=&quot;2&quot;\" target=\"_blank\" "
                              "style=\"color:#7E28BF;\">本次活动</a>中得到30点券"}));
}

} // namespace
