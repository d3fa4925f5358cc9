// A room that floods its chat: the fake room server's generator sends 1,000
// lines a second to the sample room 测试房间一, which a real room window
// entered over Quillet; the room connection's flood control holds the lines
// back and releases them to the chat stand-in. The same window idle in the
// same room for the same time is the baseline.
//
// Prints the UI thread's CPU time over wall time, resident memory at the end
// over at half time, and the notices still queued at the end (the flood
// control's steady state, where the release rate equals the arrival rate:
// a tick a second releases a seventh of the waiting lines, so the queue
// nears seven seconds of lines within half a minute; a short run ends below).
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/room_flood_bench [--seconds N]
#include "chat_view.h"
#include "cwinapp.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "paths.h"
#include "room_windows.h"
#include "sample_rooms.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_user_bar.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kRoomId = 10001;
constexpr LONG kTesterId = 20000001;
constexpr double kLinesPerSecond = 1000;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double WallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Phase {
    double cpuOverWall = 0;
    double residentHalf = 0, residentEnd = 0;
};

// Ends the UI thread's message loop after the phase's time, taking the
// resident memory at half time on the way.
class PhaseClock : public CWnd {
public:
    Phase Run(int seconds)
    {
        CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        SetTimer(kHalf, static_cast<UINT>(seconds) * 500, nullptr);
        SetTimer(kEnd, static_cast<UINT>(seconds) * 1000, nullptr);
        const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
        RunMessageLoop();
        m_phase.cpuOverWall = (ThreadCpuSeconds() - cpu0) / (WallSeconds() - wall0);
        m_phase.residentEnd = ResidentMegabytes();
        DestroyWindow();
        return m_phase;
    }

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        KillTimer(id);
        if (id == kHalf)
            m_phase.residentHalf = ResidentMegabytes();
        else
            PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kHalf = 1, kEnd = 2;
    Phase m_phase;
};

BEGIN_MESSAGE_MAP(PhaseClock, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

Phase RunFor(int seconds)
{
    PhaseClock clock;
    return clock.Run(seconds);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "room_flood_bench: %s\n", what);
    return 1;
}

// The last line the public chat pane shows.
std::string LastPaneLine(CChatView& chat)
{
    std::u16string text;
    bool done = false;
    chat.PublicPane().GetView()->Evaluate(u"(function() { var t = document.body ? document.body.innerText.trim() : ''; "
                                          u"return t.substring(t.lastIndexOf('\\n') + 1); })()",
                                          [&](const std::u16string& value) { text = value, done = true; });
    uitest::PumpUntil([&] { return done; }, 5000);
    return WideToUtf8(text);
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N]   (default 60)\n", argv[0]);
            return 2;
        }
    }
    if (seconds < 2)
        return Fail("--seconds must be at least 2");

    InitWindowLayer(argc, argv);
    fake::FakeRoomServer server;
    std::string error;
    if (!server.Start(&error))
        return Fail(("the fake room server did not start: " + error).c_str());
    fake::FurnishSampleRooms(server);

    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
    g_SkinManager.CreateFonts();
    g_SkinManager.SetDefaultTheme();
    g_SkinManager.ReloadSkinBitmaps();
    g_GlobalData.CurrentUser = {};
    g_GlobalData.CurrentUser.userId = kTesterId;
    std::memcpy(g_GlobalData.CurrentUser.nickName, u"测试员", 6);

    auto room = std::make_unique<CStdRoomDlg>();
    if (!room->CreateRoomWindow())
        return Fail("the room window was not made");
    room->ShowWindow(SW_SHOW);
    if (room->ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0) != 1)
        return Fail("the room connection did not take the entry");
    CRoomConnection& connection = room->GetConnection();
    if (!uitest::PumpUntil([&] { return connection.GetRoomId() == kRoomId && !room->GetUserBar()->Users().empty(); },
                           10000))
        return Fail("the room was not entered");
    uitest::PumpFor(500); // the entry's lines and members settle

    const Phase idle = RunFor(seconds);

    fake::ChatGenerator flood;
    flood.roomId = kRoomId;
    flood.linesPerSecond = kLinesPerSecond;
    flood.seconds = seconds;
    server.StartChat(flood);
    const Phase busy = RunFor(seconds);
    const size_t queued = connection.QueuedNoticeCount();
    const LONG heldBack = connection.HeldBackCount();
    const size_t sent = server.ChatLinesSent(kRoomId);
    const std::string lastRow = LastPaneLine(*room->GetChatView());

    room.reset();
    server.Stop();

    std::printf("room flood: %.0f lines a second for %d s, fake room server -> Quillet -> room connection -> "
                "room window -> chat view\n",
                kLinesPerSecond, seconds);
    std::printf("  baseline, the same window idle in the room for %d s: UI-thread CPU/wall %.5f, "
                "resident %.1f MB at %d s, %.1f MB at %d s (ratio %.3f)\n",
                seconds, idle.cpuOverWall, idle.residentHalf, seconds / 2, idle.residentEnd, seconds,
                idle.residentEnd / idle.residentHalf);
    const size_t released = sent - static_cast<size_t>(heldBack);
    std::printf("  flood: UI-thread CPU/wall %.5f (goal under 0.5; the idle window's %.5f), "
                "%.1f us of UI-thread CPU a released line\n",
                busy.cpuOverWall, idle.cpuOverWall,
                released ? (busy.cpuOverWall - idle.cpuOverWall) * seconds * 1e6 / static_cast<double>(released) : 0.0);
    std::printf("  flood: resident %.1f MB at %d s, %.1f MB at %d s: ratio %.3f (goal flat, about 1.0)\n",
                busy.residentHalf, seconds / 2, busy.residentEnd, seconds, busy.residentEnd / busy.residentHalf);
    std::printf("  queued notices at the end: %zu, held-back lines %ld = %.1f s of lines (expected about 7 s); "
                "lines sent %zu, released (sent less held back) %zu\n",
                queued, static_cast<long>(heldBack), heldBack / kLinesPerSecond, sent, released);
    std::printf("  last chat row: %s\n", lastRow.c_str());
    return 0;
}
