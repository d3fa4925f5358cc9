// Posting, sending and timers: order per window, sends from worker threads
// (also while a modal dialog runs), abandoned sends, timer priority.
#include "cdialog.h"
#include "cwinapp.h"
#include "cwnd.h"
#include "fake_timers.h"
#include "recording_wnd.h"
#include "ui_testing.h"
#include "window_message_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_RECORD = WM_USER + 1;
constexpr UINT WM_BLOCK = WM_USER + 2;

// A hidden recording window whose message map answers WM_RECORD, ticks and
// commands by id and by range.
class RecordingWnd : public uitest::RecordingWnd {
public:
    // Without WS_VISIBLE the window stays hidden; messages and timers do not need it shown.
    RecordingWnd() : uitest::RecordingWnd(CRect(0, 0, 50, 50), WS_POPUP) {}
    std::vector<UINT> handled; // the commands the map found handlers for
    bool Made() const { return m_hWnd != nullptr; }
    // WM_RECORD and WM_TIMER as they arrived: (message, wParam).
    std::vector<std::pair<UINT, WPARAM>> Got() const
    {
        std::vector<std::pair<UINT, WPARAM>> got;
        // Leaves out what else the window receives, so the tests can count and index exactly.
        for (const uitest::Received& r : received)
            if (r.message == WM_RECORD || r.message == WM_TIMER)
                got.emplace_back(r.message, r.wParam);
        return got;
    }

protected:
    // The sum shows that both parameters arrived and that the answer came from here: 40 and 2 give
    // 42.
    LRESULT OnRecord(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp) + lp; }
    void OnTimer(UINT_PTR) {}
    void OnFirst() { handled.push_back(100); }
    void OnRange(UINT id) { handled.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, uitest::RecordingWnd)
    ON_MESSAGE(WM_RECORD, OnRecord)
    ON_WM_TIMER()
    ON_COMMAND(100, OnFirst)
    ON_COMMAND_RANGE(200, 210, OnRange)
END_MESSAGE_MAP()

} // namespace

TEST(Messages, PostedMessagesArriveInOrderAndSendsRunAtOnce)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    for (WPARAM i = 0; i < 5; ++i)
        EXPECT_TRUE(w.PostMessage(WM_RECORD, i));
    // The posts wait until the loop runs, so the send, made last, is recorded first. The six
    // entries below are the send and then the posts 0 to 4.
    EXPECT_EQ(w.SendMessage(WM_RECORD, 40, 2), 42); // same thread: handled before the posts
    ASSERT_TRUE(uitest::PumpUntil([&] { return w.Got().size() == 6; }));
    EXPECT_EQ(w.Got()[0].second, 40u);
    for (WPARAM i = 0; i < 5; ++i)
        EXPECT_EQ(w.Got()[i + 1].second, i);
}

TEST(Messages, CommandsFindTheirHandlersByIdAndRange)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    w.SendMessage(WM_COMMAND, 100);
    w.SendMessage(WM_COMMAND, 205);
    // One past the end of the range, which includes 210.
    w.SendMessage(WM_COMMAND, 211); // no handler
    EXPECT_EQ(w.handled, (std::vector<UINT>{100, 205}));
}

TEST(Messages, PostingToADeadWindowIsDroppedAndFails)
{
    HWND gone;
    {
        RecordingWnd w;
        ASSERT_TRUE(w.Made());
        gone = w.m_hWnd;
        // Accepted because the window still exists. It is destroyed before the queue is emptied,
        // so the message outlives its target.
        EXPECT_TRUE(::PostMessageW(gone, WM_RECORD, 1, 0));
        EXPECT_TRUE(w.DestroyWindow());
    }
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(::PostMessageW(gone, WM_RECORD, 2, 0));
    EXPECT_EQ(::SendMessageW(gone, WM_RECORD, 3, 0), 0);
    uitest::Pump(); // the earlier post finds no window and is dropped
}

TEST(Messages, WorkerThreadPostsKeepOrderAndSendsWaitForTheAnswer)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    HWND h = w.m_hWnd;
    // Written by the worker and read here. The 0 means not answered yet, which works because the
    // real answer is 1001.
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        for (WPARAM i = 0; i < 200; ++i)
            ::PostMessageW(h, WM_RECORD, i, 0);
        // The wParam 1000 lies outside the 0 to 199 of the posts, so the send can be told apart
        // later.
        answer = ::SendMessageW(h, WM_RECORD, 1000, 1);
    });
    // The UI thread has to go on pumping while the worker waits; joining first would block both
    // threads for good.
    ASSERT_TRUE(uitest::PumpUntil([&] { return answer.load() != 0; }));
    worker.join();
    EXPECT_EQ(answer.load(), 1001);
    // The send's answer does not prove that the posts were handled, since a send may overtake
    // them. So wait for the 200 posts and the send.
    uitest::PumpUntil([&] { return w.Got().size() == 201; });
    std::vector<WPARAM> posted;
    for (auto& [m, wp] : w.Got())
        if (wp < 1000)
            posted.push_back(wp);
    ASSERT_EQ(posted.size(), 200u);
    for (WPARAM i = 0; i < 200; ++i)
        EXPECT_EQ(posted[i], i);
}

TEST(Messages, UiFreeLibrariesReachWindowsOfThisProcess)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    HWND h = w.m_hWnd;
    // Starts at -1 because 0 is a real return value here, the one for failure.
    std::atomic<LRESULT> sent{-1};
    DWORD_PTR result = 0;
    // The return value tells only whether the send succeeded; the handler's answer, 20 + 3, comes
    // through result. The join below makes the plain result variable readable here.
    std::thread library([&] { sent = SendWindowMessageTimeout(h, WM_RECORD, 20, 3, 5000, &result); });
    ASSERT_TRUE(uitest::PumpUntil([&] { return sent.load() != -1; }));
    library.join();
    EXPECT_NE(sent.load(), 0);
    EXPECT_EQ(result, 23u);
}

TEST(Messages, SendWithTimeOutGivesUpWhenTheUiThreadIsBusy)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    HWND h = w.m_hWnd;
    // Preset to values that a timeout must overwrite, so an untouched result would be noticed.
    DWORD_PTR result = 77;
    LRESULT ok = 1;
    std::thread worker([&] { ok = ::SendMessageTimeoutW(h, WM_RECORD, 5, 0, SMTO_NORMAL, 50, &result); });
    // Joining works here only because the send gives up by itself after 50 ms.
    worker.join(); // nobody pumps: the send times out
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(result, 0u);
    uitest::Pump();
    EXPECT_TRUE(w.Got().empty()); // an abandoned send never runs later
}

TEST(Messages, DestroyingTheTargetReleasesAWaitingSender)
{
    auto* w = new RecordingWnd;
    ASSERT_TRUE(w->Made());
    HWND h = w->m_hWnd;
    std::atomic<bool> returned{false};
    // Stored before returned is set, so r is complete when the loop below ends.
    std::atomic<LRESULT> r{-1};
    std::thread worker([&] {
        r = ::SendMessageW(h, WM_RECORD, 9, 0);
        returned = true;
    });
    while (!returned) {
        // Destroy without pumping: the send is still queued.
        if (IsWindow(h)) {
            // Gives the worker time to start its send. Should it still be late, the send finds a
            // dead window and gives 0 as well, so the test holds either way.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The destruction itself has to answer the queued send with 0; without that the worker
            // would wait for ever, as nothing pumps here.
            w->DestroyWindow();
        }
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(r.load(), 0);
    // DestroyWindow ended only the window; the object is still the test's to delete.
    delete w;
    uitest::Pump();
}

TEST(Messages, TimerWaitsForPostedMessagesAndCoalesces)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    EXPECT_EQ(w.SetTimer(7, 10), 7u);
    ASSERT_TRUE(uitest::PumpUntil([&] { return w.Of(WM_TIMER).size() >= 2; })) << "real time";
    EXPECT_TRUE(w.KillTimer(7));
    // Drops the ticks of the real clock, so the exact counts below start from nothing.
    w.Clear();

    // From here on timers run on a clock that moves only with Advance, so a tick can be expected
    // to the millisecond: none after 9, one after 10.
    uitest::FakeTimers timers;
    w.SetTimer(8, 10);
    timers.Advance(9);
    EXPECT_TRUE(w.Of(WM_TIMER).empty());
    timers.Advance(1);
    EXPECT_EQ(w.Of(WM_TIMER).size(), 1u);
    // A tick that falls due while posts are waiting comes after them.
    w.Clear();
    for (WPARAM i = 0; i < 3; ++i)
        w.PostMessage(WM_RECORD, i);
    // The tick falls due with three posts still queued. It must be recorded fourth, although all
    // four are handled in this call.
    timers.Advance(10);
    const auto got = w.Got();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], std::make_pair(WM_RECORD, WPARAM{0}));
    EXPECT_EQ(got[2], std::make_pair(WM_RECORD, WPARAM{2}));
    EXPECT_EQ(got[3], std::make_pair(WM_TIMER, WPARAM{8}));
    EXPECT_TRUE(w.KillTimer(8));
    // A second kill finds no timer and says so.
    EXPECT_FALSE(w.KillTimer(8));
    timers.Advance(100);
    // The one tick counted is that from before the kill.
    EXPECT_EQ(w.Of(WM_TIMER).size(), 1u) << "a killed timer ticks no more";
}

TEST(Messages, WindowlessTimersCallBackOnTheUiThread)
{
    // Static because the callback is a plain function pointer, and a lambda that captures cannot
    // become one. It keeps its contents between runs, hence the clear.
    static std::vector<UINT_PTR> fired;
    fired.clear();
    // Without a window the id passed in is not used; the one returned names the timer in the
    // callback and in KillTimer.
    UINT_PTR id = ::SetTimer(nullptr, 0, 5, [](HWND window, UINT message, UINT_PTR timer, DWORD) {
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(message, WM_TIMER);
        EXPECT_TRUE(IsUiThread());
        fired.push_back(timer);
    });
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(uitest::PumpUntil([&] { return fired.size() >= 2; }));
    EXPECT_TRUE(::KillTimer(nullptr, id));
    EXPECT_EQ(fired.front(), id);
    // On the fake clock: every 5 ms, and none once killed.
    fired.clear();
    uitest::FakeTimers timers;
    id = ::SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR timer, DWORD) { fired.push_back(timer); });
    timers.Advance(20);
    // 20 ms at one tick every 5 ms make four, none of them merged.
    EXPECT_EQ(fired, (std::vector<UINT_PTR>(4, id)));
    EXPECT_TRUE(::KillTimer(nullptr, id));
    timers.Advance(20);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(Messages, WindowsAreFoundByClassName)
{
    WNDCLASS wc{};
    // Starts from the description of an existing class, so the new one differs only in its name.
    ASSERT_TRUE(GetClassInfoW(nullptr, WC_DIALOG, &wc));
    wc.lpszClassName = u"OstrelTestFrame";
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0); // once only
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, u"OstrelTestFrame", u"frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Class names are compared without regard to case.
    EXPECT_EQ(FindWindowW(u"ostreltestframe", nullptr), w.m_hWnd);
    EXPECT_EQ(FindWindowW(nullptr, u"frame"), w.m_hWnd);
    // The class matches but the title does not: a window must meet both conditions when both are
    // given.
    EXPECT_EQ(FindWindowW(u"OstrelTestFrame", u"other"), nullptr);
    // A handle kept as a plain number must stay positive and fit in 31 bits, so that it survives
    // being stored in a signed 32-bit value.
    long number = reinterpret_cast<std::intptr_t>(w.m_hWnd);
    EXPECT_GT(number, 0);
    EXPECT_LT(number, 0x7FFFFFFF);
    w.DestroyWindow();
    EXPECT_EQ(FindWindowW(u"OstrelTestFrame", nullptr), nullptr);
}

namespace {

// A dialog whose worker sends to it while its modal loop runs.
class WorkerDialog : public CDialog {
public:
    std::atomic<LRESULT> answer{0};
    std::thread worker;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Copied for the worker, so that it does not read a member which the UI thread changes.
        HWND h = m_hWnd;
        // Started before the modal loop runs, so the send waits until that loop serves it. The
        // post that ends the dialog follows only after the answer is stored, so the dialog cannot
        // close before it.
        worker = std::thread([this, h] {
            answer = ::SendMessageW(h, WM_RECORD, 20, 1);
            ::PostMessageW(h, WM_BLOCK, 0, 0);
        });
        return TRUE;
    }
    LRESULT OnRecord(WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); }
    LRESULT OnDone(WPARAM, LPARAM)
    {
        // Not plain IDOK, so the result shows that this handler ended the dialog.
        EndDialog(IDOK + 10);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WorkerDialog, CDialog)
    ON_MESSAGE(WM_RECORD, OnRecord)
    ON_MESSAGE(WM_BLOCK, OnDone)
END_MESSAGE_MAP()

} // namespace

TEST(Messages, SendsAreServedWhileAModalDialogRuns)
{
    WorkerDialog d;
    EXPECT_EQ(d.DoModal(), IDOK + 10);
    // Needed before the dialog object goes: destructing a thread that has not been joined ends the
    // program.
    d.worker.join();
    EXPECT_EQ(d.answer.load(), 21);
    EXPECT_EQ(d.m_hWnd, nullptr);
}

TEST(Messages, PostQuitMessageEndsTheUiLoop)
{
    RecordingWnd w;
    ASSERT_TRUE(w.Made());
    w.PostMessage(WM_RECORD, 1);
    PostQuitMessage(3);
    // The loop returns the code given to PostQuitMessage, but handles the message posted before it
    // first.
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(w.Got().size(), 1u); // posted before the quit: handled first
}

namespace {

// A modeless window that goes away from inside its own click handler and
// deletes its object afterwards, as MFC's modeless windows do.
class SelfClosing : public CWnd {
public:
    // Static, because the object is gone by the time the test looks at the counts.
    static int destroyed;
    static int deleted;
    ~SelfClosing() override { ++deleted; }

protected:
    // On return the object no longer exists, so nothing that handles the click may touch it
    // afterwards.
    void OnLButtonUp(UINT, CPoint) { DestroyWindow(); }
    void OnDestroy() { ++destroyed; }
    // The last call a window object gets in its destruction, so it may delete itself here. It must
    // therefore come from new.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
int SelfClosing::destroyed = 0;
int SelfClosing::deleted = 0;

BEGIN_MESSAGE_MAP(SelfClosing, CWnd)
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace

namespace {

// Asks to be destroyed again while its destruction runs, as a popup that
// closes when it loses the focus does.
class DestroyedTwice : public CWnd {
public:
    int destroyed = 0;

protected:
    void OnDestroy()
    {
        // Counted before the nested call, so a second round of destruction would show as 2.
        ++destroyed;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DestroyedTwice, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace

TEST(Messages, DestroyingAWindowBeingDestroyedDoesNothing)
{
    DestroyedTwice w;
    // An object on the stack: DestroyWindow ends only its window, and the members can still be
    // read below.
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), nullptr, 0));
    EXPECT_TRUE(w.DestroyWindow());
    uitest::Pump(); // the window's toolkit part goes once
    EXPECT_EQ(w.destroyed, 1);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(Messages, AWindowMayDestroyAndDeleteItselfInItsHandler)
{
    // Deleted by its own PostNcDestroy, so the test must not delete it or use w after the click.
    auto* w = new SelfClosing;
    ASSERT_TRUE(w->CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), w, 1));
    // The handles are copied now, because w cannot be asked for its own after the click.
    HWND h = w->m_hWnd, c = child.m_hWnd;
    // Outside the 5 by 5 child, so the click reaches the parent.
    uitest::Click(w, CPoint(20, 20));
    uitest::Pump();
    EXPECT_EQ(SelfClosing::destroyed, 1);
    EXPECT_EQ(SelfClosing::deleted, 1);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(c)); // children go with their parent
    EXPECT_EQ(child.m_hWnd, nullptr);
}

namespace {

// The given top-level windows in the order a walk of the desktop's children
// meets them, the front one first.
std::vector<CWnd*> FrontToBack(std::initializer_list<CWnd*> windows)
{
    std::vector<CWnd*> order;
    // The list must not be empty, and its first window must be alive, since the walk starts from
    // that window's siblings.
    CWnd* any = *windows.begin();
    // The walk also meets top-level windows that the test did not make, so only those in the list
    // are kept.
    for (CWnd* w = any->GetWindow(GW_HWNDFIRST); w; w = w->GetNextWindow())
        if (std::find(windows.begin(), windows.end(), w) != windows.end())
            order.push_back(w);
    return order;
}

} // namespace

TEST(Messages, TopLevelWindowsStackAsTheyAreMadeShownAndPlaced)
{
    CWnd a, b, c;
    for (CWnd* w : {&a, &b, &c})
        ASSERT_TRUE(w->CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // A new window goes in front of the older ones, even while hidden, so the last one made leads.
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&c, &b, &a}));
    // A normal show activates the window and brings it to the front; the other two keep their
    // order.
    a.ShowWindow(SW_SHOW);
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&a, &c, &b}));
    b.ShowWindow(SW_SHOWNOACTIVATE); // a show that does not activate stays behind
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&a, &c, &b}));
    // Only a moves, to the back; c and b keep their order, with b now visible and c still hidden.
    a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&c, &b, &a}));
    // A window given as the place means directly behind it, so c goes from before b to after it.
    c.SetWindowPos(&b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&b, &c, &a}));
    a.BringWindowToTop();
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&a, &b, &c}));
    c.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER); // no z-order change
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&a, &b, &c}));
    // The same call without SWP_NOZORDER does move the window, which shows that the flag alone
    // held it back above.
    c.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(FrontToBack({&a, &b, &c}), (std::vector<CWnd*>{&c, &a, &b}));
    // A destroyed window drops out of the walk and the others keep their order. It is left out of
    // the list too.
    b.DestroyWindow();
    EXPECT_EQ(FrontToBack({&a, &c}), (std::vector<CWnd*>{&c, &a}));
}

// A window comes to the front with the window that owns it, also when one of
// the owner's children was named as its owner.
TEST(Messages, OwnedWindowsComeToTheFrontWithTheirOwner)
{
    // The owner is declared first, so the windows that depend on it are destructed before it.
    CWnd owner, child, owned, other;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &owner, 1));
    // A top-level window cannot be owned by a child window, so the owner is really the top-level
    // window that contains the child.
    ASSERT_TRUE(owned.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), &child, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    other.BringWindowToTop();
    ASSERT_EQ(FrontToBack({&owner, &owned, &other}).front(), &other);
    // Only the owner is named, but both move ahead of the third window, with the owned one staying
    // in front of its owner.
    owner.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(FrontToBack({&owner, &owned, &other}), (std::vector<CWnd*>{&owned, &owner, &other}));
    // The third window goes to the front again, so that BringWindowToTop has to do the same work
    // as SetWindowPos above.
    other.BringWindowToTop();
    owner.BringWindowToTop();
    EXPECT_EQ(FrontToBack({&owner, &owned, &other}), (std::vector<CWnd*>{&owned, &owner, &other}));
}
