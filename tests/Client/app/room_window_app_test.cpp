// The room window end to end: from the hall's room search the user enters
// 测试房间一 of the sample community on the fake room server, sees its
// welcome, its members and a second client arriving, and leaves by the close
// box; the other client sees him come and go, and the room's network thread
// ends with the window.
#include "app_harness.h"
#include "player_dlg.h"
#include "page_text.h"

#include "chat_view.h"
#include "child_window.h"
#include "dialog_login.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "room_client.h"
#include "std_room_dlg.h"
#include "wnd_sscreen_manager_bar.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "tcp_client.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_user_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>

using apptest::AppHarness;
using apptest::PageText;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kTesterId = 20000001, kTester2Id = 20000002, kXiaoMing = 30000001;
// Not the client's own site, so it enters no room by itself after the login.
constexpr int32_t kOtherPartner = 9;

// The network threads of this process, by the name their clients give them.
std::set<int> NetworkThreads()
{
    std::set<int> ids;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (dirent* task = ::readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name == kTcpClientThreadName)
                ids.insert(std::atoi(task->d_name));
        }
        ::closedir(tasks);
    }
    return ids;
}

// Threads of `now` that `before` did not have.
std::set<int> Added(const std::set<int>& before, const std::set<int>& now)
{
    std::set<int> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(added, added.end()));
    return added;
}

CString Title(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

bool Shows(CChatView& chat, const char16_t* part) { return apptest::ChatText(chat).Find(part) >= 0; }

bool Lists(const CWndUserBar& users, int32_t userId)
{
    const std::vector<RoomUserRecord> listed = users.Users(); // a copy: one vector to walk
    return std::any_of(listed.begin(), listed.end(), [&](const RoomUserRecord& user) { return user.userId == userId; });
}

std::vector<int32_t> Leaving(const fake::FakeRoomServer& server, int32_t userId)
{
    std::vector<int32_t> ids;
    for (int32_t id : server.CommandsOf(userId))
        if (id == fake::kRoomQuit || id == fake::kRoomLeave)
            ids.push_back(id);
    return ids;
}

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[256];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
        if (::pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

// The sink's volume in percent as the sound server reports it, -1 unread.
int SinkPercent()
{
    const std::string text = Shell("pactl get-sink-volume @DEFAULT_SINK@");
    const size_t slash = text.find(" / ");
    return slash == std::string::npos ? -1 : std::atoi(text.c_str() + slash + 3);
}

} // namespace

// The room's manager bar shows the levels and mutes of the sound server
// that the settings program shows, and its slider moves the server's.
TEST(LanmoorRoomWindow, TheManagerBarShowsAndSetsTheSoundServersLevels)
{
    if (Shell("pactl info 2>/dev/null").empty())
        GTEST_SKIP() << "no PulseAudio server answers; scripts/test starts one";
    ASSERT_FALSE(Shell("pactl set-sink-volume @DEFAULT_SINK@ 49152 && pactl set-sink-mute @DEFAULT_SINK@ 0 && "
                       "pactl set-source-volume @DEFAULT_SOURCE@ 32768 && echo ok")
                     .empty());
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge();
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                auto* room = dynamic_cast<CStdRoomDlg*>(main.GetRoomWindow());
                return room && room->GetManagerBar() && room->GetManagerBar()->GetSafeHwnd();
            }));
            CWndSScreenManangerBar& bar = *dynamic_cast<CStdRoomDlg*>(main.GetRoomWindow())->GetManagerBar();
            EXPECT_EQ(75, bar.SpeakerSlider().GetPos());
            EXPECT_EQ(0, ChildWindow<CSkinButtonEx>(bar, MicBarId::SpeakerMute).GetToggle());
            EXPECT_EQ(50, bar.MicSlider().GetPos());
            // The recording mutes are left out: every client that quits puts
            // back the ones it found, and other scenarios quit meanwhile.

            CRect slider;
            bar.SpeakerSlider().GetClientRect(&slider);
            uitest::Click(&bar.SpeakerSlider(), CPoint(slider.Width() / 4, slider.Height() / 2));
            ASSERT_TRUE(apptest::PumpUntil([&] { return bar.SpeakerSlider().GetPos() < 50; }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return SinkPercent() == bar.SpeakerSlider().GetPos(); }))
                << SinkPercent() << " against " << bar.SpeakerSlider().GetPos();
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
    Shell("pactl set-sink-volume @DEFAULT_SINK@ 65536; pactl set-source-volume @DEFAULT_SOURCE@ 65536");
}

TEST(LanmoorRoomWindow, EntersFromTheHallPageShowsWhoIsThereAndLeavesCleanly)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge(); // the hall page's 进入 goes through it
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, kOtherPartner);

        // tester2 is in the room first, on a session of its own.
        RoomClient tester2(kTester2Id, u"tester2");
        ASSERT_TRUE(tester2.Enter(server, kRoom));

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            // The hall's (a login connection may still be ending: only new ones count).
            const std::set<int> hallThreads = NetworkThreads();

            // 进入 on the room search's page.
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() && room->GetUserBar();
            })) << "room window " << (main.GetRoomWindow() ? "made" : "none") << ", fake members "
                         << server.Members(kRoom).size();
            CPlayerDlg* room = main.GetRoomWindow();
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.IsIconic(); })) << "the hall steps aside";
            const std::set<int> roomThreads = Added(hallThreads, NetworkThreads());
            EXPECT_EQ(roomThreads.size(), 1u) << "the room's network thread";
            EXPECT_TRUE(apptest::PumpUntil([&] { return Title(*room) == u"视频房间(测试房间一)"; }))
                << WideToUtf8(Title(*room).GetString());
            CChatView& chat = *room->GetChatView();
            EXPECT_TRUE(apptest::PumpUntil([&] { return Shows(chat, u"欢迎来到测试房间一！"); }));
            const CWndUserBar& users = *room->GetUserBar();
            EXPECT_TRUE(apptest::PumpUntil([&] { return Lists(users, kXiaoMing) && Lists(users, kTester2Id) && Lists(users, kTesterId); }));
            if (const char* folder = std::getenv("OSTREL_ROOM_SHOT")) {
                // A display without a window manager leaves the iconic hall mapped.
                room->BringWindowToTop();
                uitest::PumpUntil([] { return false; }, 1000);
                EXPECT_TRUE(uitest::SaveScreenGrab(room, std::string(folder) + "room_window.png"));
            }

            // The other client saw tester arrive by name.
            ASSERT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                return c.slot == "OnUserEnter" && !c.null && c.As<RoomUserRecord>().userId == kTesterId;
            }));
            for (const SinkCall& c : tester2.sink.CallsOf("OnUserEnter"))
                if (!c.null && c.As<RoomUserRecord>().userId == kTesterId)
                    EXPECT_EQ(std::u16string(c.As<RoomUserRecord>().name), u"tester");

            // The close box leaves: the other client sees him go, the window
            // and its network thread are gone, the hall is back.
            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr && !main.IsIconic(); }));
            EXPECT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
                return c.slot == "OnUserLeave" && !c.values.empty() && c.values[0] == kTesterId;
            }));
            EXPECT_TRUE(server.WaitFor(fake::kRoomLeave, 1, apptest::ScenarioTimeLeftMs()));
            EXPECT_EQ(Leaving(server, kTesterId), (std::vector<int32_t>{fake::kRoomQuit, fake::kRoomLeave}));
            EXPECT_TRUE(apptest::PumpUntil([&] {
                const std::set<int> now = NetworkThreads();
                return std::none_of(roomThreads.begin(), roomThreads.end(), [&](int id) { return now.count(id) != 0; });
            })) << "the room's network thread ended";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
