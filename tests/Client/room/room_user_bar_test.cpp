// What the room's notices, messages and header do to the user bar: rows moved
// by management results, fields refreshed from the user table, the guest
// count, the search box, the skin; and the header's invisible switch.
#include "room_fixture.h"

#include "room_header.h"
#include "room_host.h"
#include "room_messages.h"
#include "user_event_lookup.h"
#include "user_list_view.h"
#include "zw_edit.h"

#include <optional>

namespace {

// Builds the 24 bytes of notice 14: the operation at offset 4, a success mark at 6, the member
// concerned at 8 and who did it at 16. Operation 1 makes a manager and 2 takes the rank away. The
// remaining bytes stay zero.
std::vector<BYTE> ManagerResult(short operation, LONG target, LONG actor)
{
    std::vector<BYTE> p(24, 0);
    const short done = 1;
    std::memcpy(&p[4], &operation, 2);
    std::memcpy(&p[6], &done, 2);
    std::memcpy(&p[8], &target, 4);
    std::memcpy(&p[16], &actor, 4);
    return p;
}

// Builds the 12 bytes of notice 24: room, user, then one byte that is 1 for hidden and 0 for
// visible.
std::vector<BYTE> InvisibleResult(LONG userId, bool on)
{
    std::vector<BYTE> p(12, 0);
    const LONG roomId = kRoomId;
    std::memcpy(&p[0], &roomId, 4);
    std::memcpy(&p[4], &userId, 4);
    p[8] = on ? 1 : 0;
    return p;
}

class InvisibleQuillet : public CRecordingQuillet {
public:
    // Writes the request down as text and returns 1 without any server behind it. The header
    // therefore learns of a change only when a test delivers the result as a notice.
    LONG SetInvisible(LONG roomId, LONG userId, LONG on) override
    {
        requests.push_back("invisible " + std::to_string(roomId) + " " + std::to_string(userId) + " " +
                           std::to_string(on));
        return 1;
    }
};

// The main window's event tables: badge 1 shows no logo; every event of
// word A has a picture.
class EventTables : public IUserEventLookup {
public:
    bool FindEventUser(int badge, UserEventBadge& entry) const override
    {
        // Every badge is found, so the logo flag alone decides what a row may show for it.
        entry.hasLogo = badge != 1;
        return true;
    }
    bool FindEventInfo(int, UserEventInfo& info) const override
    {
        info.name = u"活动";
        info.picPath = u"Event\\event.gif";
        return true;
    }
};

class EventHost : public IRoomHost {
public:
    CWnd* MainWindow() override { return nullptr; }
    // Hands out the address of a member, so the host has to outlive any window that looks up
    // events through it.
    const IUserEventLookup* UserEvents() override { return &tables; }
    EventTables tables;
};

class RoomUserBarTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // Host and factory are set before Open, so the window finds both from its first moment.
        SetRoomHost(&host);
        CRoomConnection::SetQuilletFactory({[this] { return quillet = new InvisibleQuillet; },
                                            [this](CQuillet* q) {
                                                // The object is deleted as the type it was made as,
                                                // and the pointer is cleared with it, so no test can
                                                // read requests from a deleted object.
                                                delete static_cast<InvisibleQuillet*>(q);
                                                quillet = nullptr;
                                            }});
        Open();
    }
    void EnterWithMembers(LONG partner = 0)
    {
        // No server answers here, so the connect state message is sent by hand to complete the
        // entry. Four members follow, the viewer among them, and the counts in the tests rest on
        // that number.
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0x0100007F, 0, partner, u"", 0), 1);
        room->SendMessage(WM_ROOM_CONNECT_STATE, 0, kRoomId);
        AddMember(Member(kViewerId, u"测试员"));
        AddMember(Member(kMemberId, u"小明"));
        AddMember(Member(kMemberId + 1, u"小红"));
        AddMember(Member(kMemberId + 2, u"大伟"));
    }
    void TearDown() override
    {
        RoomWindowTest::TearDown();
        // The host is withdrawn last, so that whatever the window does while it is taken down can
        // still ask it.
        SetRoomHost(nullptr);
    }
    CWndUserBar& Bar() { return *room->GetUserBar(); }
    EventHost host;
    std::optional<RoomUserRecord> Row(LONG id)
    {
        // Returns a copy, or nothing if the user has no row. A copy does not follow later notices,
        // so the tests call this again after each one.
        for (const RoomUserRecord& r : Bar().Users())
            if (r.userId == id)
                return r;
        return std::nullopt;
    }
};

TEST_F(RoomUserBarTest, ManagementResultsMoveTheRows)
{
    g_GlobalData.CurrentUser.roleWord = 0x400000; // a VIP 7 may hide
    EnterWithMembers();
    EXPECT_EQ(Bar().TabCaption(UserTab::Managers), CString(u"管理/0"));
    Notice(14, ManagerResult(1, kMemberId, kViewerId).data(), 24);
    EXPECT_EQ(Bar().TabCaption(UserTab::Managers), CString(u"管理/1"));
    ASSERT_TRUE(Row(kMemberId));
    EXPECT_TRUE(Row(kMemberId)->roleWord & 0x8);
    Notice(14, ManagerResult(2, kMemberId, kViewerId).data(), 24);
    EXPECT_EQ(Bar().TabCaption(UserTab::Managers), CString(u"管理/0"));

    // The server's chat line that makes the viewer a room manager.
    std::vector<BYTE> line(540, 0);
    // The receiver stands at offset 4, the kind at 28, a length at 30 and the body at 128. The
    // receiver is the viewer, so his own row must gain the manager bit 0x8.
    const WORD kind = 265, length = 108;
    const LONG body[2] = {kMemberId, 0};
    std::memcpy(&line[4], &kViewerId, 4);
    std::memcpy(&line[28], &kind, 2);
    std::memcpy(&line[30], &length, 2);
    std::memcpy(&line[128], body, sizeof body);
    Notice(4, line.data(), 540);
    EXPECT_EQ(Bar().TabCaption(UserTab::Managers), CString(u"管理/1"));
    EXPECT_TRUE(Row(kViewerId)->roleWord & 0x8);
    // The viewer's own record is kept apart from the list's rows, so the new rank has to reach
    // both.
    EXPECT_TRUE(g_GlobalData.OwnRoomUser.roleWord & 0x8);

    // The viewer's own invisibility as the server confirms it.
    CWndRoomHeader* header = room->GetRoomHeader();
    ASSERT_NE(header, nullptr);
    Notice(24, InvisibleResult(kViewerId, true).data(), 12);
    ASSERT_TRUE(Row(kViewerId));
    EXPECT_TRUE(Row(kViewerId)->roleWord & 0x80);
    EXPECT_EQ(header->GetOnlineState(), CWndRoomHeader::kInvisible);
    Notice(24, InvisibleResult(kViewerId, false).data(), 12);
    EXPECT_FALSE(Row(kViewerId)->roleWord & 0x80);
    EXPECT_EQ(header->GetOnlineState(), CWndRoomHeader::kOnline);
}

// A rank notice changes the host level only; a siege result shows what the
// table holds of both players.
TEST_F(RoomUserBarTest, RankAndSiegeRefreshRowsFromTheTable)
{
    EnterWithMembers();
    // The record carries a different name on purpose: the level in bits 24 to 28 must become 3,
    // while the row keeps the name 小明.
    RoomUserRecord ranked = Member(kMemberId, u"别名", 0x03000000);
    Notice(38, &ranked, sizeof ranked);
    ASSERT_TRUE(Row(kMemberId));
    EXPECT_EQ(Row(kMemberId)->roleWord & 0x1F000000, 0x03000000u);
    EXPECT_EQ(std::u16string(Row(kMemberId)->name), u"小明") << "only the host level is taken";

    for (LONG id : {kMemberId + 1, kMemberId + 2}) {
        RoomUserRecord changed = Member(id, u"攻城", 0x100);
        int isNew = 0;
        // Changes the table behind the list without a notice, so the rows can show the new name
        // only once the siege result makes them read the table again.
        room->GetConnection().MergeUser(&changed, &isNew, 0, 0); // the table only
    }
    ChatMsgRecord siege = MakeChatMsgRecord(6, 0, u"");
    // The siege result travels inside the text field of a chat record: the kind in its first two
    // bytes and the two players' ids at offsets 8 and 12.
    BYTE* data = reinterpret_cast<BYTE*>(siege.text);
    const WORD kind = 260;
    const LONG players[2] = {kMemberId + 1, kMemberId + 2};
    std::memcpy(data, &kind, 2);
    std::memcpy(data + 8, players, sizeof players);
    Notice(2, &siege, sizeof siege);
    for (LONG id : players) {
        ASSERT_TRUE(Row(id));
        EXPECT_EQ(std::u16string(Row(id)->name), u"攻城") << id;
    }
}

// The rows' badges follow the main window's event tables.
TEST_F(RoomUserBarTest, EventBadgesFollowTheMainWindowsTables)
{
    EnterWithMembers();
    RoomUserRecord badged = Member(kMemberId + 5, u"徽章"), evented = Member(kMemberId + 6, u"活动");
    badged.eventWordB = 0x4; // badge 1, whose entry shows no logo
    evented.eventWordA = 0x1;
    AddMember(badged);
    AddMember(evented);
    CUserListView* list = Bar().List(UserTab::Users);
    EXPECT_NE(list->CodesOf(badged).rank, 201);
    // Unlike the badge above, this event has a picture in the host's tables, and its rank code is
    // expected in the range from 300 up.
    EXPECT_GE(list->CodesOf(evented).rank, 300);
}

TEST_F(RoomUserBarTest, GuestsCountInTheRvPartnersRoomsOnly)
{
    g_GlobalData.PartnerSiteCount = 2;
    g_GlobalData.PartnerSites[1].id = 7;
    struct Case {
        LONG partner;
        const char16_t* caption;
    };
    // Partner 7 is in the table, so the 5 guests are added to the 4 members and the tab shows 9.
    // Partner 3 is not in it and the tab stays at 4.
    for (const Case& c : {Case{7, u"用户/9"}, Case{3, u"用户/4"}}) {
        // The old window goes before the new one opens, so that neither the members nor the guest
        // count of the first case reach the second.
        room.reset();
        Open();
        EnterWithMembers(c.partner);
        room->SendMessage(WM_ROOM_NOTIFY_794, 0, 5);
        EXPECT_EQ(Bar().TabCaption(UserTab::Users), CString(c.caption)) << c.partner;
    }
    // The partner table is global, so it is emptied again for the tests that follow.
    g_GlobalData.PartnerSiteCount = 0;
    g_GlobalData.PartnerSites[1].id = 0;
}

TEST_F(RoomUserBarTest, TheHeadersSwitchAsksTheServer)
{
    g_GlobalData.CurrentUser.roleWord = 0x400000; // a VIP 7 may hide
    EnterWithMembers();
    CWndRoomHeader* header = room->GetRoomHeader();
    ASSERT_NE(header, nullptr);
    room->ShowWindow(SW_SHOW); // the header is laid out once shown
    uitest::Pump();
    CRect client;
    header->GetClientRect(&client);
    // The switch is found by its distance from the right edge, so the point follows the header's
    // width but has to change if its layout does.
    const CPoint status(client.right - 207, 32);
    uitest::Click(header, status);
    ASSERT_FALSE(quillet->requests.empty());
    EXPECT_EQ(quillet->requests.back(), "invisible 10001 20000001 1");
    // The second click can ask for 0 only because this notice has told the header that the viewer
    // is hidden; the first click was just a request.
    Notice(24, InvisibleResult(kViewerId, true).data(), 12);
    uitest::Click(header, status);
    EXPECT_EQ(quillet->requests.back(), "invisible 10001 20000001 0");
}

// The cue sits in the empty box while it has no focus; a search limits the
// gift to everyone to the rows it leaves.
TEST_F(RoomUserBarTest, TheSearchBoxCueAndTheGiftToEveryone)
{
    EnterWithMembers();
    CZWEdit& box = ChildWindow<CZWEdit>(Bar(), CWndUserBar::kSearchBox);
    // Focus notifications are sent by hand, so the test does not depend on which window really has
    // the focus.
    const auto notify = [&](WORD code) {
        Bar().SendMessage(WM_COMMAND, MAKEWPARAM(CWndUserBar::kSearchBox, code),
                          reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
    };
    const auto text = [&] {
        CString t;
        box.GetWindowText(t);
        return t;
    };
    notify(EN_KILLFOCUS);
    EXPECT_EQ(text(), CString(u"查找用户"));
    notify(EN_SETFOCUS);
    EXPECT_EQ(text(), CString(u""));
    box.SetWindowText(u"小");
    notify(EN_KILLFOCUS);
    EXPECT_EQ(text(), CString(u"小")) << "a typed text stays";

    LONG ids[8] = {};
    // Of the four members three are listed, as the viewer himself is left out. The text 小 is
    // already in the box but limits nothing until ApplySearch runs.
    EXPECT_EQ(room->Users().GetUserList(ids, 8), 3);
    Bar().ApplySearch();
    const int found = room->Users().GetUserList(ids, 8);
    ASSERT_EQ(found, 2);
    // 小明 and 小红 contain the typed 小 and stay, while 大伟 drops out.
    EXPECT_EQ(std::vector<LONG>(ids, ids + found), (std::vector<LONG>{kMemberId, kMemberId + 1}));
}

TEST_F(RoomUserBarTest, ASkinChangeRetintsTheLists)
{
    EnterWithMembers();
    CUserListView* list = Bar().List(UserTab::Users);
    g_SkinManager.SetThemeColor(RGB(40, 160, 60));
    // The expected colour comes from the same manager the list uses, so the test holds whatever
    // the tinting formula is.
    const COLORREF tinted = g_SkinManager.TintColor(0xFDEFE0);
    // Setting the theme alone must leave the list as it was; otherwise the check after
    // OnSkinChanged would prove nothing.
    ASSERT_NE(list->OddRowColor(), tinted);
    room->OnSkinChanged();
    EXPECT_EQ(list->OddRowColor(), tinted);
    // The theme is shared by all windows of the process, so it is set back for the next test.
    g_SkinManager.SetDefaultTheme();
}

} // namespace
