// A chat pane under load: a worker posts 1,000 lines a second to a window
// that appends each one to an HTML pane emptied past 5,000 px, and, in the
// same run, to a plain text edit trimmed alike. Reports the UI thread's
// busy share for both and their ratio (the engine's cost), the lines
// delivered, and the memory of the program and of the engine's processes at
// 10 s and at the end.
//   xvfb-run -a build/bench/html_pane_bench [--seconds 60]
#include "cwinapp.h"
#include "html_display_wnd.h"
#include "paths.h"
#include "process_memory.h"
#include "richedit.h"
#include "ui_testing.h"
#include "web_engine_setup.h"

#include <atomic>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The line's number travels in wParam and the window builds the text itself, so no memory changes
// hands between the threads.
constexpr UINT WM_CHAT_LINE = WM_APP + 1;
constexpr UINT_PTR kCheckTimer = 1;
constexpr int kLinesPerSecond = 1000;
constexpr int kLimit = 5000;
// An assumed height that turns a line count into pixels: 277 lines make 4,986 px and stay, 278
// make 5,004 and are cleared.
constexpr int kTextLineHeight = 18;

// Counts only the processor time of the calling thread, without its sleep and without the engine's
// processes. It has to be called on the UI thread to measure that thread.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

std::u16string Line(int seq)
{
    const std::string n = std::to_string(seq);
    // Copying character by character is enough, because the digits are plain ASCII.
    const std::u16string s(n.begin(), n.end());
    // The data-seq attribute is what Run reads back from the page to see whether the last line got
    // there.
    return u"<p data-seq=\"" + s + u"\"><span class=\"t\">[21:05:07]</span> <a class=\"n\" href=\"javascript:void(0)\" "
           u"onclick=\"window.external.SelectUser('10086')\">星光主播</a>：欢迎新朋友！今晚唱几首老歌，大家多多支持 第" + s + u"条</p>";
}

// The sink of the worker's lines: either a pane or a text edit.
class ChatWindow : public CWnd {
public:
    // Creates only one of the two controls. WindowProc later tells from the pane's window handle
    // which one is in use.
    explicit ChatWindow(bool pane)
    {
        CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(20, 20, 520, 420), nullptr, 0);
        if (pane) {
            m_pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), this, 1);
            m_pane.m_nSizeLimit = kLimit;
            // The body tag stays open, so the lines that follow are added inside it.
            m_pane.AppendHtml(u"<html><head><style>body{margin:0;font:12px sans-serif}p{margin:0 0 4px}"
                              u".t{color:#999}.n{color:#1f6fbf}</style></head><body>",
                              1);
        } else {
            m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(0, 0, 500, 400), this, 2);
            // Raises the text limit to 16,777,216 characters, so that the trimming below and not
            // the control's own limit decides how much is kept.
            m_edit.SendMessage(EM_EXLIMITTEXT, 0, 1 << 24);
        }
    }
    CHtmlDisplayWnd m_pane;
    CRichEditCtrl m_edit;
    int delivered = 0;
    int lastSeq = -1;
    std::function<bool()> onCheck; // true: the run is over

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kCheckTimer) {
            // The end of the run is tested from a timer in the window's own loop. The timer is
            // killed first so that no further check runs after the quit message is posted.
            if (onCheck && onCheck()) {
                KillTimer(kCheckTimer);
                ::PostQuitMessage(0);
            }
            return 0;
        }
        if (message != WM_CHAT_LINE)
            return CWnd::WindowProc(message, wParam, lParam);
        // Built on the UI thread for the pane and the text edit alike, so both busy shares include
        // this cost.
        const std::u16string line = Line(static_cast<int>(wParam));
        if (m_pane.GetSafeHwnd()) {
            m_pane.AppendHtml(line.c_str(), 0);
        } else {
            // Checked before the line is added, so the edit is emptied completely and the new line
            // starts it afresh.
            if (m_edit.GetLineCount() * kTextLineHeight > kLimit) {
                m_edit.SetSel(0, -1);
                m_edit.ReplaceSel(u"");
            }
            // With nothing selected, ReplaceSel inserts the line instead of replacing text.
            m_edit.SetSel(-1, -1);
            m_edit.ReplaceSel((line + u"\r\n").c_str());
        }
        // Counts messages handled, not lines visible in the page, which is why Run asks the page
        // itself afterwards.
        ++delivered;
        lastSeq = static_cast<int>(wParam);
        return 0;
    }
};

// busy is a fraction of the elapsed time and the memory figures are in KB. lastArrived stays true
// for the text edit, where it is not tested.
struct Figures {
    double busy = 0;
    int delivered = 0;
    long rss10 = 0, engine10 = 0, rssEnd = 0, engineEnd = 0;
    bool lastArrived = true;
};

Figures Run(bool pane, int seconds)
{
    ChatWindow window(pane);
    // The engine gets up to 30 s to load before the clocks start, so its start-up does not count
    // as load.
    if (pane)
        uitest::PumpUntil([&] { return window.m_pane.IsReady() && !window.m_pane.HasStepsUnderWay(); }, 30000);
    const HWND target = window.m_hWnd;
    const int total = seconds * kLinesPerSecond;
    std::atomic<bool> done{false};
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    std::thread worker([&] {
        for (int i = 0; i < total; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / kLinesPerSecond));
            ::PostMessageW(target, WM_CHAT_LINE, static_cast<WPARAM>(i), 0);
        }
        done = true;
    });
    Figures f;
    bool sampled = false;
    // The program's own loop, which sleeps while nothing is waiting.
    window.onCheck = [&] {
        // Taken once, at the first check after 10 s. With a check every 200 ms that is normally
        // about 10.0 to 10.2 s.
        if (!sampled && std::chrono::steady_clock::now() - start >= std::chrono::seconds(10)) {
            sampled = true;
            f.rss10 = bench::RssKb(getpid());
            f.engine10 = pane ? bench::DescendantsRssKb() : 0;
        }
        // Ends when the worker is done, each line was handled and the pane has no step left, or 30
        // s after the planned end, so a lost message cannot hang the bench.
        return (done && window.delivered == total && (!pane || !window.m_pane.HasStepsUnderWay())) ||
               std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds + 30);
    };
    window.SetTimer(kCheckTimer, 200);
    RunMessageLoop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Covers the time needed to work off the backlog too. For example, 6 s of processor time in 60
    // s gives 0.1, printed as 10.0 %.
    f.busy = (ThreadCpuSeconds() - cpuStart) / wall;
    // The worker uses local variables by reference, so it has to end before they go.
    worker.join();
    f.delivered = window.delivered;
    f.rssEnd = bench::RssKb(getpid());
    f.engineEnd = pane ? bench::DescendantsRssKb() : 0;
    if (pane) {
        bool answered = false;
        std::u16string last;
        // The answer comes through a callback, so the message loop is pumped until it arrives.
        // After 60 s of lines the last number is 59999.
        window.m_pane.GetView()->Evaluate(u"document.body.lastElementChild ? document.body.lastElementChild.dataset.seq : ''",
                                          [&](const std::u16string& v) {
                                              last = v;
                                              answered = true;
                                          });
        uitest::PumpUntil([&] { return answered; }, 10000);
        const std::string expected = std::to_string(total - 1);
        f.lastArrived = last == std::u16string(expected.begin(), expected.end());
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    web::AllowRootForTool();
    InitWindowLayer(argc, argv);
    int seconds = 60;
    // Stops one short of the end so that the option's value exists. Values under 11 are raised to
    // 11, which keeps the 10 s sample before the end of the run.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::max(11, std::atoi(argv[i + 1]));
    SetAppPathOverride(GetAppPath() + u"../bin/");

    const Figures pane = Run(true, seconds);
    const Figures text = Run(false, seconds);
    std::printf("lines: %d a second for %d s\n", kLinesPerSecond, seconds);
    std::printf("html pane:  UI thread %.1f %% busy, %d lines delivered%s\n", pane.busy * 100, pane.delivered,
                pane.lastArrived ? ", the last one in the page" : ", THE LAST LINE IS MISSING IN THE PAGE");
    std::printf("text edit:  UI thread %.1f %% busy, %d lines delivered\n", text.busy * 100, text.delivered);
    std::printf("ratio pane / text edit: %.2f\n", text.busy > 0 ? pane.busy / text.busy : 0.0);
    std::printf("memory at 10 s: program %ld MB, engine %ld MB; at %d s: program %ld MB, engine %ld MB\n",
                pane.rss10 / 1024, pane.engine10 / 1024, seconds, pane.rssEnd / 1024, pane.engineEnd / 1024);
    // Growth from 200 to 210 MB prints +5.0 %. Without a 10 s sample the result is 0 instead of a
    // division by zero.
    const double growth = pane.rss10 > 0 ? 100.0 * (pane.rssEnd - pane.rss10) / pane.rss10 : 0;
    std::printf("program memory change 10 s to end: %+.1f %%\n", growth);
    return 0;
}
