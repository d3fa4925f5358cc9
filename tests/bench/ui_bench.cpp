// The window layer's speed: posted messages from a worker thread handled in
// order on the UI thread, and painting the main-frame style skinned frame.
// Run with QT_QPA_PLATFORM=offscreen.
#include "dialog_base.h"
#include "paths.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr UINT WM_COUNT = WM_USER + 1;

// Its members need no lock: the handler runs on the thread that created the window, while that
// thread pumps messages.
class Counter : public CWnd {
public:
    long next = 0;
    bool inOrder = true;

protected:
    LRESULT OnCount(WPARAM wp, LPARAM)
    {
        // Once false, inOrder stays false, and it is not reset between iterations as next is. If
        // message 5 went missing, 6 would arrive while next is 5 and the mismatch would still show
        // after the loop.
        inOrder = inOrder && static_cast<long>(wp) == next;
        ++next;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Counter, CWnd)
    ON_MESSAGE(WM_COUNT, OnCount)
END_MESSAGE_MAP()

void PostedMessagesFromAWorker(benchmark::State& state)
{
    const long count = state.range(0);
    Counter w;
    w.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    HWND h = w.m_hWnd;
    for (auto _ : state) {
        w.next = 0;
        // The worker gets copies of the handle and the count and never touches the window object
        // itself.
        std::thread worker([h, count] {
            for (long i = 0; i < count; ++i)
                ::PostMessageW(h, WM_COUNT, static_cast<WPARAM>(i), 0);
        });
        // Pumping goes on while the worker is still posting, so the time covers posting and
        // handling together.
        uitest::PumpUntil([&] { return w.next == count; }, 60000);
        worker.join();
    }
    if (!w.inOrder || w.next != count)
        state.SkipWithError("messages lost or out of order");
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("messages");
}
BENCHMARK(PostedMessagesFromAWorker)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

class MainFrame : public CDialogBase {
public:
    MainFrame() : CDialogBase(0)
    {
        SetMainFrameStyle(TRUE);
        SetTitleText(u"Lanmoor");
    }
};

void PaintMainFrame(benchmark::State& state)
{
    // The path has to be in place before the skin manager loads the icons below.
    SetAppPathOverride(GetAppPath() + u"../bin/");
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    g_SkinManager.SetThemeColor(RGB(60, 120, 200));
    MainFrame frame;
    frame.Create(0);
    frame.MoveWindow(0, 0, 1021, 736);
    frame.ShowWindow(SW_SHOW);
    // Handles the messages that creating, moving and showing the window left behind, so the first
    // timed paint does not include them.
    uitest::Pump();
    for (auto _ : state)
        frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Null rectangle and region invalidate the whole window, and RDW_UPDATENOW paints before the
    // call returns. Each iteration is thus one full paint; without that flag painting would wait
    // for a message loop that does not run here.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames");
    frame.DestroyWindow();
}
BENCHMARK(PaintMainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
