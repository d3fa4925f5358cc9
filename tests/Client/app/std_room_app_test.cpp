// Two clients in the standard room, each a Lanmoor of its own (program and
// runtime folders of their own) against one fake room server and AV relay:
// when tester takes the public mic from the chat view's mic menu, tester2
// reads "…上一麦主持!" and sees tester's moving test picture in host bar 1;
// tester's 下麦 gives tester2 "…下一麦停止主持了!" and an empty bar.
#include "app_harness.h"
#include "page_text.h"

#include "av_relay_server.h"
#include "chat_view.h"
#include "chat_view_rules.h"
#include "fake_room_server.h"
#include "main_frame_dlg.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "std_room_dlg.h"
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

constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002;
// Partner 0 is the client's own site, so this value lists the rooms as another partner's.
constexpr int32_t kOtherPartner = 9;

// The test picture is a bright ball on black: both show.
bool ShowsTestPicture(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    // Every second pixel is sampled in both directions, by its green value alone. A window still
    // black gives only dark and a plain bright one only bright, so neither passes; a value such as
    // 100 counts for neither, and an empty window gives false.
    bool bright = false, dark = false;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const int green = GetGValue(uitest::BackingPixel(picture, x, y));
            bright = bright || green > 160;
            dark = dark || green < 48;
        }
    return bright && dark;
}

// The two clients tell each other how far they got by marker files.
struct Markers {
    // Joined to the marker's name without a separator, so it must end in a slash. Files serve here
    // because the clients are separate processes and share no variables.
    std::string folder;
    void Set(const char* name) const { std::ofstream(folder + name) << "1"; }
    bool WaitFor(const char* name) const
    {
        return apptest::PumpUntil([&] { return std::filesystem::exists(folder + name); });
    }
};

CStdRoomDlg* EnterRoom(CMainFrameDlg& main, const char16_t* account)
{
    if (!apptest::LogInUntilListed(main, account, kRoom) || !apptest::PressEnterOnSearchPage(main, u"测试", kRoom))
        return nullptr;
    // Callers use the chat view and user bar right away, so the wait covers both as well as the
    // connection's room id.
    apptest::PumpUntil([&] {
        CPlayerDlg* room = main.GetRoomWindow();
        return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() && room->GetUserBar();
    });
    // Gives nullptr also when the room window is of another type, which the callers' ASSERT_NE
    // reports.
    return dynamic_cast<CStdRoomDlg*>(main.GetRoomWindow());
}

bool Lists(CPlayerDlg& room, int32_t userId)
{
    const std::vector<RoomUserRecord> users = room.GetUserBar()->Users();
    return std::any_of(users.begin(), users.end(), [&](const RoomUserRecord& u) { return u.userId == userId; });
}

bool ChatShows(CPlayerDlg& room, const char16_t* text) { return apptest::ChatText(*room.GetChatView()).Find(text) >= 0; }

// One client in a child process of its own.
pid_t StartClient(const fake::FakeRoomServer& server, const char16_t* account, const fake::FakeAccount* extra,
                  const std::function<void(CMainFrameDlg&)>& scenario)
{
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    {
        // _exit runs no destructors, so this block ends the web site and the harness before the
        // child leaves.
        AppHarness app;
        app.InstallWebBridge();
        if (!app.Start())
            ::_exit(2);
        // Each child has a fake hall of its own, so an extra account must be added here, after the
        // fork.
        if (extra)
            app.hall().AddAccount(*extra);
        // The client connects to the server the parent started; the child's copy only supplies its
        // address and port.
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        // The build's engine: the scratch program folder has no libraries.
        CRoomAV::SetModuleFolder(u"" OSTREL_PROGRAM_DIR);
        app.RunClient({}, scenario);
    }
    // _exit does not flush stdio either, and failure messages could be lost without this.
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

bool Passed(pid_t child)
{
    int status = 0;
    // A child ended by a signal fails WIFEXITED, so a crash counts as failed just like exit codes
    // 1 and 2.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// The markers set the order: tester takes the mic after "tester2-in", gives it up after
// "tester2-saw-take" and quits after "tester2-saw-leave". Each change thus happens while the other
// client is in the room to see it.
TEST(LanmoorStandardRoom, ThePublicMicReachesTheOtherClientWithItsLinesAndVideo)
{
    // Set before the forks so both clients inherit it; the 0 keeps a value that is already set.
    setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
    TempFolder folder;
    const Markers markers{folder.path()};
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    fake::FakeRoomServer server(fake::FakeRoomServer::Options{"127.0.0.1", 0});
    ASSERT_TRUE(server.Start());
    fake::FurnishSampleRooms(server);
    fake::RoomFurnishing room;
    room.name = "测试房间一";
    room.avAddress = server.address();
    room.avPort = relay.port();
    const std::string relayAddress = "127.0.0.1:" + std::to_string(relay.port());
    room.avServerList = relayAddress + ";" + relayAddress;
    server.SetRoom(kRoom, room);

    const pid_t tester = StartClient(server, u"tester", nullptr, [&](CMainFrameDlg& main) {
        CStdRoomDlg* room = EnterRoom(main, u"tester");
        ASSERT_NE(room, nullptr) << "the standard room window";
        ASSERT_TRUE(markers.WaitFor("tester2-in"));
        // 排麦's menu: 上公麦.
        room->GetChatView()->SendMessage(WM_COMMAND, kCmdPublicSeat, 0);
        ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == kTesterId; }));
        EXPECT_EQ(room->GetHostAVBar(1)->GetMode(), 1) << "the own camera or test picture";
        EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(*room, u"tester(20000001)上一麦主持!"); }));
        ASSERT_TRUE(markers.WaitFor("tester2-saw-take"));
        // The mic button, pressed again: 下麦.
        room->GetChatView()->SendMessage(WM_COMMAND, kCmdMicMenu, 0);
        EXPECT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == 0; }));
        // tester stays until the other client has seen the empty mic, so that change comes from
        // the command and not from tester leaving the room.
        EXPECT_TRUE(markers.WaitFor("tester2-saw-leave"));
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    // The password must be the one SubmitLogin types.
    const fake::FakeAccount second{10002, "tester2", "ostrel123", kTester2Id, "tester2"};
    const pid_t tester2 = StartClient(server, u"tester2", &second, [&](CMainFrameDlg& main) {
        CStdRoomDlg* room = EnterRoom(main, u"tester2");
        ASSERT_NE(room, nullptr) << "the standard room window";
        ASSERT_TRUE(apptest::PumpUntil([&] { return Lists(*room, kTesterId); }));
        markers.Set("tester2-in");
        ASSERT_TRUE(apptest::PumpUntil([&] { return ChatShows(*room, u"tester(20000001)上一麦主持!"); }));
        ASSERT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == kTesterId; }));
        EXPECT_EQ(room->GetHostAVBar(1)->GetMode(), 2);
        ASSERT_NE(room->AV().Engine(), nullptr);
        CWnd* video = room->AV().Engine()->GetUserVideoWnd(kTesterId);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->GetParent(), room->GetHostAVBar(1));
        CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
        ASSERT_NE(picture, nullptr);
        // EXPECT lets the scenario go on to set the marker, so a missing picture does not leave
        // tester waiting for it until the deadline.
        EXPECT_TRUE(apptest::PumpUntil([&] { return ShowsTestPicture(picture); })) << "tester's picture";
        markers.Set("tester2-saw-take");
        EXPECT_TRUE(apptest::PumpUntil([&] { return ChatShows(*room, u"tester(20000001)下一麦停止主持了!"); }));
        EXPECT_TRUE(apptest::PumpUntil([&] { return room->GetMicUserId(1) == 0; }));
        markers.Set("tester2-saw-leave");
        main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
    });
    // Passed blocks until the child ends, which keeps the relay, the room server and the marker
    // folder alive for both clients.
    EXPECT_TRUE(Passed(tester)) << "tester's client";
    EXPECT_TRUE(Passed(tester2)) << "tester2's client";
}
