// A room that floods its chat: the fake room server's generator sends 1,000
// lines a second to the sample room 测试房间一, which a real room window
// entered over Quillet; the room connection's flood control holds the lines
// back and releases them to the chat view and its real HTML panes.
//
// The baseline, in the same run, is a minimal pane that only appends: the
// same lines at the rate the room window released them, in a burst a second
// as its release tick hands them on, each a plain <div> of its text, posted
// from a worker to a window that writes them into an HTML pane emptied past
// 5,000 px like the chat view's. The ratio of the two
// is what the chat view's own work (routing, formatting, badges, time
// stamps, two panes) costs over showing the lines at all.
//
// Every 10 s both phases sample the memory: the program's resident memory
// with its anonymous, file-backed and shared parts, the C heap in use, the
// engine's processes (the renderers), and in the page the body's elements
// and the script heap; so whether memory levels off, and where it grows,
// shows. Prints the UI thread's CPU time over wall time of both, and the
// notices still queued at the end (the flood control's steady state: a
// tick a second releases a seventh of the waiting lines, so the queue nears
// seven seconds of lines within half a minute).
//   xvfb-run -a build/bench/room_flood_bench [--seconds N]   (default 60)
#include "chat_view.h"
#include "cwinapp.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "html_display_wnd.h"
#include "paths.h"
#include "process_memory.h"
#include "std_room_dlg.h"
#include "sample_rooms.h"
#include "skin_manager.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_engine_setup.h"
#include "wnd_user_bar.h"
#include "chat_view_parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kRoomId = 10001;
constexpr LONG kTesterId = 20000001;
constexpr double kLinesPerSecond = 1000;
constexpr UINT kSamplePeriodMs = 10000;
constexpr UINT WM_BASELINE_LINE = WM_APP + 1;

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

struct Sample {
    int atSeconds = 0;
    long rssKb = 0, anonKb = 0, fileKb = 0, shmemKb = 0; // this process
    long heapKb = 0;                                      // the C heap in use
    long engineKb = 0;                                    // the engine's processes, PSS
    bool pageAnswered = false;
    long elements = -1, bodyChars = -1, scrollHeight = -1;
    double scriptHeapMb = -1;                             // -1: the engine does not tell
};

struct Phase {
    double cpuOverWall = 0;
    std::vector<Sample> samples;
};

// Ends the UI thread's message loop after the phase's time, sampling the
// memory every 10 s and at the end, the page's figures from its view.
class PhaseClock : public CWnd {
public:
    Phase Run(int seconds, web::IWebView* page)
    {
        m_page = page;
        m_start = WallSeconds();
        CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        SetTimer(kSample, kSamplePeriodMs, nullptr);
        SetTimer(kEnd, static_cast<UINT>(seconds) * 1000, nullptr);
        const double cpu0 = ThreadCpuSeconds();
        RunMessageLoop();
        const double cpuOverWall = (ThreadCpuSeconds() - cpu0) / (WallSeconds() - m_start);
        TakeSample();
        uitest::PumpUntil([&] {
            for (const Sample& s : *m_samples)
                if (m_page && !s.pageAnswered)
                    return false;
            return true;
        }, 10000);
        DestroyWindow();
        return Phase{cpuOverWall, *m_samples};
    }

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id == kSample) {
            TakeSample();
            return;
        }
        KillTimer(kSample);
        KillTimer(kEnd);
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

private:
    void TakeSample()
    {
        const int self = getpid();
        Sample s;
        s.atSeconds = static_cast<int>(WallSeconds() - m_start + 0.5);
        s.rssKb = bench::RssKb(self);
        s.anonKb = bench::StatusKb(self, "RssAnon");
        s.fileKb = bench::StatusKb(self, "RssFile");
        s.shmemKb = bench::StatusKb(self, "RssShmem");
        const struct mallinfo2 heap = mallinfo2();
        s.heapKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
        s.engineKb = bench::DescendantsRssKb(true);
        const size_t index = m_samples->size();
        m_samples->push_back(s);
        if (!m_page)
            return;
        m_page->Evaluate(u"(function() { var b = document.body, m = performance.memory;"
                         u" return [b ? b.getElementsByTagName('*').length : 0, b ? b.innerHTML.length : 0,"
                         u" b ? b.scrollHeight : 0, m ? m.usedJSHeapSize : -1].join(' '); })()",
                         [samples = m_samples, index](const std::u16string& value) {
                             Sample& out = (*samples)[index];
                             std::istringstream in(WideToUtf8(value));
                             double script = -1;
                             in >> out.elements >> out.bodyChars >> out.scrollHeight >> script;
                             out.scriptHeapMb = script < 0 ? -1 : script / (1024.0 * 1024.0);
                             out.pageAnswered = true;
                         });
    }

    static constexpr UINT_PTR kSample = 1, kEnd = 2;
    web::IWebView* m_page = nullptr;
    double m_start = 0;
    // Shared with the page's answers, which may come after the phase.
    std::shared_ptr<std::vector<Sample>> m_samples = std::make_shared<std::vector<Sample>>();
};

BEGIN_MESSAGE_MAP(PhaseClock, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

Phase RunFor(int seconds, web::IWebView* page)
{
    PhaseClock clock;
    return clock.Run(seconds, page);
}

// The baseline: a pane that appends each line it is posted, nothing more.
class MinimalPaneWindow : public CWnd {
public:
    MinimalPaneWindow()
    {
        CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(20, 20, 560, 420), nullptr, 0);
        m_pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 540, 400), this, 1);
        m_pane.m_nSizeLimit = 5000;
        m_pane.AppendHtml(u"<html><head><style>body{margin:0;font:12px sans-serif}</style></head><body>", 1);
    }
    CHtmlDisplayWnd m_pane;
    long delivered = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_BASELINE_LINE)
            return CWnd::WindowProc(message, wParam, lParam);
        const std::string n = std::to_string(wParam);
        const std::u16string number(n.begin(), n.end());
        m_pane.AppendHtml((u"<div>小明 说： 第" + number + u"句：大家好！</div>").c_str(), 0);
        ++delivered;
        return 0;
    }
};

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
    PublicPaneOf(chat).GetView()->Evaluate(u"(function() { var t = document.body ? document.body.innerText.trim() : ''; "
                                          u"return t.substring(t.lastIndexOf('\\n') + 1); })()",
                                          [&](const std::u16string& value) { text = value, done = true; });
    uitest::PumpUntil([&] { return done; }, 5000);
    return WideToUtf8(text);
}

void PrintSamples(const char* name, const Phase& phase)
{
    std::printf("  %s, every 10 s: s, program RSS MB (anon/file/shmem), C heap MB, engine PSS MB, "
                "page elements, body chars, height px, script heap MB\n", name);
    for (const Sample& s : phase.samples)
        std::printf("    %4d  %6.1f (%6.1f/%5.1f/%5.1f)  %6.1f  %6.1f  %6ld %8ld %6ld  %6.2f\n", s.atSeconds,
                    s.rssKb / 1024.0, s.anonKb / 1024.0, s.fileKb / 1024.0, s.shmemKb / 1024.0, s.heapKb / 1024.0,
                    s.engineKb / 1024.0, s.elements, s.bodyChars, s.scrollHeight, s.scriptHeapMb);
}

// Program and engine memory at the end over at 10 s.
void PrintGrowth(const char* name, const Phase& phase)
{
    if (phase.samples.size() < 2)
        return;
    const Sample& first = phase.samples.front();
    const Sample& last = phase.samples.back();
    auto ratio = [](long end, long start) { return start > 0 ? static_cast<double>(end) / static_cast<double>(start) : 0.0; };
    std::printf("  %s memory, %d s over %d s: program %.3f, engine %.3f, C heap %.3f (goal about 1.0)\n", name,
                last.atSeconds, first.atSeconds, ratio(last.rssKb, first.rssKb), ratio(last.engineKb, first.engineKb),
                ratio(last.heapKb, first.heapKb));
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
    if (seconds < 11)
        return Fail("--seconds must be at least 11");

    web::AllowRootForTool();
    // The page's script heap in bytes rather than in coarse steps.
    if (!std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-precise-memory-info", 1);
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
    if (room->Visit().ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0) != 1)
        return Fail("the room connection did not take the entry");
    CRoomConnection& connection = room->GetConnection();
    if (!uitest::PumpUntil([&] { return connection.GetRoomId() == kRoomId && !room->GetUserBar()->Users().empty(); },
                           10000))
        return Fail("the room was not entered");
    CChatView* chat = room->GetChatView();
    if (!chat || !uitest::PumpUntil([&] { return PublicPaneOf(*chat).IsReady() && !PublicPaneOf(*chat).HasStepsUnderWay(); },
                                    30000))
        return Fail("the chat view's public pane did not load");
    uitest::PumpFor(500); // the entry's lines and members settle

    fake::ChatGenerator flood;
    flood.roomId = kRoomId;
    flood.linesPerSecond = kLinesPerSecond;
    flood.seconds = seconds;
    server.StartChat(flood);
    const Phase view = RunFor(seconds, PublicPaneOf(*chat).GetView());
    const size_t queued = connection.QueuedNoticeCount();
    const LONG heldBack = connection.HeldBackCount();
    const size_t sent = server.ChatLinesSent(kRoomId);
    const std::string lastRow = LastPaneLine(*chat);
    server.StopChat(kRoomId);
    room.reset();
    server.Stop();
    const size_t released = sent > static_cast<size_t>(heldBack) ? sent - static_cast<size_t>(heldBack) : 0;

    // The same lines at the rate the room window released them, into the minimal pane.
    MinimalPaneWindow minimal;
    if (!uitest::PumpUntil([&] { return minimal.m_pane.IsReady() && !minimal.m_pane.HasStepsUnderWay(); }, 30000))
        return Fail("the minimal pane did not load");
    const HWND target = minimal.m_hWnd;
    const double rate = static_cast<double>(released) / seconds;
    const long total = static_cast<long>(released);
    std::atomic<bool> stop{false};
    // In a burst a second, as the room window's release tick hands them on.
    std::thread worker([&] {
        const auto start = std::chrono::steady_clock::now();
        long posted = 0;
        for (int second = 1; posted < total && !stop; ++second) {
            std::this_thread::sleep_until(start + std::chrono::seconds(second));
            for (const long due = std::min(total, static_cast<long>(rate * second)); posted < due; ++posted)
                ::PostMessageW(target, WM_BASELINE_LINE, static_cast<WPARAM>(posted + 1), 0);
        }
    });
    const Phase baseline = RunFor(seconds, minimal.m_pane.GetView());
    stop = true;
    worker.join();

    std::printf("room flood: %.0f lines a second for %d s, fake room server -> Quillet -> room connection -> "
                "room window -> chat view with its real panes\n",
                kLinesPerSecond, seconds);
    std::printf("  chat view: UI-thread CPU/wall %.4f (goal under 0.5)\n", view.cpuOverWall);
    std::printf("  baseline, a minimal pane appending the %.0f lines a second released: UI-thread CPU/wall %.4f, "
                "%ld lines delivered\n",
                rate, baseline.cpuOverWall, minimal.delivered);
    std::printf("  ratio chat view / minimal pane: %.2f\n",
                baseline.cpuOverWall > 0 ? view.cpuOverWall / baseline.cpuOverWall : 0.0);
    PrintGrowth("chat view", view);
    PrintGrowth("minimal pane", baseline);
    PrintSamples("chat view", view);
    PrintSamples("minimal pane", baseline);
    std::printf("  queued notices at the end: %zu, held-back lines %ld = %.1f s of lines (expected about 7 s); "
                "lines sent %zu, released (sent less held back) %zu\n",
                queued, static_cast<long>(heldBack), heldBack / kLinesPerSecond, sent, released);
    std::printf("  last chat row: %s\n", lastRow.c_str());
    return 0;
}
