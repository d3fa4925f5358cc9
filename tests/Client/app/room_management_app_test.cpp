// Managing a room end to end: the owner of the sample's first room opens
// the user menu on a user of the room and kicks, mutes, unmutes, promotes
// and locates users; sets the room's password, which the next entry then
// asks for. A plain user's forged kick sends nothing the server acts on.
#include "app_harness.h"
#include "player_dlg.h"
#include "page_text.h"
#include "profile.h"

#include "chat_rich_edit.h"
#include "chat_view.h"
#include "community_pages.h"
#include "dialog_black_list.h"
#include "dialog_kick_box.h"
#include "dialog_login.h"
#include "dialog_mgr_modify.h"
#include "dialog_msg_box.h"
#include "dialog_password.h"
#include "dialog_set_manager.h"
#include "dialog_set_pwd.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "room_client.h"
#include "room_menus.h"
#include "room_window_messages.h"
#include "sample_world.h"
#include "sample_accounts.h"
#include "sample_rooms.h"
#include "soap_location_service.h"
#include "std_room_dlg.h"
#include "textconv.h"
#include "ui_testing.h"
#include "user_info_popup.h"
#include "user_list_view.h"
#include "user_menu_ids.h"
#include "web_site.h"
#include "wnd_user_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kXiaoming = 30000001, kKing = 30000007;

// A room of the hall's list, of the client's own partner, on `server`.
fake::FakeRoom ListedRoom(int32_t roomId, const char* name, const fake::FakeRoomServer& server)
{
    return apptest::ListedRoom(roomId, name, server, 1);
}

// A second room server of the hall's address holding the sample rooms.
std::unique_ptr<fake::FakeRoomServer> StartSecondServer(AppHarness& app)
{
    auto second = std::make_unique<fake::FakeRoomServer>(fake::FakeRoomServer::Options{app.host(), 0});
    if (!second->Start())
        return nullptr;
    fake::FurnishSampleRooms(*second);
    return second;
}

// The sample rooms on a room server of the hall's address; the hall lists
// the first room as one of the client's own partner, so it is entered after
// login. Addresses are located by a location service there too.
class ManagedRoom {
public:
    // located: addresses are located by a service of the test's own (one
    // scenario at a time: the location library reads its settings beside the program).
    ManagedRoom(AppHarness& app, bool located)
        : m_server(fake::FakeRoomServer::Options{app.host(), 0}), m_places(app.host(), 0)
    {
        started = m_server.Start();
        fake::FurnishSampleRooms(m_server);
        app.hall().AddAccount({10002, "tester2", "ostrel123", 20000002, "tester2"});
        fake::RoomListScript list;
        list.rooms.push_back(ListedRoom(kRoom, "测试房间一", m_server));
        app.hall().streams().SetRoomList(list);
        if (!located)
            return;
        // The location library reads its settings from the program folder.
        m_settings = app.programFolder() + "Wendle.ini";
        std::ofstream(m_settings) << "[OwnService]\nHost=" << app.host() << "\nPort=" << m_places.port()
                                  << "\nNamespace=" << fake::SoapLocationService::kOwnNamespace << "\nTimeoutMs=10000\n";
    }
    ~ManagedRoom()
    {
        if (!m_settings.empty())
            std::remove(m_settings.c_str());
    }
    fake::FakeRoomServer& server() { return m_server; }
    fake::SoapLocationService& places() { return m_places; }
    bool started = false;

private:
    fake::FakeRoomServer m_server;
    fake::SoapLocationService m_places;
    std::string m_settings;
};

void LogIn(CMainFrameDlg& main, const char16_t* account)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(account);
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }));
}

// Entered once the entry has settled: the hall minimises from the queue after
// the room window is up, and the windows the hall owns (the login dialog the
// room asks for) go with it, so a step taken before would race with that.
CPlayerDlg* EnterTheRoom(CMainFrameDlg& main, fake::FakeRoomServer& server)
{
    if (!apptest::PumpUntil([&] {
            return main.GetRoomWindow() && main.GetRoomWindow()->GetConnection().GetRoomId() == kRoom && main.IsIconic();
        }))
        return nullptr;
    CPlayerDlg* room = main.GetRoomWindow();
    // The residents are listed.
    apptest::PumpUntil([&] {
        const auto& users = room->GetUserBar()->Users();
        return std::any_of(users.begin(), users.end(), [](const RoomUserRecord& u) { return u.userId == kKing; });
    });
    return room;
}

bool HasRow(CPlayerDlg* room, const std::u16string& text)
{
    return apptest::ChatText(*room->GetChatView()).str().find(text) != std::u16string::npos;
}

bool WaitRow(CPlayerDlg* room, const std::u16string& text)
{
    const bool found = apptest::PumpUntil([&] { return HasRow(room, text); });
    if (!found)
        ADD_FAILURE() << "the chat shows: " << WideToUtf8(apptest::ChatText(*room->GetChatView()).str());
    return found;
}

// The user menu opened by a right-click on the user's row, the command chosen.
void Choose(CPlayerDlg* room, LONG userId, UINT command)
{
    SetPopupMenuRunner([command](HMENU, POINT) -> UINT { return command; });
    CUserListView* list = room->GetUserBar()->List(UserTab::Users);
    CRect row;
    if (list->GetItemRect(list->Rows().RowOf(userId), &row, LVIR_BOUNDS))
        list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.left + 20, row.top + 5));
    SetPopupMenuRunner(nullptr);
}

// The room settings menu from the header's menu button, through the main
// window, the command chosen.
bool OpenRoomMenu(CPlayerDlg* room, UINT command)
{
    CWndRoomHeader* header = static_cast<CStdRoomDlg*>(room)->GetRoomHeader();
    if (!header)
        return false;
    bool shown = false;
    SetPopupMenuRunner([&](HMENU, POINT) -> UINT {
        shown = true;
        return command;
    });
    uitest::Click(&header->m_menuButton, CPoint(4, 4));
    const bool ran = apptest::PumpUntil([&] { return shown; });
    SetPopupMenuRunner(nullptr);
    return ran;
}

size_t CountOf(fake::FakeRoomServer& server, int32_t userId, int32_t command)
{
    const std::vector<int32_t> sent = server.CommandsOf(userId);
    return static_cast<size_t>(std::count(sent.begin(), sent.end(), command));
}

// The notice text of the user's last kick as the server got it.
std::u16string LastKickText(fake::FakeRoomServer& server, int32_t userId)
{
    std::u16string text;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomKick)) {
        constexpr size_t kTextAt = 20, kUnits = 60;
        if (r.userId != userId || r.frame.body.size() < kTextAt + kUnits * 2)
            continue;
        text.clear();
        for (size_t i = 0; i < kUnits; ++i) {
            const auto unit = static_cast<char16_t>(static_cast<unsigned char>(r.frame.body[kTextAt + 2 * i]) |
                                                    static_cast<unsigned char>(r.frame.body[kTextAt + 2 * i + 1]) << 8);
            if (unit == 0)
                break;
            text += unit;
        }
    }
    return text;
}

// The question is answered with the button given.
struct Answer {
    explicit Answer(int button)
        : next([button](CDialogMsgBox& box) { uitest::Click(box.GetDlgItem(button), CPoint(10, 8)); })
    {
    }
    uitest::NextModal<CDialogMsgBox> next;
};

} // namespace

TEST(LanmoorRoomManagement, TheOwnerManagesTheRoomsUsers)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, true);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t tester = g_GlobalData.CurrentUser.userId;

            {
                Answer no(IDCANCEL);
                Choose(room, kXiaoming, UserMenuId::KickRoom);
                ASSERT_TRUE(apptest::PumpUntil([&] { return no.next.Ran(); }));
                uitest::PumpFor(200);
                EXPECT_EQ(CountOf(world.server(), tester, fake::kRoomKick), 0u) << "a cancelled kick sends nothing";
            }
            {
                Answer yes(IDOK);
                Choose(room, kXiaoming, UserMenuId::Mute);
                EXPECT_TRUE(WaitRow(room, u"(30000001)被管理员tester(20000001)禁言30分钟！"));
            }
            {
                Answer yes(IDOK);
                Choose(room, kXiaoming, UserMenuId::Unmute);
                EXPECT_TRUE(WaitRow(room, u"(30000001)被管理员tester(20000001)解除禁言了！"));
            }
            Choose(room, kKing, UserMenuId::AddRoomManager);
            EXPECT_TRUE(WaitRow(room, u"添加管理员成功"));
            EXPECT_EQ(world.server().RoleIn(kRoom, kKing) & 0x8, 0x8);

            Choose(room, kXiaoming, UserMenuId::ViewIp);
            EXPECT_TRUE(WaitRow(room, u"小明(30000001)的ip地址为61.135.169.*(北京市 联通)"));


            {
                Answer yes(IDOK);
                Choose(room, kXiaoming, UserMenuId::KickRoom);
                EXPECT_TRUE(WaitRow(room, u"(30000001)被管理员tester(20000001)请出房间！"));
                EXPECT_EQ(CountOf(world.server(), tester, fake::kRoomKick), 1u);
                EXPECT_EQ(LastKickText(world.server(), tester), u"(30000001) 被管理员(20000001)请出房间！");
            }

            // The password: set from the room settings menu, asked at the next entry.
            uitest::NextModal<CDialogSetPwd> password([](CDialogSetPwd& d) {
                uitest::Click(d.GetDlgItem(IDC_SET_PWD_PASSWORD), CPoint(5, 5)); // the placeholder goes
        d.GetDlgItem(IDC_SET_PWD_PASSWORD)->SetWindowText(u"abc");
                d.GetDlgItem(IDC_SET_PWD_CONFIRM)->SetWindowText(u"abc");
                uitest::Click(d.GetDlgItem(IDOK), CPoint(10, 8));
            });
            ASSERT_TRUE(OpenRoomMenu(room, RoomMenuId::SetPassword));
            ASSERT_TRUE(apptest::PumpUntil([&] { return password.Ran(); }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return CountOf(world.server(), tester, fake::kRoomSetPassword) == 1; }));
            EXPECT_TRUE(WaitRow(room, u"修改房间密码成功"));

            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            ASSERT_TRUE(apptest::PumpUntil([&] { return world.server().Members(kRoom).empty(); }));
            auto type = [](const char16_t* text) {
                return [text](CDialogPassword& ask) {
                    ask.GetDlgItem(IDC_PASSWORD_EDIT)->SetWindowText(text);
                    ask.SendMessage(WM_COMMAND, IDOK, 0);
                };
            };
            uitest::NextModal<CDialogPassword> wrong(type(u"abd"));
            uitest::NextModal<CDialogPassword> right(type(u"abc"));
            main.EnterRoomById(kRoom);
            ASSERT_TRUE(apptest::PumpUntil([&] { return right.Ran(); }));
            EXPECT_TRUE(wrong.Ran()) << "a wrong password is asked again";
            EXPECT_TRUE(apptest::PumpUntil([&] { return !world.server().Members(kRoom).empty(); }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorRoomManagement, APlainUsersForgedKickComesToNothing)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester2");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t self = g_GlobalData.CurrentUser.userId;
            {
                // The menu offers no kick; the command given anyway is judged again.
                Answer yes(IDOK);
                Choose(room, kXiaoming, 0);
                room->SendMessage(WM_COMMAND, UserMenuId::KickRoom, 0);
                uitest::PumpFor(200);
                EXPECT_FALSE(yes.next.Ran());
            }
            // Past the client: the server judges by its own words.
            UserCommandRecord forged{};
            forged.actorId = self;
            forged.targetId = kXiaoming;
            room->Links().management.KickUser(forged);
            ASSERT_TRUE(apptest::PumpUntil([&] { return CountOf(world.server(), self, fake::kRoomKick) == 1; }));
            uitest::PumpFor(500);
            EXPECT_FALSE(HasRow(room, u"被管理员"));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// Under a display server: the owner's menu over the room, as the toolkit shows it.
TEST(LanmoorRoomManagement, PictureOfTheOwnersMenu)
{
    const char* folder = std::getenv("OSTREL_ROOM_MENU_SHOT");
    if (!folder)
        GTEST_SKIP() << "pictures are taken under a display server";
    EXPECT_TRUE(RunInChild([folder] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            bool saved = false;
            PostUiTask([&] {
                uitest::PumpFor(500);
                saved = uitest::SaveScreenGrab(room, std::string(folder) + "room_owner_menu.png");
                uitest::Key(nullptr, VK_ESCAPE);
            });
            // A display without a window manager leaves the hall mapped over the room.
            room->BringWindowToTop();
            // Opened from the row of a plain user, the pointer above it.
            CUserListView* list = room->GetUserBar()->List(UserTab::Users);
            CRect row;
            if (list->GetItemRect(list->Rows().RowOf(kXiaoming), &row, LVIR_BOUNDS)) {
                const CPoint point(row.left + 40, row.top + row.Height() / 2);
                CPoint at = point;
                list->ClientToScreen(&at);
                SetCursorPos(at.x, at.y - row.top); // high enough for the whole menu
                list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            }
            EXPECT_TRUE(saved);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorRoomManagement, TheServerMovesTheViewerToARoomOnlyTheHallKnows)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        constexpr int32_t kUnlisted = 10019;
        fake::FakeRoom unlisted;
        unlisted.roomId = kUnlisted;
        unlisted.name = "未列出的房间";
        unlisted.address = world.server().address();
        unlisted.port = world.server().port();
        unlisted.roomKind = 1;
        unlisted.partnerId = 1;
        app.hall().SetTextQueryRooms({unlisted});
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t self = g_GlobalData.CurrentUser.userId;
            auto move = [&](int32_t target) {
                std::string record(12, '\0');
                const int32_t values[3] = {kRoom, target, 1};
                std::memcpy(record.data(), values, sizeof values);
                return world.server().PushItemToUser(self, 19, record);
            };
            ASSERT_TRUE(move(0));
            EXPECT_TRUE(WaitRow(room, u"转移房间，房间号码错误"));
            ASSERT_TRUE(move(kUnlisted));
            // The hall is asked where the room is.
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return main.GetRoomWindow() && main.GetRoomWindow()->GetConnection().GetRoomId() == kUnlisted;
            }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return !world.server().Members(kUnlisted).empty(); }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// The room's server sends the viewer away; the hall names the room's new
// server, where the room is entered once, and the old one hears no more.
TEST(LanmoorRoomManagement, ARoomTheHallMovedIsEnteredOnItsNewServerOnce)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        const std::unique_ptr<fake::FakeRoomServer> moved = StartSecondServer(app);
        ASSERT_NE(moved, nullptr);
        fake::FakeRoomServer& second = *moved;
        world.server().MoveRoom(kRoom);
        app.hall().SetSecondRoomServer(second.address(), second.port());
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            const int32_t self = g_GlobalData.CurrentUser.userId;
            ASSERT_TRUE(apptest::PumpUntil([&] {
                const std::vector<int32_t> members = second.Members(kRoom);
                return std::find(members.begin(), members.end(), self) != members.end();
            }));
            CPlayerDlg* room = main.GetRoomWindow();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->GetConnection().GetServerPort(), second.port());
            int code = -1;
            EXPECT_TRUE(apptest::PumpUntil([&] { return room->Visit().GetEnterResult(&code) == 1 && code == 0; }));
            const HallRoomRecord* listed = g_GlobalData.FindRoom(kRoom);
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ(static_cast<DWORD>(listed->status), second.address()) << "the room list keeps the new server";
            // Past the old server's reconnect pause, nothing went back to it.
            const size_t joins = world.server().CountOf(fake::kRoomJoin);
            uitest::PumpFor(1500);
            EXPECT_EQ(world.server().CountOf(fake::kRoomJoin), joins);
            EXPECT_EQ(CountOf(second, self, fake::kRoomJoin), 1u);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// A system manager of the community, in the room as a second client, puts
// the user out of the client: the room closes behind the box that says who.
TEST(LanmoorRoomManagement, ASystemManagerPutsTheUserOutOfTheClient)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t self = g_GlobalData.CurrentUser.userId;
            const int32_t adminId = fake::CommunityUserId("admin");
            RoomClient admin(adminId, u"admin");
            ASSERT_TRUE(admin.Enter(world.server(), kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetConnection().FindUser(adminId).has_value(); }));

            std::u16string shown;
            uitest::NextModal<CDialogKickBox> box([&](CDialogKickBox& b) {
                CString text;
                b.GetDlgItem(IDC_KICK_TEXT)->GetWindowText(text);
                shown = text.str();
                uitest::Click(b.GetDlgItem(IDOK), CPoint(10, 8));
            });
            UserCommandRecord out{};
            out.actorId = adminId;
            out.roomId = kRoom;
            out.targetId = self;
            out.kickMode = 1;
            RoomUserCommand sent;
            std::memcpy(&sent, &out, sizeof sent);
            ASSERT_EQ(admin.quillet.KickUser(&sent), 1);
            ASSERT_TRUE(apptest::PumpUntil([&] { return box.Ran(); }));
            EXPECT_EQ(shown, u"您被管理员admin(20000003)请出客户端，需要重新登陆！");
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }))
                << "the room closes";
        });
    }));
}

// An invisible system manager puts a user out of the room: the notice he
// sends names nobody, and his own room shows the anonymous line.
TEST(LanmoorRoomManagement, AnInvisibleSystemManagersKickNamesNoManager)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        constexpr int32_t kInvisibleSysManager = 0x84;
        const int32_t adminId = fake::CommunityUserId("admin");
        fake::FakeAccount admin{10003, "admin", "ostrel123", adminId, "admin"};
        admin.roleWord = kInvisibleSysManager;
        app.hall().AddAccount(admin);
        world.server().SetUserRole(adminId, kInvisibleSysManager);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"admin");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            Answer yes(IDOK);
            Choose(room, kXiaoming, UserMenuId::KickRoom);
            EXPECT_TRUE(WaitRow(room, u"(30000001)被管理员请出房间！"));
            EXPECT_EQ(LastKickText(world.server(), adminId), u"(30000001) 被管理员请出房间！");
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

namespace {

// The owner's pages of the community web host, named in diy.ini.
std::unique_ptr<fake::WebSite> StartOwnersPages(AppHarness& app)
{
    auto web = std::make_unique<fake::WebSite>(app.host(), 0);
    fake::PutCommunityPages(*web);
    const CString diy(Utf8ToWide(app.programFolder() + "diy.ini"));
    const std::pair<const char16_t*, const char*> links[] = {{u"SetMgrLink", "/room/QzManage/roommanager.aspx"},
                                                             {u"ROOMBLACKLIST", "/room/QzManage/roombackusers.aspx"},
                                                             {u"RoomModifyLink", "/roomimage.aspx"}};
    for (const auto& [key, path] : links)
        WritePrivateProfileStringW(u"OTHERS", key, CString(Utf8ToWide(web->baseUrl() + path)), diy);
    return web;
}

// Once its page shows the text; under a display server its picture is kept.
void ShowsPage(CDialogWebPopup& dialog, const char16_t* text, const char* folder, const char* picture)
{
    EXPECT_TRUE(apptest::PumpUntil([&] {
        return !dialog.IsLoadingShown() && apptest::PageText(dialog.PageView().GetView()).Find(text) >= 0;
    })) << WideToUtf8(apptest::PageText(dialog.PageView().GetView()).GetString());
    if (folder) {
        dialog.BringWindowToTop();
        uitest::PumpFor(500);
        EXPECT_TRUE(uitest::SaveScreenGrab(&dialog, std::string(folder) + picture));
    }
    dialog.EndDialog(IDCANCEL);
}

} // namespace

// The owner's room settings menu opens the community's manager, black list
// and room name pages over the room; the user menu shows a user's card and
// starts a private chat with him.
TEST(LanmoorRoomManagement, TheOwnersPagesTheCardAndThePrivateChat)
{
    const char* folder = std::getenv("OSTREL_ROOM_DIALOG_SHOT");
    EXPECT_TRUE(RunInChild([folder] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        auto web = StartOwnersPages(app);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            room->BringWindowToTop(); // a display without a window manager leaves the hall over it

            // The chat target is the manager list's user.
            Choose(room, kXiaoming, UserMenuId::PrivateChat);
            CChatToolBar& bar = room->GetChatView()->ToolBar();
            EXPECT_TRUE(apptest::PumpUntil([&] { return bar.GetTargetId() == static_cast<DWORD>(kXiaoming); }));
            EXPECT_TRUE(bar.IsWhisper());
            {
                uitest::NextModal<CDialogSetManager> next(
                    [&](CDialogSetManager& d) { ShowsPage(d, u"30000001", folder, "room_managers_page.png"); });
                ASSERT_TRUE(OpenRoomMenu(room, RoomMenuId::Managers));
                EXPECT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
            }
            {
                uitest::NextModal<CDialogBlackList> next(
                    [&](CDialogBlackList& d) { ShowsPage(d, u"黑名单中还没有用户", folder, "room_black_list_page.png"); });
                ASSERT_TRUE(OpenRoomMenu(room, RoomMenuId::Blacklist));
                EXPECT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
            }
            {
                uitest::NextModal<CDialogMgrModify> next(
                    [&](CDialogMgrModify& d) { ShowsPage(d, u"10001", folder, "room_name_page.png"); });
                ASSERT_TRUE(OpenRoomMenu(room, RoomMenuId::RoomName));
                EXPECT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
            }

            CUserListView* list = room->GetUserBar()->List(UserTab::Users);
            Choose(room, kXiaoming, UserMenuId::ViewDetails);
            ASSERT_TRUE(apptest::PumpUntil([&] { return list->Card().IsShown() != FALSE; }));
            EXPECT_EQ(list->SelectedUserId(), kXiaoming);
            if (folder) {
                uitest::PumpFor(500);
                EXPECT_TRUE(uitest::SaveScreenGrab(room, std::string(folder) + "room_user_card_in_room.png"));
                EXPECT_TRUE(uitest::SaveScreenGrab(&list->Card(), std::string(folder) + "room_user_card.png"));
            }
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// A guest's room offers what needs an account with the login dialog.
TEST(LanmoorRoomManagement, AGuestFollowingTheRoomIsAskedToLogIn)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInAsGuest(main));
            ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.FindRoom(kRoom) != nullptr; }));
            main.EnterRoomById(kRoom);
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            room->ShowWindow(SW_SHOW);
            CWndRoomHeader* header = static_cast<CStdRoomDlg*>(room)->GetRoomHeader();
            ASSERT_NE(header, nullptr);
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CRect client;
                header->GetClientRect(&client);
                return client.Width() > 600;
            }));
            uitest::Click(header, CPoint(485, 22)); // 关注
            EXPECT_TRUE(WaitRow(room, u"对不起游客不能关注房间，请登录或注册！"));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }))
                << "the login dialog opens";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// The server drops the viewer and takes him back: the room is entered again
// and the users still there are not announced a second time.
TEST(LanmoorRoomManagement, AfterTheServerCameBackPresentUsersAreNotAnnouncedAgain)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester2");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t self = g_GlobalData.CurrentUser.userId;
            const auto arrivals = [&] {
                const std::u16string text = apptest::ChatText(*room->GetChatView()).str();
                size_t count = 0;
                for (size_t at = text.find(u"小明 进入房间"); at != std::u16string::npos;
                     at = text.find(u"小明 进入房间", at + 1))
                    ++count;
                return count;
            };
            ASSERT_TRUE(apptest::PumpUntil([&] { return arrivals() == 1; }));
            world.server().DropUser(self);
            ASSERT_TRUE(apptest::PumpUntil([&] { return CountOf(world.server(), self, fake::kRoomJoin) == 2; }));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                const std::vector<int32_t> members = world.server().Members(kRoom);
                return std::find(members.begin(), members.end(), self) != members.end();
            }));
            // The list the server sends again has come in once the viewer is listed again.
            RoomClient late(fake::CommunityUserId("admin"), u"admin");
            ASSERT_TRUE(late.Enter(world.server(), kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] { return HasRow(room, u"admin"); }));
            EXPECT_EQ(arrivals(), 1u) << WideToUtf8(apptest::ChatText(*room->GetChatView()).str());
            EXPECT_TRUE(room->GetUserBar()->List(UserTab::Users)->Rows().RowOf(kXiaoming) >= 0);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// The server moves the viewer to a room the hall lists on another server:
// the room window goes there by the hall record's address and port.
TEST(LanmoorRoomManagement, ATransferGoesToTheListedRoomsServer)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        ManagedRoom world(app, false);
        ASSERT_TRUE(world.started);
        const std::unique_ptr<fake::FakeRoomServer> elsewhere = StartSecondServer(app);
        ASSERT_NE(elsewhere, nullptr);
        fake::FakeRoomServer& second = *elsewhere;
        constexpr int32_t kSecondRoom = 10002;
        fake::RoomListScript list;
        list.rooms = {ListedRoom(kRoom, "测试房间一", world.server()), ListedRoom(kSecondRoom, "测试房间二", second)};
        app.hall().streams().SetRoomList(list);
        CMainFrameDlg::SetRoomRandomSource([] { return 0u; });
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main, u"tester");
            CPlayerDlg* room = EnterTheRoom(main, world.server());
            ASSERT_NE(room, nullptr);
            const int32_t self = g_GlobalData.CurrentUser.userId;
            std::string record(12, '\0');
            const int32_t values[3] = {kRoom, kSecondRoom, 1};
            std::memcpy(record.data(), values, sizeof values);
            const auto inRoom = [self](fake::FakeRoomServer& server, int32_t roomId) {
                const std::vector<int32_t> members = server.Members(roomId);
                return std::find(members.begin(), members.end(), self) != members.end();
            };
            ASSERT_TRUE(world.server().PushItemToUser(self, 19, record));
            EXPECT_TRUE(apptest::PumpUntil([&] { return inRoom(second, kSecondRoom); }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return !inRoom(world.server(), kRoom); }))
                << "the first room is left";
            CPlayerDlg* moved = main.GetRoomWindow();
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(moved->GetConnection().GetRoomId(), kSecondRoom);
            EXPECT_EQ(moved->GetConnection().GetServerPort(), second.port());
            EXPECT_TRUE(moved->IsWindowVisible()) << "shown again once entered";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
