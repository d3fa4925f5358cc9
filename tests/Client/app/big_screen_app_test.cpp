// Two clients in the big-screen room (kind 4, managed by tester2), each a
// Lanmoor of its own against one fake room server and AV relay: tester
// takes the public mic, and tester2 reads "…上一麦主持!" and sees tester's
// moving test picture on the large host screen, with the caption bar, the
// fans, gift and horn bars, the mic bars and the status strip around it and
// the free-gift count-down running; tester's free-gift box sends one of his
// free gifts to tester2 and plays its effect. Under a display server
// tester2's room is saved as big_screen_room.png.
#include "app_harness.h"
#include "page_text.h"

#include "av_relay_server.h"
#include "big_screen_dlg.h"
#include "chat_view.h"
#include "chat_view_rules.h"
#include "fake_room_server.h"
#include "hall_messages.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "room_rights.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "stage_bar.h"
#include "wnd_horn_msg_bar.h"
#include "temp_folder.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using apptest::AppHarness;

namespace {

constexpr int32_t kRoom = 10004, kTesterId = 20000001, kTester2Id = 20000002;
constexpr int32_t kOtherPartner = 9;
constexpr int32_t kFreeGiftProp = 1066;

// The test picture is a bright ball on black: both show.
bool ShowsTestPicture(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    bool bright = false, dark = false;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const int green = GetGValue(uitest::BackingPixel(picture, x, y));
            bright = bright || green > 160;
            dark = dark || green < 48;
        }
    return bright && dark;
}

struct Markers {
    std::string folder;
    void Set(const char* name) const { std::ofstream(folder + name) << "1"; }
    bool WaitFor(const char* name) const
    {
        return apptest::PumpUntil([&] { return std::filesystem::exists(folder + name); });
    }
};

CBigScreenDlg* EnterRoom(CMainFrameDlg& main, const char16_t* account)
{
    if (!apptest::LogInUntilListed(main, account, kRoom)) {
        ADD_FAILURE() << "the room is not listed after the login";
        return nullptr;
    }
    // A hall click: the listed room's kind picks the window (a page's room
    // link names no kind).
    main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
    apptest::PumpUntil([&] {
        CPlayerDlg* room = main.GetRoomWindow();
        return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() && room->GetUserBar();
    });
    return dynamic_cast<CBigScreenDlg*>(main.GetRoomWindow());
}

bool Lists(CPlayerDlg& room, int32_t userId)
{
    const std::vector<RoomUserRecord> users = room.GetUserBar()->Users();
    return std::any_of(users.begin(), users.end(), [&](const RoomUserRecord& u) { return u.userId == userId; });
}

bool ChatShows(CPlayerDlg& room, const char16_t* text) { return apptest::ChatText(*room.GetChatView()).Find(text) >= 0; }

std::string Placed(CWnd* child)
{
    CRect r;
    child->GetWindowRect(&r);
    child->GetParent()->ScreenToClient(&r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

pid_t StartClient(const fake::FakeRoomServer& server, const fake::FakeAccount* extra,
                  const std::function<void(CMainFrameDlg&)>& scenario)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    {
        AppHarness app;
        app.InstallWebBridge();
        if (!app.Start())
            ::_exit(2);
        if (extra)
            app.hall().AddAccount(*extra);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        CRoomAV::SetModuleFolder(u"" OSTREL_PROGRAM_DIR);
        app.RunClient({}, scenario);
    }
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

bool Passed(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(LanmoorBigScreenRoom, TheHostOnSeatOneFillsTheOtherClientsHostScreen)
{
    setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
    TempFolder folder;
    const Markers markers{folder.path()};
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    fake::FakeRoomServer server(fake::FakeRoomServer::Options{"127.0.0.1", 0});
    ASSERT_TRUE(server.Start());
    fake::FurnishSampleRooms(server);
    fake::RoomFurnishing room;
    room.name = "大屏幕房间";
    room.avAddress = server.address();
    room.avPort = relay.port();
    const std::string relayAddress = "127.0.0.1:" + std::to_string(relay.port());
    room.avServerList = relayAddress + ";" + relayAddress;
    room.roles[kTester2Id] = fake::kRoleRoomManager;
    room.managerId = kTester2Id;
    room.freeGiftSeconds = 300;
    server.SetRoom(kRoom, room);
    server.SetPackageCount(kTesterId, kFreeGiftProp, 2);

    const pid_t tester = StartClient(server, nullptr, [&](CMainFrameDlg& main) {
        CBigScreenDlg* room = EnterRoom(main, u"tester");
        ASSERT_NE(room, nullptr) << "the big-screen room window";
        ASSERT_TRUE(markers.WaitFor("tester2-in"));
        // The free gift goes to the manager only once this client knows him.
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTester2Id); }));
        // Out of the way of the other client's picture.
        main.ShowWindow(SW_HIDE);
        room->MoveWindow(1500, 0, 1200, 800);
        room->GetChatView()->SendMessage(WM_COMMAND, kCmdPublicSeat, 0);
        ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == kTesterId; }));
        EXPECT_EQ(room->GetHostBar()->GetMode(), 1) << "the own camera or test picture";
        // Two free gifts held: a click on the box sends one to the room's
        // manager, and the server's answer plays its effect over the host screen.
        // The box counts them from the room's timer notice: a click before it
        // sends nothing.
        ASSERT_NE(room->GetFreeStageMovie(), nullptr);
        ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetFreeStageMovie()->GetBadgeCount() > 0; }))
            << "the free gifts held";
        ::SendMessageW(room->GetFreeStageMovie()->GetHostWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        EXPECT_TRUE(apptest::PumpUntil([&] { return !room->EffectWindows().empty(); })) << "the free gift's effect";
        markers.Set("tester-saw-effect");
        EXPECT_TRUE(markers.WaitFor("tester2-saw-take"));
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    const fake::FakeAccount second{10002, "tester2", "ostrel123", kTester2Id, "tester2"};
    const pid_t tester2 = StartClient(server, &second, [&](CMainFrameDlg& main) {
        CBigScreenDlg* room = EnterRoom(main, u"tester2");
        ASSERT_NE(room, nullptr) << "the big-screen room window";
        room->MoveWindow(0, 0, 1200, 800);
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTesterId); }));
        markers.Set("tester2-in");

        // The room around the host screen, each child where the layout puts it.
        const BigScreenLayout l = room->CurrentLayout();
        ASSERT_TRUE(l.laidOut);
        ASSERT_NE(room->GetRoomHeader(), nullptr);
        EXPECT_EQ(Placed(room->GetRoomHeader()), Rect(l.header));
        EXPECT_EQ(l.header.left, 0) << "the caption bar is the window's top, the frame's caption gone";
        EXPECT_EQ(l.header.top, 0);
        EXPECT_TRUE(apptest::PumpUntil([&] { return room->GetRoomHeader()->GetTitle().Find(u"大屏幕房间") >= 0; }));
        const std::vector<std::pair<CWnd*, RECT>> children = {{room->GetFansBar(), l.right.fansBar},
                                           {room->GetGiftBar(), l.right.giftBar},
                                           {room->GetHornBar(), l.right.hornBar},
                                           {room->GetMicListBar(), l.left.micList},
                                           {room->GetManagerBar(), l.left.managerBar},
                                           {room->GetEggButton(), l.centre.goldenEgg},
                                           {room->GetTreasureButton(), l.centre.treasure},
                                           {room->GetOnAirClock(), l.centre.onAirClock}};
    for (const auto& [child, where] : children) {
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(Placed(child), Rect(where));
        }
        EXPECT_EQ(room->GetOnAirClock()->m_strText, CString(u"开播00:00"));
        ASSERT_NE(room->GetFreeStageMovie(), nullptr) << "the free-gift box";
        EXPECT_NE(room->GetFreeStageMovie()->GetHostWindow(), nullptr);
        EXPECT_TRUE(apptest::PumpUntil([&] { return room->Countdown().Seconds() > 0; }))
            << "the room's free-gift timer";

        ASSERT_TRUE(apptest::PumpUntil([&] { return ChatShows(*room, u"tester(20000001)上一麦主持!"); }));
        ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == kTesterId; }));
        EXPECT_EQ(room->GetHostBar()->GetMode(), 2);
        ASSERT_NE(room->AV().Engine(), nullptr);
        CWnd* video = room->AV().Engine()->GetUserVideoWnd(kTesterId);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->GetParent(), room->GetHostBar());
        CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(apptest::PumpUntil([&] { return ShowsTestPicture(picture); })) << "tester's picture";
        if (const char* shots = std::getenv("OSTREL_BIG_SCREEN_SHOT")) {
            // A display without a window manager leaves the iconic hall mapped.
            main.ShowWindow(SW_HIDE);
            room->BringWindowToTop();
            uitest::PumpUntil([] { return false; }, 1000);
            // The free-gift box floats over the room once its movie draws
            // (the ribbon is gold); a layered window is stacked by hand.
            CWnd* box = CWnd::FromHandle(room->GetFreeStageMovie()->GetHostWindow());
            EXPECT_TRUE(apptest::PumpUntil([&] { return (uitest::GrabbedPixel(box, CPoint(42, 45)) >> 24) > 0x80u; }));
            CWnd* badge = CWnd::FromHandle(room->GetFreeStageMovie()->GetBadgeWindow());
            EXPECT_TRUE(uitest::SaveStackedScreenshot({room, box, badge}, std::string(shots) + "big_screen_room.png"));
        }
        markers.Set("tester2-saw-take");
        // The manager stays until the other client's free gift has reached him.
        EXPECT_TRUE(markers.WaitFor("tester-saw-effect"));
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    EXPECT_TRUE(Passed(tester)) << "tester's client";
    EXPECT_TRUE(Passed(tester2)) << "tester2's client";
}
