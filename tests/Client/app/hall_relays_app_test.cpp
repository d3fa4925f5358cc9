// The main window and the open room window as one: the script links of a
// chat line reach the room, the pages' login link opens the login dialog,
// the hall and room tabs show and hide the room, the hall's round trip
// reaches the room's header, a login no window asked for enters the room
// again, any account login clears a screen room's whisper box, a room link
// during a login waits for it, hiding one's identity asks the room server,
// and the chat input's games popup comes in front with the room and
// reloads after the game updater's install.
#include "app_harness.h"

#include "big_screen_dlg.h"

#include "chat_view.h"
#include "cmenu.h"
#include "dialog_login.h"
#include "dialog_waitting.h"
#include "fake_room_server.h"
#include "format_text.h"
#include "game_list.h"
#include "global_data.h"
#include "hall_messages.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "package_list_wnd.h"
#include "stage_bar.h"
#include "page_text.h"
#include "profile.h"
#include "recording_wnd.h"
#include "room_header.h"
#include "room_menus.h"
#include "room_wire.h"
#include "sample_accounts.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "std_room_dlg.h"
#include "textconv.h"
#include "ui_testing.h"
#include "user_list_view.h"
#include "wnd_pop_game_bar.h"
#include "wnd_user_bar.h"
#include "wnd_user_info.h"
#include "chat_view_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using apptest::AppHarness;
using apptest::Evaluate;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kBigScreenRoom = 10004, kTesterId = 20000001;
constexpr int32_t kOtherPartner = 9;
constexpr int32_t kStarId = 30000010;
constexpr int32_t kSysManager = 0x4;

// A resident who comes in while the user is there.
fake::TimedPush Arrival()
{
    fake::WireUser star;
    star.userId = kStarId;
    star.name = "星光";
    star.roleWord = 0x2;
    fake::TimedPush arrival;
    arrival.roomId = kRoom;
    arrival.arrival = star;
    return arrival;
}

// A public line of the resident's.
fake::TimedPush SayLine(double at)
{
    fake::ChatLine line;
    line.senderId = kStarId;
    line.roomId = kRoom;
    line.kind = 257;
    line.text = "星光 说： 大家好";
    line.colour = 0x0000C0;
    line.fontFace = "黑体";
    line.fontHeight = 14;
    fake::TimedPush push;
    push.atSeconds = at;
    push.roomId = kRoom;
    push.frame = fake::WriteRoomFrame(fake::kRoomChat, fake::RoomItemBytes(5, fake::WriteChatLine(line)), {{4, kRoom}});
    return push;
}

// Clicks the first element of either chat pane whose onclick holds `call`; true once clicked.
bool ClickLink(CChatView& chat, const std::u16string& call)
{
    const std::u16string script = u"(function () { var e = document.querySelector(\"[onclick*=\\\"" + call +
                                  u"\\\"]\"); if (!e) return 0; e.click(); return 1; })()";
    return apptest::PumpUntil([&] {
        return Evaluate(PublicPaneOf(chat).GetView(), script.c_str()) == u"1" ||
               Evaluate(PrivatePaneOf(chat).GetView(), script.c_str()) == u"1";
    });
}

// The commands the room menu of the main window (2122) offers.
std::vector<UINT> RoomMenuCommands(CMainFrameDlg& main)
{
    std::vector<UINT> ids;
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            ids.push_back(GetMenuItemID(menu, i));
        return 0;
    });
    main.SendMessage(WM_COMMAND, kRoomMenuCommand, 0);
    SetPopupMenuRunner({});
    return ids;
}

bool Offers(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Whether top-level window a stands in front of b.
bool InFront(CWnd* a, CWnd* b)
{
    for (CWnd* w = a->GetWindow(GW_HWNDFIRST); w; w = w->GetNextWindow())
        if (w == a || w == b)
            return w == a;
    return false;
}

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// The user's chat records to one user that carry the 12 bytes of a user command.
size_t CommandsTo(const fake::FakeRoomServer& server, int32_t addressee, const std::string& command)
{
    size_t count = 0;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomChat))
        if (r.userId == kTesterId && r.frame.body.size() >= 8 && fake::Get32(r.frame.body, 4) == addressee &&
            r.frame.body.find(command) != std::string::npos)
            ++count;
    return count;
}

size_t EntriesOf(const fake::FakeRoomServer& server, int32_t userId)
{
    size_t count = 0;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomLogin))
        count += r.userId == userId || r.userId == 0 ? 1 : 0;
    return count;
}

struct RoomWorld {
    AppHarness app;
    std::unique_ptr<fake::FakeRoomServer> room;
    std::unique_ptr<fake::WebSite> web;

    bool Start()
    {
        app.InstallWebBridge();
        if (!app.Start())
            return false;
        fake::FakeAccount admin{10003, "admin", "ostrel123", fake::CommunityUserId("admin"), "admin"};
        admin.roleWord = kSysManager;
        app.hall().AddAccount(admin);
        room = std::make_unique<fake::FakeRoomServer>(fake::FakeRoomServer::Options{app.host(), 0});
        if (!room->Start())
            return false;
        fake::FurnishSampleRooms(*room);
        room->SetUserRole(admin.userId, kSysManager);
        web = apptest::StartCommunity(app, room.get(), kOtherPartner);
        return true;
    }
};

// Logs in as `account` and enters 测试房间一 from the hall page.
CPlayerDlg* EnterTheRoom(CMainFrameDlg& main, const char16_t* account)
{
    if (!apptest::LogInUntilListed(main, account, kRoom) || !apptest::PressEnterOnSearchPage(main, u"测试", kRoom))
        return nullptr;
    apptest::PumpUntil([&] {
        CPlayerDlg* room = main.GetRoomWindow();
        return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView();
    });
    CPlayerDlg* room = main.GetRoomWindow();
    return room && room->GetConnection().GetRoomId() == kRoom ? room : nullptr;
}

} // namespace

TEST(LanmoorHallRelays, AChatLinesLinksReachTheOpenRoomAndItsLoginLinkTheLoginDialog)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            CPlayerDlg* room = EnterTheRoom(main, u"tester");
            ASSERT_TRUE(room);
            EXPECT_EQ(main.GetRoomRelayTarget() != nullptr, true) << "the open room takes the relays";
            world.room->SchedulePushes({Arrival(), SayLine(0.2)});
            CChatView& chat = *room->GetChatView();
            ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetConnection().FindUser(kStarId).has_value(); }));

            // The resident's name in his arrival line selects him: his row in
            // the list and the gift bar's receiver.
            ASSERT_TRUE(ClickLink(chat, u"SelectUser('" + Utf8ToWide(std::to_string(kStarId)) + u"')"));
            CUserListView* list = room->GetUserBar()->List(UserTab::Users);
            EXPECT_TRUE(apptest::PumpUntil([&] { return list->SelectedUserId() == kStarId; }))
                << list->SelectedUserId();

            // An application to watch his private mic goes to him, from us.
            const LONG ownCommand[3] = {kTesterId, 0, 0};
            main.SendMessage(WM_USER + 5002, kStarId, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return CommandsTo(*world.room, kStarId, Bytes(ownCommand, sizeof ownCommand)) == 1;
            }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return apptest::ChatText(chat).Find(u"您已经申请观看星光(30000010)的私麦") >= 0; }));

            // A notice's 登录 link opens the user panel's login dialog.
            room->Lines().ShowSystemMessage(u"对不起游客不能关注房间，请登录或注册！", 10);
            uitest::NextModal<CDialogLogin> login([](CDialogLogin& dialog) { dialog.EndDialog(IDCANCEL); });
            ASSERT_TRUE(ClickLink(chat, u"window.external.Login()"));
            EXPECT_TRUE(apptest::PumpUntil([&] { return login.Ran(); }));

            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            EXPECT_EQ(main.GetRoomRelayTarget(), nullptr) << "a closed room takes no relays";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallRelays, TheTabsTheRoundTripAndALoginNoWindowAskedForReachTheRoom)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.hall().streams().SetPackagesJson(R"([{"packageid": 2001, "packagename": "小喇叭", "modifytime": 17}])");
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            CPlayerDlg* room = EnterTheRoom(main, u"tester");
            ASSERT_TRUE(room);

            // The room tab shows the room, the hall tab hides it again; a
            // close while the room is shown closes the room, not the client.
            main.SendMessage(WM_COMMAND, kRoomTabId, 0);
            EXPECT_TRUE(main.IsRoomShown());
            EXPECT_TRUE(room->IsWindowVisible());
            main.SendMessage(WM_COMMAND, kHallTabId, 0);
            EXPECT_FALSE(main.IsRoomShown());
            EXPECT_FALSE(room->IsWindowVisible());
            main.SendMessage(WM_COMMAND, kRoomTabId, 0);
            ASSERT_TRUE(room->IsWindowVisible());

            // A click on the tray icon hides the client with its room; the
            // next brings it back with the room in front, maximised, and
            // the hall minimised behind it.
            main.SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONUP);
            EXPECT_TRUE(apptest::PumpUntil([&] { return !main.IsWindowVisible() && !room->IsWindowVisible(); }));
            main.SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONUP);
            EXPECT_TRUE(apptest::PumpUntil([&] { return room->IsWindowVisible() && room->IsZoomed() && main.IsIconic(); }))
                << room->IsWindowVisible() << room->IsZoomed() << main.IsIconic();

            // The owner's room menu offers the owner's items.
            const std::vector<UINT> offered = RoomMenuCommands(main);
            EXPECT_TRUE(Offers(offered, 33059) && Offers(offered, 33060) && Offers(offered, 32994));

            // The hall's round trip in the network area the user chose
            // shows in the room's header (area 2 draws the frames from 5 on).
            g_GlobalData.NetworkArea = 2;
            auto* standard = dynamic_cast<CStdRoomDlg*>(room);
            ASSERT_TRUE(standard && standard->GetRoomHeader());
            EXPECT_TRUE(apptest::PumpUntil([&] { return standard->GetRoomHeader()->GetNetFrame() >= 5; }))
                << standard->GetRoomHeader()->GetNetFrame();

            // A login that no window asked for enters the open room again,
            // and the props the account now owns reach its package page.
            world.app.hall().streams().SetAccountJson(R"({"errorno": 0, "userid": 20000001, "info": [{"ID": 2001, "NUM": 5}]})");
            const size_t entries = EntriesOf(*world.room, kTesterId);
            ASSERT_TRUE(main.LoginByName(u"tester", u"ostrel123", nullptr));
            EXPECT_TRUE(apptest::PumpUntil([&] { return EntriesOf(*world.room, kTesterId) > entries; }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return room->GetConnection().GetRoomId() == kRoom; }));
            CWndPackageListEx* package = room->GetGiftBar() ? room->GetGiftBar()->GetPackagePage() : nullptr;
            ASSERT_TRUE(package);
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return package->Cells().size() == 1 && package->Cells()[0].propId == 2001 && package->Cells()[0].count == 5;
            })) << package->Cells().size();

            main.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            EXPECT_FALSE(main.IsRoomShown());
            EXPECT_TRUE(::IsWindow(main.m_hWnd)) << "the client runs on";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallRelays, AManagersRoomMenuAndHidingTheIdentityInARoom)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            CPlayerDlg* room = EnterTheRoom(main, u"admin");
            ASSERT_TRUE(room);
            // A system manager's room menu has the managers' items, not the owner's own.
            const std::vector<UINT> offered = RoomMenuCommands(main);
            EXPECT_TRUE(Offers(offered, 32994) && Offers(offered, 33060));
            EXPECT_FALSE(Offers(offered, 33059));
            main.m_userInfo.SendMessage(WM_COMMAND, ID_USER_HIDE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return world.room->CountOf(0x2014) == 1; }));
            EXPECT_EQ(world.room->CountOf(0x2015), 0u);
            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            // Without a room only the own word changes.
            const DWORD now = g_GlobalData.CurrentUser.roleWord;
            main.m_userInfo.SendMessage(WM_COMMAND, ID_USER_HIDE, 0);
            EXPECT_EQ(g_GlobalData.CurrentUser.roleWord, now ^ 0x80u);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// A room link that comes while the user logs in is followed after the login,
// not at once as a guest.
TEST(LanmoorHallRelays, ARoomLinkDuringTheLoginWaitsForIt)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.FindRoom(kRoom) != nullptr; }));
            EXPECT_EQ(apptest::SendWebCommand(main, 12007, u"zwlive://EnterRoom/?roomid=10001"), TRUE);
            EXPECT_EQ(main.GetRoomWindow(), nullptr) << "entered as a guest with the login dialog open";
            EXPECT_TRUE(main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible());
            ASSERT_TRUE(apptest::SubmitLogin(main, u"tester"));
            EXPECT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom;
            }));
            EXPECT_EQ(g_GlobalData.CurrentUser.userId, kTesterId);
            if (CPlayerDlg* room = main.GetRoomWindow())
                room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; });
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// Closing the waiting box of a room that does not answer gives the user the
// hall back: shown, not minimised, without the room.
TEST(LanmoorHallRelays, GivingUpARoomEntryBringsBackTheHall)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            world.room->SetStalled(true);
            bool closed = false;
            uitest::NextModal<CDialogWaitting> waiting([&](CDialogWaitting& box) {
                closed = true;
                main.ShowWindow(SW_MINIMIZE); // the user had put the hall away meanwhile
                box.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WAITTING_CLOSE, BN_CLICKED), 0);
            });
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] { return closed; }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            EXPECT_TRUE(main.IsWindowVisible() && !main.IsIconic());
            EXPECT_FALSE(main.IsRoomShown());
            world.room->SetStalled(false);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallRelays, TheChatInputsGamesComeInFrontWithTheRoomAndFollowTheGameUpdater)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            CPlayerDlg* room = EnterTheRoom(main, u"tester");
            ASSERT_TRUE(room);
            CWndPopGameBar* games = room->GetChatView()->ToolBar().GetGamesPopup();
            ASSERT_TRUE(games && games->GetSafeHwnd());

            // The room tab and a restore of the client put the games popup
            // back in front of the room.
            room->BringWindowToTop();
            ASSERT_TRUE(InFront(room, games));
            main.SendMessage(WM_COMMAND, kRoomTabId, 0);
            EXPECT_TRUE(InFront(games, room));
            room->BringWindowToTop();
            main.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_TRUE(InFront(games, room));

            // The game updater's install: the popup reads the new game list.
            const int before = games->GetGameCount();
            std::filesystem::create_directories(world.app.programFolder() + "/Game");
            const CString file = GameListPath(g_GlobalData.AppPath, g_GlobalData.GetPartnerId());
            for (int i = 1; i <= before + 2; ++i)
                WritePrivateProfileStringW(FormatText(u"GAME_%d", i).c_str(), u"NAME", FormatText(u"游戏%d", i).c_str(), file);
            main.GetUpdaterStates().GameState = 2;
            main.GetUpdaterStates().PendingGame = 7;
            main.SendMessage(WM_GAME_UPDATED, 0, 1);
            EXPECT_EQ(g_GlobalData.GameBuilderId, 7);
            EXPECT_EQ(games->GetGameCount(), before + 2);

            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

TEST(LanmoorHallRelays, AnAccountLoginClearsAScreenRoomsWhisperBox)
{
    EXPECT_TRUE(RunInChild([] {
        RoomWorld world;
        ASSERT_TRUE(world.Start());
        world.app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"admin", kBigScreenRoom));
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kBigScreenRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kBigScreenRoom && room->GetChatView();
            }));
            CPlayerDlg* room = main.GetRoomWindow();
            ASSERT_TRUE(dynamic_cast<CBigScreenDlg*>(room));
            CChatToolBar& bar = room->GetChatView()->ToolBar();
            // A system manager may whisper to the one he talks to.
            bar.SetTarget(u"星光", kStarId);
            bar.SetWhisper(true);
            ASSERT_TRUE(bar.IsWhisper());
            // A login for another window (so the room is not entered again).
            uitest::RecordingWnd requester(CRect(0, 0, 10, 10), WS_POPUP);
            ASSERT_TRUE(main.LoginByName(u"admin", u"ostrel123", &requester));
            ASSERT_TRUE(apptest::PumpUntil([&] { return !requester.Of(WM_LOGIN_FINISHED).empty(); }));
            EXPECT_FALSE(bar.IsWhisper());
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
