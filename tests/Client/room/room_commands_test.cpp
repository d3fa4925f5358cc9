// The room window's direct messages from its connection, the user menu it
// builds from the menu model, the room settings menu and their commands.
#include "room_fixture.h"

#include "chat_rich_edit.h"
#include "clipboard.h"
#include "cwinapp.h"
#include "dialog_kick_box.h"
#include "dialog_pri_mgr.h"
#include "dialog_set_greetings.h"
#include "dialog_set_pwd.h"
#include "message_box.h"
#include "room_message_box.h"
#include "room_password_form.h"
#include "stage_bar.h"
#include "kick_box_rules.h"
#include "next_modal.h"
#include "room_host.h"
#include "room_menus.h"
#include "room_window_messages.h"
#include "user_menu_ids.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using Strings = std::vector<std::string>;

// The main window as the room window reaches it, writing down what it asks.
class RecordingHost : public IRoomHost {
public:
    // Stands in for the main window; MainWindow() hands out its address, so it lives as long as
    // the host.
    uitest::RecordingWnd main;
    // The address GetLinkServerIp answers. Zero means the link knows no other server, and the room
    // then goes on to ask through QueryRoomServer.
    DWORD otherServer = 0;
    // One text per call, in call order. Tests compare the whole list, so the wording built below
    // is part of what they check.
    Strings calls;

    CWnd* MainWindow() override { return &main; }
    DWORD GetLinkServerIp(LONG roomId, DWORD) override
    {
        calls.push_back("link server " + std::to_string(roomId));
        return otherServer;
    }
    bool QueryRoomServer(LONG roomId, DWORD) override
    {
        calls.push_back("query server " + std::to_string(roomId));
        return true;
    }
    void MoveToRoom(LONG roomId, DWORD, LONG port, LONG, LONG) override
    {
        calls.push_back("move to " + std::to_string(roomId) + ":" + std::to_string(port));
    }
    void RequestRoomText(LONG roomId) override { calls.push_back("ask hall " + std::to_string(roomId)); }
    void ShowLoginDialog() override { calls.push_back("login dialog"); }
    // Writes the call down and then runs whileManagersOpen before returning. The room is still
    // inside its own command at that moment, just as it would be while a real modal dialog is
    // open.
    void RunManagerDialog(CWnd* room, LONG roomId, LONG userId, const CString& title) override
    {
        calls.push_back("managers " + std::to_string(roomId) + " " + std::to_string(userId) + " " +
                        WideToUtf8(title.str()) + Over(room));
        if (whileManagersOpen)
            whileManagersOpen();
    }
    void RunBlackListDialog(CWnd* room, LONG roomId, LONG userId) override
    {
        calls.push_back("black list " + std::to_string(roomId) + " " + std::to_string(userId) + Over(room));
    }
    void RunRoomNameDialog(CWnd* room, LONG roomId, const CString& title) override
    {
        calls.push_back("room name " + std::to_string(roomId) + " " + WideToUtf8(title.str()) + Over(room));
    }
    void InviteToCardGame() override { calls.push_back("card game"); }
    CWnd* roomWindow = nullptr;
    std::function<void()> whileManagersOpen; // runs inside the managers' dialog

private:
    // Adds nothing when the dialog was given the room window as its owner. Any other window leaves
    // a visible mark in the recorded text, so the plain expected strings also check the owner.
    std::string Over(CWnd* room) const { return room == roomWindow ? "" : " (not over the room)"; }
};

// One item of a shown menu: its text, greyed or checked marks.
std::string ItemText(HMENU menu, int position)
{
    // A separator has the id 0, so it is told apart here and never reaches the text and state
    // queries.
    const UINT id = GetMenuItemID(menu, position);
    if (id == 0)
        return "-";
    // Room for 63 characters and the terminator; a longer item text would be cut.
    WCHAR text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    // Read by position like the text, so both belong to the same item even if two items shared an
    // id. A greyed "踢出房间" comes out as "踢出房间 (grey)".
    const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return WideToUtf8(text) + ((state & MF_GRAYED) ? " (grey)" : "") + ((state & MF_CHECKED) ? " (checked)" : "");
}

class RoomCommandTest : public RoomWindowTest {
protected:
    // The order counts. The base installs the library factory that Open needs, the host is
    // registered before the window exists, and roomWindow can be filled only after Open. Enter
    // comes before AddMember, so the member is merged into a room already entered.
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        SetRoomHost(&host);
        Open();
        host.roomWindow = room.get();
        Enter();
        xiaoming = Member(kMemberId, u"小明");
        AddMember(xiaoming);
    }
    // The menu runner and message box hooks hold references into the test, so they are dropped
    // first. The base then destroys the room while the host is still registered, and the host is
    // taken away last.
    void TearDown() override
    {
        SetPopupMenuRunner(nullptr);
        SetRoomMessageBox(nullptr);
        RoomWindowTest::TearDown();
        SetRoomHost(nullptr);
    }
    // The viewer's rank is held in two places, OwnRoomUser and the viewer's record in the room's
    // user list. Both get 0x200000, so that code reading either one sees an owner. The merged
    // record also carries the name "tester".
    void BeOwner()
    {
        g_GlobalData.OwnRoomUser.roleWord = 0x200000;
        AddMember(Member(kViewerId, u"tester", 0x200000));
    }
    // Opens the user menu from the user bar's row of the user; the menu shown
    // is read, and the command given chosen.
    Strings RightClick(LONG userId, UINT choose = 0)
    {
        Strings shown;
        // Takes the place of the real popup: it reads the items and returns the chosen id at once.
        // Returning 0 stands for a menu closed without a choice.
        SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
            for (int i = 0; i < GetMenuItemCount(menu); ++i)
                shown.push_back(ItemText(menu, i));
            return choose;
        });
        CUserListView* list = room->GetUserBar()->List(UserTab::Users);
        CRect row;
        // The click goes to a point just inside the user's row, 20 right and 5 down from its
        // corner. Without a row for the user no click is sent and the returned list stays empty.
        if (list->GetItemRect(list->Rows().RowOf(userId), &row, LVIR_BOUNDS))
            list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.left + 20, row.top + 5));
        uitest::Pump(); // the chosen command is posted
        return shown;
    }
    void Answer(bool yes)
    {
        // Only boxes with the MB_YESNO bit are answered and written to questions. Plain notices
        // get IDCANCEL and leave no trace, so an empty questions list means that no yes or no was
        // asked for.
        SetRoomMessageBox([this, yes](const CString& text, UINT flags, CWnd*) {
            if (!(flags & MB_YESNO))
                return IDCANCEL;
            questions.push_back(WideToUtf8(text.str()));
            return yes ? IDYES : IDNO;
        });
    }

    RecordingHost host;
    RoomUserRecord xiaoming{};
    Strings questions;
};

TEST_F(RoomCommandTest, MutedOnlyForTheRefusalCode)
{
    // 4113 is the neighbour of the code that mutes. Sending it first shows that the handler
    // compares the exact value and does not mute on every WM_ROOM_MUTED.
    room->SendMessage(WM_ROOM_MUTED, 4113, 0);
    EXPECT_FALSE(room->IsMuted());
    room->SendMessage(WM_ROOM_MUTED, 4114, 0);
    EXPECT_TRUE(room->IsMuted());
    EXPECT_EQ(Rows().back(), "【系统消息】：您被禁止发言了，请过一段时间再发！");
}

TEST_F(RoomCommandTest, TransfersAndResults)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM value;
        std::string row;
        Strings calls;
    };
    // Each case gives the value sent, the row it must end with and the host calls it must cause.
    // An empty row means that the chat must stay as it was, as when an unlisted room is first
    // asked for at the hall.
    const Case cases[] = {
        {"to room 0", WM_ROOM_TRANSFER_TO, 0, "【系统消息】：转移房间，房间号码错误", {}},
        {"to a room the hall does not list", WM_ROOM_TRANSFER_TO, 10009, "", {"ask hall 10009"}},
        {"transfer done", WM_ROOM_TRANSFER_RESULT, 0, "【系统消息】：转移房间成功", {}},
        {"transfer failed", WM_ROOM_TRANSFER_RESULT, 3, "【系统消息】：转移房间失败", {}},
        {"password changed", WM_ROOM_PASSWORD_RESULT, 0, "【系统消息】：修改房间密码成功", {}},
        {"password refused", WM_ROOM_PASSWORD_RESULT, 1, "【系统消息】：修改房间密码失败", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        // Counted before the message, because for a silent case the last row is still the one from
        // the case before and comparing it would prove nothing.
        const size_t before = Rows().size();
        room->SendMessage(c.message, c.value, 0);
        EXPECT_EQ(host.calls, c.calls);
        if (c.row.empty())
            EXPECT_EQ(Rows().size(), before);
        else
            EXPECT_EQ(Rows().back(), c.row);
    }
    EXPECT_EQ(room->GetConnection().GetRoomId(), kRoomId) << "the room is kept while the hall is asked";

    // With the room in the hall list nothing has to be asked: the move starts at once. The port in
    // the expected "move to 10002:2700" is the tag114 set here.
    HallRoomRecord listed{};
    listed.roomId = 10002;
    listed.status = 0x0300007F;
    listed.tag114 = 2700;
    g_GlobalData.SetRoomList(1, &listed);
    host.calls.clear();
    room->SendMessage(WM_ROOM_TRANSFER_TO, 10002, 0);
    EXPECT_EQ(host.calls, Strings{"move to 10002:2700"});
    // The room list is global and would otherwise still hold room 10002 when the next test runs.
    g_GlobalData.ClearRoomList();
}

// Sent from Quillet's thread, which waits: the change comes after.
TEST_F(RoomCommandTest, AServerChangeEndsOnTheSecondServer)
{
    HallRoomRecord listed{};
    listed.roomId = kRoomId;
    listed.status = 0x0100007F;
    g_GlobalData.SetRoomList(1, &listed);
    ASSERT_EQ(room->Visit().ConnectRoom(0, 55555, 0x0100007F, 0, 0, u"", 0), 1) << "not listed: the hall is asked";
    ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, 0, 0, 0, u"", 0), 1) << "listed";
    // From here the link knows a second server. 0x0200007F is 33554559 in decimal, which is how
    // the expected change server request spells it.
    host.otherServer = 0x0200007F;
    // 4101 comes last on purpose. If 4100 or 4102 were acted on as well, the list checked after
    // pumping would hold more than the one "link server 10001".
    for (WPARAM code : {4100u, 4102u, 4101u})
        room->SendMessage(WM_ROOM_CONNECT_ERROR, code, kRoomId);
    EXPECT_TRUE(host.calls.empty()) << "nothing is done while the sender waits";
    // The work is done from the message loop after SendMessage has returned, so the loop has to
    // run before a call can appear.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !host.calls.empty(); }));
    EXPECT_EQ(host.calls, Strings{"link server 10001"}) << "only 4101 and 4097 are acted on";
    EXPECT_EQ(quillet->requests.back(), "change server 10001 33554559 1600");
    EXPECT_EQ(room->GetConnection().GetServerAddress(), 0x0200007Fu);

    // The code is one that is acted on, but the room id in lParam is 0. The call count stays at 1
    // even after pumping, so nothing was put off for later either.
    room->SendMessage(WM_ROOM_CONNECT_ERROR, 4097, 0);
    uitest::Pump();
    EXPECT_EQ(host.calls.size(), 1u) << "no room id: ignored";
    // From the session's own thread, as it comes.
    const HWND window = room->GetSafeHwnd();
    // Written by the session thread and read by the test thread while it pumps, so it has to be
    // atomic.
    std::atomic<bool> answered{false};
    // A SendMessage from another thread blocks until the window's own thread takes the message.
    // The test thread must therefore pump; joining at once would leave both threads waiting for
    // each other.
    std::thread session([&] {
        ::SendMessageW(window, WM_ROOM_CONNECT_ERROR, 4097, kRoomId);
        answered = true;
    });
    EXPECT_TRUE(uitest::PumpUntil([&] { return answered && host.calls.size() == 2; }));
    session.join();
    // A listed room the link knows no other server of: the hall is asked.
    host.otherServer = 0;
    host.calls.clear();
    // The link is still asked first. Its answer is now 0, so the query to the hall follows as a
    // second call, and the change of server is not asked for here.
    room->SendMessage(WM_ROOM_CONNECT_ERROR, 4101, kRoomId);
    EXPECT_TRUE(uitest::PumpUntil([&] { return host.calls.size() == 2; }));
    EXPECT_EQ(host.calls, (Strings{"link server 10001", "query server 10001"}));
    g_GlobalData.ClearRoomList();
}

// Records the three messages that end a session and swallows them. Returning 0 keeps SC_CLOSE from
// the default handling, which would close the window in the middle of the test.
class MainWindow : public uitest::RecordingWnd {
public:
    std::vector<UINT> ends;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE_ROOM_TO_HALL || message == WM_REINIT_HALL ||
            (message == WM_SYSCOMMAND && wParam == SC_CLOSE)) {
            ends.push_back(message);
            return 0;
        }
        return uitest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(RoomCommandTest, ALoginElsewhereEndsTheSessionBackInTheHall)
{
    CWinApp app;
    MainWindow main;
    app.m_pMainWnd = &main;
    CString text;
    // Runs inside the next kick box. The text is read before OK is clicked, because the control is
    // gone once the box has closed.
    uitest::NextModal<CDialogKickBox> next([&](CDialogKickBox& box) {
        box.GetDlgItem(IDC_KICK_TEXT)->GetWindowText(text);
        uitest::Click(box.GetDlgItem(IDOK), CPoint(10, 8));
    });
    room->SendMessage(WM_ROOM_LOGGED_ELSEWHERE, 0, 0);
    // True without any pumping, so the box ran inside the handling of the message itself.
    EXPECT_TRUE(next.Ran());
    EXPECT_EQ(text, u"该账号在其它地方登陆");
    EXPECT_EQ(room->GetConnection().GetRoomId(), 0) << "the room was left first";
    // These messages arrive only through the loop, and their order is checked: first back to the
    // hall, then the close command, then the hall's new start.
    EXPECT_TRUE(uitest::PumpUntil([&] { return main.ends.size() >= 3; }));
    EXPECT_EQ(main.ends, (std::vector<UINT>{WM_CLOSE_ROOM_TO_HALL, WM_SYSCOMMAND, WM_REINIT_HALL}));
    // Cleared because main is declared after app and so is destroyed before it, which would leave
    // app holding a dead window.
    app.m_pMainWnd = nullptr;
}

TEST_F(RoomCommandTest, TheUserMenuShowsTheModelsItems)
{
    BeOwner();
    const Strings shown = RightClick(kMemberId);
    Strings expected;
    const auto items = BuildUserMenu(room->UserMenu().MakeMenuContext(), xiaoming);
    // Only the number of items matters here; the "?" texts are never compared. The count is
    // asserted before the later loop uses one index for both lists.
    for (const UserMenuItem& item : items)
        expected.push_back(item.id == 0 ? "-" : "?");
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(room->UserMenu().GetMenuTarget().userId, kMemberId);
    // An owner's menu over a plain user.
    EXPECT_EQ(shown, (Strings{"邀请玩斗地主", "-", "发送赠言道具", "文字私聊", "复制ID", "复制昵称", "查看详细信息",
                              "查看IP地址", "-", "添加到黑名单", "踢出客户端", "踢出房间", "禁止发言",
                              "取消禁言 (grey)", "下麦(公、粉、私麦) (grey)", "-", "邀请上一麦", "邀请上二麦",
                              "邀请上三麦", "-",
                              "观看私麦 (grey)", "申请观看 (grey)", "上私麦(仅VIP) (grey)", "上私麦(需同意) (grey)",
                              "邀请观看私麦 (grey)", "私麦管理 (grey)", "-", "添加副房主 (grey)", "取消副房主 (grey)",
                              "添加管理员 (grey)", "取消管理员 (grey)", "添加临时管理员", "取消临时管理员 (grey)"}));
    // Ties the grey marks to the model item by item. A separator is shown as "-" without a mark,
    // so the model has to call it enabled too.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(shown[i].find("(grey)") == std::string::npos, items[i].enabled) << shown[i];
}

TEST_F(RoomCommandTest, CopiesGoToTheClipboardAsUnicode)
{
    BeOwner();
    // RightClick pumps before it returns, so the posted copy command has already filled the
    // clipboard when it is read.
    RightClick(kMemberId, UserMenuId::CopyId);
    EXPECT_EQ(GetClipboardUnicodeText(), u"30000001");
    RightClick(kMemberId, UserMenuId::CopyName);
    EXPECT_EQ(GetClipboardUnicodeText(), u"小明");
}

TEST_F(RoomCommandTest, AKickAsksFirstAndCancelSendsNothing)
{
    BeOwner();
    // The first round answers no: the question is written down, but no command record may follow.
    // The second round answers yes to the same question and the kick goes out.
    Answer(false);
    RightClick(kMemberId, UserMenuId::KickRoom);
    EXPECT_EQ(questions, Strings{"您确定要把小明（30000001）请出房间"});
    EXPECT_TRUE(quillet->commands.empty());
    Answer(true);
    RightClick(kMemberId, UserMenuId::KickRoom);
    ASSERT_EQ(quillet->requests.back(), "kick");
    UserCommandRecord sent;
    // Copied out of the kept bytes instead of cast, which avoids any alignment trouble. Keep
    // stores 140 bytes for a kick, so the record read here must not be larger than that.
    std::memcpy(&sent, quillet->commands.back().data(), sizeof sent);
    EXPECT_EQ(sent.actorId, kViewerId);
    EXPECT_EQ(sent.targetId, kMemberId);
    EXPECT_EQ(sent.roomId, kRoomId);
    EXPECT_EQ(std::u16string(sent.text), u"(30000001) 被管理员(20000001)请出房间！");
}

// A command that arrives without the menu having offered it judges again.
TEST_F(RoomCommandTest, ACommandTheViewerMayNotGiveSendsNothing)
{
    // Every question would be answered yes, so a command that skipped its rank check would go
    // through and show up in the requests.
    Answer(true);
    // Also makes the member the menu's target. The commands below then fail for the viewer's rank
    // and not for want of a user.
    RightClick(kMemberId); // a plain viewer: no kick items
    for (UINT id : {UserMenuId::KickRoom, UserMenuId::KickClient, UserMenuId::Mute, UserMenuId::AddRoomManager,
                    UserMenuId::ViewIp})
        room->SendMessage(WM_COMMAND, id, 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(quillet->requests.empty());
}

// The menu the header (through the main window) and the horn bars open:
// the items the viewer's words offer, greyed while their rules say no.
TEST_F(RoomCommandTest, TheRoomSettingsMenuByRank)
{
    Strings shown;
    UINT chosen = RoomMenuId::Greetings;
    // Both shown and chosen are captured by reference, so one runner serves all the menus of this
    // test. shown is cleared before a new menu is read, since the runner only adds to it.
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            shown.push_back(ItemText(menu, i));
        return chosen;
    });
    room->SettingsMenu().Show(0, 0);
    // The runner picks Greetings although it is greyed. Its command is carried out here, and the
    // check for empty requests below covers it together with the password command.
    uitest::Pump();
    EXPECT_EQ(shown, Strings{"设置房间消息 (grey)"}) << "a plain viewer is offered no more";
    room->SendMessage(WM_COMMAND, RoomMenuId::ClearPassword, 0);
    EXPECT_TRUE(quillet->requests.empty()) << "nor given the removed items as commands";

    // In a room of the second partner site the owner has no game, name
    // and password items.
    g_GlobalData.PartnerSiteCount = 2;
    // Index 1 is the second site. Its id has to equal the partner id given to the room for the
    // shorter menu to appear.
    g_GlobalData.PartnerSites[1].id = 7;
    room->SetPartnerId(7);
    BeOwner();
    shown.clear();
    chosen = 0;
    room->SettingsMenu().Show(0, 0);
    EXPECT_EQ(shown, (Strings{"设置房间消息", "房间聊天设置", "设置房间管理员", "充值公告设置", "房间用户转移", "黑名单"}));
    // The fixture's SetUp does not reset the partner sites, so they are put back by hand. The next
    // menu of this test also needs the room to be an ordinary one again.
    g_GlobalData.PartnerSiteCount = 0;
    g_GlobalData.PartnerSites[1].id = 0;
    room->SetPartnerId(0);

    chosen = RoomMenuId::ClearPassword;
    shown.clear();
    room->SettingsMenu().Show(0, 0);
    uitest::Pump();
    EXPECT_EQ(shown, (Strings{"设置房间消息", "房间聊天设置", "设置房间管理员", "设置房间游戏", "充值公告设置",
                              "房间用户转移", "修改房间名字", "黑名单", "-", "设置房间密码", "取消房间密码"}));
    // Two spaces, because the recorded text is "password ", then the password, then a space and
    // the room. Clearing sends an empty password.
    EXPECT_EQ(quillet->requests, Strings{"password  10001"});
    {
        // The same command that did nothing visible for the plain viewer now opens its dialog. The
        // callback ends it at once; otherwise the SendMessage below would stay in the modal loop.
        uitest::NextModal<CDialogSetGreetings> greetings([](CDialogSetGreetings& d) { d.EndDialog(IDCANCEL); });
        room->SendMessage(WM_COMMAND, RoomMenuId::Greetings, 0);
        EXPECT_TRUE(greetings.Ran());
    }

    // The gift bar's control id is no menu command.
    shown.clear();
    CWnd* giftBar = room->GetGiftBar();
    ASSERT_NE(giftBar, nullptr);
    // BN_CLICKED is 0, so wParam is just the control id and looks like a menu command's. Only the
    // window handle in lParam tells the two apart, since a menu sends 0 there.
    room->SendMessage(WM_COMMAND, MAKEWPARAM(giftBar->GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(giftBar->GetSafeHwnd()));
    uitest::Pump();
    EXPECT_TRUE(shown.empty()) << "a command of the gift bar opened the room menu";
}

// The owner's dialogs of the hall over the room window: the manager list
// for the chat target, the black list and the room's name.
TEST_F(RoomCommandTest, TheOwnersRoomDialogs)
{
    BeOwner();
    // The manager list is opened for the chat target, which is why 30000001 appears in its call.
    // The black list call keeps 0 as its user even with a target chosen.
    room->SelectChatTarget(u"小明", kMemberId, 0, 0);
    struct Case {
        UINT command;
        std::string call;
    };
    const Case cases[] = {
        {RoomMenuId::Managers, "managers 10001 30000001 设置管理员"},
        {RoomMenuId::Blacklist, "black list 10001 0"},
        {RoomMenuId::RoomName, "room name 10001 修改房间的名字和图片"},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        room->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(host.calls, Strings{c.call}) << c.command;
    }
    // A room manager may open none of them.
    g_GlobalData.OwnRoomUser.roleWord = 0x8;
    // Only OwnRoomUser was lowered. The user list still holds the owner's record from BeOwner, so
    // the dialogs must be judged by OwnRoomUser.
    host.calls.clear();
    for (const Case& c : cases)
        room->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_TRUE(host.calls.empty());
}

// The managers' dialog is modal: asked for again while it is open (the
// menu command arrives once more), it is not opened over itself.
TEST_F(RoomCommandTest, TheManagersDialogOpensOnceAtATime)
{
    BeOwner();
    // Sends the command again from inside the open dialog. Without the room's guard the host would
    // be entered again and again, each time running this same function.
    host.whileManagersOpen = [&] { room->SendMessage(WM_COMMAND, RoomMenuId::Managers, 0); };
    room->SendMessage(WM_COMMAND, RoomMenuId::Managers, 0);
    EXPECT_EQ(host.calls, Strings{"managers 10001 0 设置管理员"});
    host.whileManagersOpen = nullptr;
    host.calls.clear();
    // The second opening shows that the guard is let go when the dialog returns, not only that it
    // blocks.
    room->SendMessage(WM_COMMAND, RoomMenuId::Managers, 0);
    EXPECT_EQ(host.calls, Strings{"managers 10001 0 设置管理员"}) << "closed, it opens again";
}

TEST_F(RoomCommandTest, AForbiddenWatcherLosesTheManagersRow)
{
    // Two watchers are put in directly, so the dialog starts with two rows and one must be left
    // after the ban.
    room->PrivateMics().Watchers() = {xiaoming, Member(30000002, u"小红")};
    g_GlobalData.OwnRoomUser.roleWord = 0x200000;
    RoomUserRecord self = Member(kViewerId, u"测试员", 0x200000); // the owner, on a private mic
    self.stateBits = 0x4;
    AddMember(self);
    int rowsBefore = 0, rowsAfter = 0;
    // The callback runs while the managers' dialog is open, which is the only time its rows can be
    // counted. It closes the dialog itself when it is done.
    uitest::NextModal<CDialogPriMgr> next([&](CDialogPriMgr& dialog) {
        rowsBefore = dialog.List().GetItemCount();
        SetPopupMenuRunner([](HMENU menu, POINT) -> UINT { return GetMenuItemID(menu, 0); }); // "禁止用户观看"
        room->SendMessage(WM_USER_MENU_CLOSED, 0, reinterpret_cast<LPARAM>(&xiaoming));
        // The chosen menu command is carried out in this pump; counting before it would still find
        // both rows.
        uitest::Pump();
        rowsAfter = dialog.List().GetItemCount();
        dialog.EndDialog(IDCANCEL);
    });
    // The first menu, opened on the owner's own record, picks the item that opens the dialog. The
    // callback above then puts in its own runner for the menu inside the dialog.
    SetPopupMenuRunner([](HMENU, POINT) -> UINT { return UserMenuId::PrivateMicManage; });
    room->SendMessage(WM_USER_CONTEXT_MENU, 0, reinterpret_cast<LPARAM>(&self));
    ASSERT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }));
    EXPECT_EQ(rowsBefore, 2);
    EXPECT_EQ(rowsAfter, 1);
    EXPECT_EQ(room->PrivateMics().Watchers().size(), 1u);
    ASSERT_FALSE(quillet->chats.empty());
    const std::vector<BYTE>& sent = quillet->chats.back().record;
    // Three LONGs, 12 bytes in all. They are searched for anywhere in the sent record, so the test
    // does not depend on where the body starts.
    const LONG body[3] = {kViewerId, 2, 0}; // forbidden to watch
    const BYTE* bodyBytes = reinterpret_cast<const BYTE*>(body);
    EXPECT_NE(std::search(sent.begin(), sent.end(), bodyBytes, bodyBytes + 12), sent.end());
    EXPECT_EQ(quillet->chats.back().target, kMemberId);
}

} // namespace

namespace {

TEST_F(RoomCommandTest, TheOwnerSetsThePasswordFromTheSettingsMenu)
{
    BeOwner();
    uitest::NextModal<CDialogSetPwd> next([](CDialogSetPwd& d) {
        uitest::Click(d.GetDlgItem(IDC_SET_PWD_PASSWORD), CPoint(5, 5)); // the placeholder goes
        d.GetDlgItem(IDC_SET_PWD_PASSWORD)->SetWindowText(u"abc");
        d.GetDlgItem(IDC_SET_PWD_CONFIRM)->SetWindowText(u"abc");
        uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
    });
    SetPopupMenuRunner([](HMENU, POINT) -> UINT { return RoomMenuId::SetPassword; });
    room->SettingsMenu().Show(0, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }));
    // One request in all: the dialog accepted the two equal texts and sent the password once.
    ASSERT_EQ(quillet->requests.size(), 1u);
    EXPECT_EQ(quillet->requests[0], "password " + RoomPasswordBytes(u"abc") + " 10001") << "sent enciphered only";
}

} // namespace

namespace {

// The user menu's commands that reach other panels and the main window.
TEST_F(RoomCommandTest, UserMenuCommandsReachTheirPanels)
{
    BeOwner();
    RightClick(kMemberId, UserMenuId::PrivateChat);
    CChatToolBar& bar = room->GetChatView()->ToolBar();
    CString name;
    bar.GetTargetName(name);
    EXPECT_EQ(name, u"小明");
    EXPECT_EQ(bar.GetTargetId(), static_cast<DWORD>(kMemberId));
    EXPECT_TRUE(bar.IsWhisper()) << "the private chat starts";

    CUserListView* list = room->GetUserBar()->List(UserTab::Users);
    // The card is hidden first, so that finding it shown afterwards is the work of the command.
    list->Card().Hide();
    RightClick(kMemberId, UserMenuId::ViewDetails);
    EXPECT_TRUE(list->Card().IsShown()) << "查看详细信息 opens the card";

    // Both logs still hold entries from setting up or from earlier commands; emptied, they show
    // just what the invitation does: one host call and one chat record to the member.
    host.calls.clear();
    quillet->chats.clear();
    RightClick(kMemberId, UserMenuId::InviteCardGame);
    EXPECT_EQ(host.calls, Strings{"card game"});
    ASSERT_EQ(quillet->chats.size(), 1u);
    EXPECT_EQ(quillet->chats[0].target, kMemberId);
    WORD kind = 0;
    std::memcpy(&kind, quillet->chats[0].record.data(), 2); // the sent record's kind
    EXPECT_EQ(kind, 273);

    // The owner takes a private mic himself, without and with consent.
    for (UINT command : {UserMenuId::VipPrivateMic, UserMenuId::ConsentPrivateMic}) {
        // Emptied for each command, since index 0 is read below. The menu is opened on the
        // viewer's own row, so the viewer's id is expected both as the first and as the fourth
        // value.
        quillet->micRequests.clear();
        RightClick(kViewerId, command);
        ASSERT_EQ(quillet->micRequests.size(), 1u) << command;
        EXPECT_EQ(quillet->micRequests[0][0], kViewerId);
        EXPECT_EQ(quillet->micRequests[0][1], 2);
        EXPECT_EQ(quillet->micRequests[0][3], kViewerId);
    }
}

} // namespace
