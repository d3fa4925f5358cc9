/*
 * Tests the two-pane chat view with its input box, tool bar, splitter and mic button. The view
 * runs on fake web views and a recording host, so what it sends, asks for or shows can be read
 * back from the host's lists and the pages' bodies. Input goes in as the window messages that the
 * child controls would send. The viewer's rank, id and reply settings sit in global data that the
 * view consults when a command arrives, so tests change them between commands without building a
 * new view. Popup menus are caught by a replaceable runner, which records their items and chooses
 * nothing.
 */
#include "chat_view.h"

#include "chat_records.h"

#include "fake_web_view.h"
#include "recording_host.h"
#include "global_data.h"
#include "paths.h"
#include "skin_manager.h"
#include "ui_testing.h"
#include "chat_view_parts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr LONG kViewer = 20000001;

// Counts the view's own paints.
class PaintCountingView : public CChatView {
public:
    void PaintFrame() override
    {
        // Counts and then paints as usual, so a test can tell whether an action caused a repaint
        // without changing the view's behaviour.
        ++paints;
        CChatView::PaintFrame();
    }
    int paints = 0;
};

class ChatViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        // The global data outlives a single test, so it is reset before the viewer is filled in.
        g_GlobalData.CurrentUser = {};
        g_GlobalData.CurrentUser.userId = kViewer;
        g_GlobalData.OwnRoomUser = Member(kViewer, u"测试员", 0x200000); // owns the room
        host.users = {Member(kViewer, u"测试员", 0x200000), Member(30000001, u"小明")};
        // Plays the room's part: a record the view hands over comes straight back to it, which is
        // how own lines get into a pane.
        host.echo = [this](const void* record) { view.OnChatMessageIfOpen(record); };
        ASSERT_TRUE(view.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600), &host, 1237));
        // Both pages are reported as loaded before the pump, so that the lines of the tests can
        // reach their bodies.
        for (CHtmlDisplayWnd* pane : {&PublicPaneOf(view), &PrivatePaneOf(view)})
            static_cast<FakeWebView*>(pane->GetView())->FinishLoad();
        // Follows the creation of the window and its panes.
        view.SetOwnUser(1, u"测试员", kViewer);
        uitest::Pump();
    }
    void TearDown() override { SetAppPathOverride(u""); }
    std::u16string Body(CHtmlDisplayWnd& pane)
    {
        // Pumps first, because lines reach the page through the message loop.
        uitest::Pump();
        return static_cast<FakeWebView*>(pane.GetView())->body;
    }

    FakeWebEngine engine;
    RecordingHost host;
    PaintCountingView view;
};

} // namespace

// Sends once with the input box's Enter notification and once with the send button's command. The
// first goes to target 0, everyone, and the second to the member picked in the tool bar.
TEST_F(ChatViewTest, EnterSendsTheInputAndEchoesIt)
{
    InputBoxOf(view).SetWindowText(u"大家好");
    NMHDR header{InputBoxOf(view).GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
    view.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&header));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.targets[0], 0u);
    EXPECT_NE(Body(PrivatePaneOf(view)).find(u"大家好"), std::u16string::npos) << "own lines echo below";
    CString left;
    InputBoxOf(view).GetWindowText(left);
    // Emptied after a line that went out, so the same text is not sent twice.
    EXPECT_TRUE(left.IsEmpty());

    // A whisper to a member goes to him and shows in the private pane.
    view.ToolBar().SetTarget(u"小明", 30000001);
    view.ToolBar().SetWhisper(true);
    InputBoxOf(view).SetWindowText(u"悄悄的");
    view.SendMessage(WM_COMMAND, IDC_CHAT_SEND, 0);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.targets[1], 30000001u);
    EXPECT_NE(Body(PrivatePaneOf(view)).find(u"悄悄的"), std::u16string::npos);
}

// Puts one line into each pane and looks at the limit passed with the append steps, since emptying
// is done by the page and not by the view.
TEST_F(ChatViewTest, BothPanesEmptyThemselvesPastFiveThousandPixels)
{
    view.AddPrivatePaneNotice(u"提示", RGB(255, 0, 0), 0, -1);
    // Zeroed as a whole, so the text copied below without its terminator is still followed by a
    // zero.
    QueuedChatRecord line{};
    line.senderId = 30000001;
    line.kind = 257;
    const std::u16string said = u"小明 说： 大家好";
    std::memcpy(line.payload, said.data(), said.size() * 2);
    // The length covers the 100-byte header and two bytes a unit: "小明 说： 大家好" has 9 units, which
    // gives 118.
    line.length = static_cast<WORD>(100 + said.size() * 2);
    view.OnChatMessageIfOpen(&line);
    ASSERT_NE(Body(PublicPaneOf(view)).find(u"大家好"), std::u16string::npos);
    for (CHtmlDisplayWnd* pane : {&PublicPaneOf(view), &PrivatePaneOf(view)}) {
        std::vector<int> limits;
        for (const auto& batch : static_cast<FakeWebView*>(pane->GetView())->batches)
            for (const web::PaneStep& step : batch)
                if (step.kind == web::PaneStep::Kind::Append)
                    limits.push_back(step.limit);
        // Without this, a pane that got no line would pass the loop below unchecked.
        ASSERT_FALSE(limits.empty()) << pane->GetDlgCtrlID();
        for (int limit : limits)
            EXPECT_EQ(limit, 5000) << pane->GetDlgCtrlID();
    }
}

// VK_ESCAPE is 27, and wParam means something else in other messages. The command and the mouse
// message both carry 27 there and must pass, so the message has to be checked before the value.
TEST_F(ChatViewTest, EscapeIsSwallowedOnlyAsAKey)
{
    MSG key{InputBoxOf(view).GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    MSG command{view.GetSafeHwnd(), WM_COMMAND, 27, 0};
    EXPECT_FALSE(view.PreTranslateMessage(&command));
    MSG mouse{view.GetSafeHwnd(), WM_LBUTTONDOWN, 27, 0};
    EXPECT_FALSE(view.PreTranslateMessage(&mouse));
}

// Drags the splitter by nothing, far down and far up, and then hides the private pane. The pane
// keeps at least 120 pixels, and so does the public pane above it, with 83 more kept for the input
// area.
TEST_F(ChatViewTest, SplitterDragsAreClampedAndAStillDragChangesNothing)
{
    const auto privateHeight = [&] {
        CRect pane;
        PrivatePaneOf(view).GetWindowRect(&pane);
        return pane.Height();
    };
    CRect before;
    PrivatePaneOf(view).GetWindowRect(&before);
    uitest::Pump();
    // Reset after a pump, so paints still pending from the creation of the view are not counted.
    view.paints = 0;
    SplitterNotify drag{0, IDC_CHAT_SPLITTER, SPLITTER_MOVED_CODE, 0};
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    uitest::Pump();
    EXPECT_EQ(privateHeight(), 200);
    CRect still;
    PrivatePaneOf(view).GetWindowRect(&still);
    EXPECT_EQ(still, before);
    EXPECT_EQ(view.paints, 0) << "a drag that changes nothing repaints nothing";
    // Moving down shrinks the lower pane: 200 - 1000 would be negative, so it stops at the minimum
    // of 120.
    drag.distance = 1000; // far down
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    uitest::Pump();
    EXPECT_EQ(privateHeight(), 120);
    EXPECT_GT(view.paints, 0) << "a drag that moves the panes repaints the view";
    drag.distance = -1000; // far up: the area (598) less the minimum and the input area
    view.SendMessage(WM_SPLITTER_MOVED, IDC_CHAT_SPLITTER, reinterpret_cast<LPARAM>(&drag));
    // Comes to 395, what remains of 598 after 120 for the public pane and 83 for the input.
    EXPECT_EQ(privateHeight(), 598 - 120 - 83);

    view.TogglePrivatePane(1);
    EXPECT_FALSE(PrivatePaneOf(view).IsWindowVisible());
    CRect top;
    PublicPaneOf(view).GetWindowRect(&top);
    // With the private pane hidden its share goes to the public one: 598 - 83 = 515.
    EXPECT_EQ(top.Height(), 598 - 83);
    view.AddPrivatePaneNotice(u"提示", RGB(255, 0, 0), 0, -1);
    EXPECT_TRUE(PrivatePaneOf(view).IsWindowVisible()) << "a line for the hidden pane opens it";
}

// The queue command asks for seat 1 with operation 2 and presses the button in at once, before the
// room has answered. With the button in that state, the next mic command leaves with operation 3
// instead of opening a menu.
TEST_F(ChatViewTest, MicButtonAsksForASeatAndLeavesIt)
{
    view.SendMessage(WM_COMMAND, kCmdMicQueue, 0);
    ASSERT_EQ(host.mic.size(), 1u);
    EXPECT_EQ(host.mic[0].operation, 2);
    EXPECT_EQ(host.mic[0].seat, 1);
    EXPECT_TRUE(MicButtonOf(view).GetToggle());
    // Stands in for the room's answer, the viewer now being on the seat he asked for.
    host.seats[1] = kViewer;
    view.SendMessage(WM_COMMAND, kCmdMicMenu, 0); // pending: leaving
    ASSERT_EQ(host.mic.size(), 2u);
    EXPECT_EQ(host.mic[1].operation, 3);
    EXPECT_FALSE(MicButtonOf(view).GetToggle());
}

TEST_F(ChatViewTest, HornAndAboutMeFilter)
{
    view.SendMessage(WM_COMMAND, ID_CHAT_HORN, 0);
    EXPECT_EQ(host.hornDialogs, 1);
    // Taking the rank away is enough to change the outcome: the dialog count stays at 1 and the
    // refusal goes to the private pane.
    g_GlobalData.OwnRoomUser.roleWord = 0;
    view.SendMessage(WM_COMMAND, ID_CHAT_HORN, 0);
    EXPECT_EQ(host.hornDialogs, 1);
    EXPECT_NE(Body(PrivatePaneOf(view)).find(u"暂时只有管理员"), std::u16string::npos);

    view.SendMessage(WM_CHAT_FILTER_CHANGED, 0, 1);
    // The view's flag concerns lines still to come; the ChangeState call below switches the page
    // that is already showing.
    EXPECT_EQ(view.OthersVisible(), 0);
    uitest::Pump();
    const auto& calls = static_cast<FakeWebView*>(PrivatePaneOf(view).GetView())->functionCalls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), u"ChangeState(1)");
}

namespace {

// These are single bits of the role word, and the cases below combine them with |.
constexpr DWORD kVip1 = 0x2, kRoomManager = 0x8, kSeller = 0x20, kInvisible = 0x80, kVip6 = 0x1000;
constexpr DWORD kRoomOwner = 0x200000;
constexpr LONG kGuestId = 1000000001;

struct ShownItem {
    UINT id;
    bool enabled;
    bool checked;
};

// What a popup menu opened by the command showed, its update rules run;
// nothing is chosen. `shown` tells whether a menu opened at all.
std::vector<ShownItem> ShownMenu(CWnd& owner, UINT command, bool& shown)
{
    // The runner below refers to locals of this function, so it has to be taken out on every way
    // of leaving it.
    struct Restore {
        ~Restore() { SetPopupMenuRunner(nullptr); }
    } restore;
    std::vector<ShownItem> items;
    shown = false;
    // Called in place of the real menu, which would otherwise wait for a user's choice and hang
    // the test.
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        shown = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Looked up by position, since separators have no command id of their own. They are
            // recorded with id 0, which is where the zeros in the expected lists come from.
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back({GetMenuItemID(menu, i), (state & MF_GRAYED) == 0, (state & MF_CHECKED) != 0});
        }
        // 0 is the answer of a menu closed without a choice, so no command follows.
        return 0;
    });
    // Returns after the command has been handled, so the items are complete by then.
    owner.SendMessage(WM_COMMAND, command, 0);
    return items;
}

std::vector<UINT> Ids(const std::vector<ShownItem>& items)
{
    std::vector<UINT> ids;
    for (const ShownItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// The result points into the given vector and is valid as long as that is; null means the menu had
// no such item.
const ShownItem* Item(const std::vector<ShownItem>& items, UINT id)
{
    for (const ShownItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

// The kind word of each record the view handed to the room.
std::vector<int> SentKinds(const RecordingHost& host)
{
    std::vector<int> kinds;
    // The kind is the record's first word with the low byte first: bytes 0x0A and 0x01 give 266. A
    // record too short to hold it yields -1, which matches no expected kind.
    for (const std::vector<BYTE>& record : host.sent)
        kinds.push_back(record.size() >= 2 ? record[0] | record[1] << 8 : -1);
    return kinds;
}

} // namespace

// Opens the mic menu for different ranks, seats and list sizes and compares which items can be
// chosen. Some viewers get no menu at all, and for two of them the reason must be shown.
TEST_F(ChatViewTest, MicMenuByRankSeatsAndPrivateMicLists)
{
    struct Case {
        const char* what;
        LONG id;
        DWORD role;
        int seat2Kind;   // the viewer on seat 2 in a room of that kind; 0: on no seat
        size_t listSize; // both private-mic lists
        bool menu;
        bool publicSeat, vip, consent; // enables of 2319, 2320, 2321
    };
    // The manager rows separate the rights: the manager bit alone enables the public seat, and the
    // two private-mic items also need VIP. Lists of 5 entries close those two even to the owner.
    // On seat 2, a room of kind 4 still opens the menu with just the queue item enabled, and kind
    // 1 opens none.
    const Case cases[] = {
        {"owner", kViewer, kRoomOwner, 0, 0, true, true, true, true},
        {"owner, full private-mic lists", kViewer, kRoomOwner, 0, 5, true, true, false, false},
        {"manager without VIP", kViewer, kRoomManager, 0, 0, true, true, false, false},
        {"manager with VIP 1", kViewer, kRoomManager | kVip1, 0, 0, true, true, true, true},
        {"plain user", kViewer, 0, 0, 0, true, false, false, false},
        {"on seat 2 of a one-seat room", kViewer, kRoomOwner, 4, 0, true, false, false, false},
        {"on seat 2 of a three-seat room", kViewer, kRoomOwner, 1, 0, false, false, false, false},
        {"invisible VIP 6", kViewer, kVip6 | kInvisible, 0, 0, false, false, false, false},
        {"guest", kGuestId, 0, 0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        g_GlobalData.CurrentUser.userId = c.id;
        // Being seated is told twice, by this flag of the user and by the host's seat table, so
        // the two are set together.
        g_GlobalData.CurrentUser.secondFlags = c.seat2Kind ? 0x2 : 0;
        g_GlobalData.OwnRoomUser.roleWord = c.role;
        host.seats[2] = c.seat2Kind ? c.id : 0;
        host.roomKind = c.seat2Kind ? c.seat2Kind : 1;
        host.vipList = host.consentList = c.listSize;
        // Cleared in each round, so after the loop it holds what the last case, the guest, was
        // told.
        host.systemLines.clear();
        // Puts the button back to the same state for each case, because an earlier command may
        // have changed what the next one does.
        view.SetMicButtonState(3);

        bool shown = false;
        const std::vector<ShownItem> items = ShownMenu(view, kCmdMicMenu, shown);
        ASSERT_EQ(shown, c.menu) << c.what;
        EXPECT_TRUE(host.mic.empty()) << c.what << ": opening the menu asks for nothing";
        if (c.menu) {
            // The items are the same for all who get a menu; rank shows in the enabled state
            // alone, which is why the checks below may index them.
            ASSERT_EQ(Ids(items), (std::vector<UINT>{kCmdMicQueue, kCmdPublicSeat, kCmdPrivateMicVip, kCmdPrivateMicConsent}))
                << c.what;
            EXPECT_TRUE(items[0].enabled) << c.what;
            EXPECT_EQ(items[1].enabled, c.publicSeat) << c.what;
            EXPECT_EQ(items[2].enabled, c.vip) << c.what;
            EXPECT_EQ(items[3].enabled, c.consent) << c.what;
        }
    }
    // The last two: the refusal below, the registration prompt for the guest.
    EXPECT_NE(Body(PrivatePaneOf(view)).find(u"对不起隐形人不允许排麦！"), std::u16string::npos);
    ASSERT_EQ(host.systemLines.size(), 1u);
    EXPECT_EQ(host.systemLines[0].first, CString(u"该功能只对注册用户开放，请登录或注册"));
    EXPECT_EQ(host.systemLines[0].second, 10);

    // Seated in a three-seat room the command only sets the button.
    g_GlobalData.CurrentUser.userId = kViewer;
    g_GlobalData.OwnRoomUser.roleWord = kRoomOwner;
    host.seats[2] = kViewer;
    host.roomKind = 1;
    view.SetMicButtonState(3);
    bool shown = false;
    ShownMenu(view, kCmdMicMenu, shown);
    EXPECT_TRUE(MicButtonOf(view).GetToggle());
}

// Presets are listed from id 11504 on, so the two here become 11504 and 11505. The status counts
// from 1 with 0 for no reply: status 2 is the second preset, 11505, and that one must carry the
// mark.
TEST_F(ChatViewTest, SendModeMenuShowsTheRanksItemsAndTheReplyInForce)
{
    g_GlobalData.PresetAutoAnswers = {u"稍等", u"一二三四五六七八九十十"};
    g_GlobalData.AutoAnswerText.Empty();
    struct Case {
        const char* what;
        DWORD role;
        int replyInForce;
        std::vector<UINT> ids;
        UINT checked; // besides the send mode's
    };
    // The notice item and the reply items depend on different rights: the seller and the invisible
    // VIP 6 get replies without notices, the owner gets both, and the plain user is left with the
    // chat mode.
    const Case cases[] = {
        {"plain user", 0, 0, {kCmdChatMode}, 0},
        {"seller: replies without notices", kSeller, 0, {kCmdChatMode, 0, 11502, 11503, 0, 11504, 11505}, 0},
        {"owner with the second reply in force", kRoomOwner, 2,
         {kCmdChatMode, kCmdNoticeMode, 0, 11502, 11503, 0, 11504, 11505}, 11505},
        {"invisible VIP 6: no notices", kVip6 | kInvisible, 0, {kCmdChatMode, 0, 11502, 11503, 0, 11504, 11505}, 0},
    };
    for (const Case& c : cases) {
        g_GlobalData.OwnRoomUser.roleWord = c.role;
        g_GlobalData.AutoAnswerStatus = c.replyInForce;
        bool shown = false;
        const std::vector<ShownItem> items = ShownMenu(view, kCmdSendModeMenu, shown);
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(Ids(items), c.ids) << c.what;
        EXPECT_TRUE(items[0].checked) << c.what << ": chat mode";
        // A plain user's menu has no such item, so it is looked up and not assumed. It can be
        // chosen only while a reply is in force.
        if (const ShownItem* off = Item(items, kCmdAutoReplyOff))
            EXPECT_EQ(off->enabled, c.replyInForce != 0) << c.what;
        for (const ShownItem& item : items)
            if (item.id >= 11504)
                EXPECT_EQ(item.checked, item.id == c.checked) << c.what << " " << item.id;
    }

    // In notice mode the notice item carries the mark.
    g_GlobalData.OwnRoomUser.roleWord = kRoomOwner;
    g_GlobalData.AutoAnswerStatus = 0;
    // Goes through the command and not the menu, whose runner chooses nothing.
    view.SendMessage(WM_COMMAND, kCmdNoticeMode, 0);
    bool shown = false;
    const std::vector<ShownItem> items = ShownMenu(view, kCmdSendModeMenu, shown);
    ASSERT_GE(items.size(), 2u);
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[1].checked);
    // The presets are global and SetUp() does not reset them, so they are removed here for the
    // tests that follow.
    g_GlobalData.PresetAutoAnswers.clear();
}

// Alt+Enter switches the mode first and then sends the line in the new one. Without the right to
// notices it sends plain chat, and an invisible viewer falls back to chat even with a plain Enter.
TEST_F(ChatViewTest, EnterKeepsTheModeAltEnterSwitchesItAndInvisibleViewersAlwaysChat)
{
    constexpr int kSay = 257, kNotice = 266;
    struct Step {
        const char* what;
        DWORD role;
        bool altEnter;
        int kind;
        bool noticeAfter;
    };
    // The steps run on one view and build on each other, since the mode carries over. The owner's
    // second switch to notices is there so that the invisible viewer's Enter has a mode to leave.
    const Step steps[] = {
        {"Enter", kRoomOwner, false, kSay, false},
        {"Alt+Enter turns notices on", kRoomOwner, true, kNotice, true},
        {"Enter stays in notice mode", kRoomOwner, false, kNotice, true},
        {"Alt+Enter turns them off", kRoomOwner, true, kSay, false},
        {"Alt+Enter without the right", 0, true, kSay, false},
        {"Alt+Enter of an owner again", kRoomOwner, true, kNotice, true},
        {"Enter of an invisible VIP 6 goes back to chat", kVip6 | kInvisible, false, kSay, false},
        {"Alt+Enter of an invisible VIP 6", kVip6 | kInvisible, true, kSay, false},
    };
    for (const Step& s : steps) {
        g_GlobalData.OwnRoomUser.roleWord = s.role;
        // Emptied before each step, so the comparison below also proves that exactly one record
        // went out.
        host.sent.clear();
        // Plain users wait a tick of the speaking clock between lines.
        ASSERT_TRUE(uitest::PumpUntil([&] { return view.GetSpeakingClock() > 0; })) << s.what;
        // Filled in again for each step, because a line that was sent empties the box.
        InputBoxOf(view).SetWindowText(u"大家好");
        if (s.altEnter) {
            view.SendMessage(WM_CHAT_ALT_ENTER, 0, 0);
        } else {
            NMHDR header{InputBoxOf(view).GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
            view.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&header));
        }
        EXPECT_EQ(SentKinds(host), std::vector<int>{s.kind}) << s.what;
        EXPECT_EQ(view.IsNoticeMode() != 0, s.noticeAfter) << s.what;
        EXPECT_EQ(view.SendButton().GetToggle() != 0, s.noticeAfter) << s.what << ": the send button shows the mode";
    }
}

TEST_F(ChatViewTest, InputLimitFollowsTheViewerWhenTheFontChanges)
{
    struct Case {
        LONG id;
        DWORD role;
        long limit;
    };
    // The guest row carries a VIP bit and still gets 10, so the id outweighs the role. VIP 1 and
    // the manager raise the limit to 150, and the seller stays at the plain user's 20.
    const Case cases[] = {
        {kGuestId, kVip1, 10}, {kViewer, 0, 20}, {kViewer, kVip1, 150}, {kViewer, kRoomManager, 150}, {kViewer, kSeller, 20},
    };
    for (const Case& c : cases) {
        g_GlobalData.CurrentUser.userId = c.id;
        g_GlobalData.OwnRoomUser.roleWord = c.role;
        // Sets a limit that no case expects, so a format change that fails to set it again cannot
        // pass on the value left by the case before.
        InputBoxOf(view).LimitText(1);
        view.SendMessage(WM_CHAT_FORMAT_CHANGED, 0, 0);
        EXPECT_EQ(InputBoxOf(view).GetLimitText(), c.limit) << c.id << " " << c.role;
    }
}

// Two things can hide the button, a mouse move outside the hover area and the timer, and they are
// tested apart. The hover area is the private pane less 5 pixels on each side.
TEST_F(ChatViewTest, HoverShowsTheAboutMeButtonAndItsTimerHidesItOnceTheCursorLeft)
{
    const CRect hover(view.HoverRect());
    ASSERT_FALSE(hover.IsRectEmpty());
    CRect pane;
    PrivatePaneOf(view).GetWindowRect(&pane);
    pane.DeflateRect(5, 5);
    EXPECT_EQ(hover, pane);
    EXPECT_FALSE(view.AboutMe().IsWindowVisible());

    // The outside point lies 40 pixels above the hover area and so 35 above the pane itself, clear
    // of the 5-pixel margin.
    const POINT inside{hover.left + 20, hover.top + 20}, outside{hover.left + 20, hover.top - 40};
    // Moves the real cursor along with the message, because the timer goes by the cursor and the
    // message filter is given the point.
    auto moveTo = [&](POINT at) {
        ::SetCursorPos(at.x, at.y);
        MSG move{PrivatePaneOf(view).GetSafeHwnd(), WM_MOUSEMOVE, 0, 0};
        move.pt = at;
        EXPECT_FALSE(view.PreTranslateMessage(&move)) << "the move goes on";
    };
    moveTo(inside);
    EXPECT_TRUE(view.AboutMe().IsWindowVisible());
    EXPECT_TRUE(view.IsHoverTimerRunning());
    // Two periods give the timer time to fire with the cursor still inside, and that must not hide
    // the button.
    uitest::PumpFor(2 * CChatView::kHoverPeriod);
    EXPECT_TRUE(view.AboutMe().IsWindowVisible()) << "still inside";

    // Once the cursor has left, the timer hides the button and stops.
    ::SetCursorPos(outside.x, outside.y);
    // No move message was sent this time, so it is the timer that has to notice. It must also stop
    // itself and not run on with nothing to hide.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !view.AboutMe().IsWindowVisible() && !view.IsHoverTimerRunning(); }));

    moveTo(inside);
    EXPECT_TRUE(view.IsHoverTimerRunning()) << "coming back starts it again";
    moveTo(outside);
    EXPECT_FALSE(view.AboutMe().IsWindowVisible()) << "a move outside hides it at once";

    // Over a hidden private pane nothing shows.
    view.TogglePrivatePane(1);
    moveTo(inside);
    EXPECT_FALSE(view.AboutMe().IsWindowVisible());
}
