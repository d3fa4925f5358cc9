// Posted messages wait in one queue, in order, drained on the UI thread when
// a Qt event says there is work (one event per batch, not per message). A
// cross-thread send is an event carrying a completion the sender waits on,
// given high priority, and is also served between posted messages; both
// reach any nested loop (modal dialogs, menus).
#include "message_queue.h"

#include "cwnd.h"
#include "quit_hook.h"
#include "ticks.h"
#include "window_host.h"
#include "window_registry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace queue {
namespace {

// Pump::event picks the cast by these numbers, so each event class needs its own, and no other
// event sent to the pump may share them.
const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::User + 101);
const QEvent::Type kSendEvent = static_cast<QEvent::Type>(QEvent::User + 102);
const QEvent::Type kQuitEvent = static_cast<QEvent::Type>(QEvent::User + 103);
const QEvent::Type kTaskEvent = static_cast<QEvent::Type>(QEvent::User + 104);

// Guards g_posted and g_drainPending together; a decision to post a drain event is right only if
// both are seen at the same moment.
std::mutex g_postLock;
std::deque<MSG> g_posted;
// True from the moment a drain event is posted until the pump receives it, so a burst of posts
// costs one event.
bool g_drainPending = false;

// Held by shared_ptr, because either side may finish first: a sender that timed out returns while
// the queued event still refers to the call.
struct SendCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::mutex lock;
    std::condition_variable done;
    // Guarded by lock. A call goes from Pending to Running to Done, or from Pending to Abandoned;
    // once Running it can no longer be abandoned.
    enum State { Pending, Running, Done, Abandoned } state = Pending;
    LRESULT result = 0;
};

struct SendEvent : QEvent {
    explicit SendEvent(std::shared_ptr<SendCall> c) : QEvent(kSendEvent), call(std::move(c)) {}
    std::shared_ptr<SendCall> call;
};

struct TaskEvent : QEvent {
    explicit TaskEvent(std::function<void()> t) : QEvent(kTaskEvent), task(std::move(t)) {}
    std::function<void()> task;
};

struct QuitEvent : QEvent {
    explicit QuitEvent(int c) : QEvent(kQuitEvent), code(c) {}
    int code;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    TIMERPROC proc;
    UINT elapse = 1;
    // A flag, not a count: however many periods end while posts are waiting, one tick follows.
    bool due = false;
    long long fakeDue = 0; // on the fake clock: when it ticks next
};

// Created on the UI thread by Start, so Qt delivers its events there whichever thread posted them.
// That is what brings posts, sends and tasks across.
class Pump : public QObject {
public:
    bool event(QEvent* e) override;
    void Drain();
    void Deliver(MSG& m);
    void timerEvent(QTimerEvent* e) override { Tick(e->timerId()); }
    // A timer's period ended: its tick now, or once the posts are handled.
    void Tick(int key);
    void FireDue(HWND window);
    // Keys are Qt timer ids, or negative for timers on the fake clock.
    int StartTimer(UINT elapse);
    // A negative key has no Qt timer behind it, so there is nothing to kill; the caller removes
    // the map entry in either case.
    void StopTimer(int key)
    {
        if (key > 0)
            killTimer(key);
    }
    // Touched without a lock, so only the UI thread may use it.
    std::map<int, Timer> timers; // key -> timer
};

bool g_fakeClock = false;
long long g_fakeNow = 0;
// Counts down from -1, which keeps these keys apart from Qt's positive ids and from 0, the sign
// that a timer could not be started.
int g_nextFakeKey = -1;

Pump* g_pump = nullptr;
DWORD g_uiThread = 0;
std::mutex g_sendLock;
// Calls whose sender has not yet returned. The sender takes its own call out, in SendAcross.
std::vector<std::shared_ptr<SendCall>> g_sends;
// Set and tested under g_sendLock, so a new send is either refused or already in g_sends to be
// abandoned. Otherwise a sender could wait for ever at shutdown.
bool g_sendsClosed = false;
UINT_PTR g_nextThreadlessId = 0x7F00;

// Takes a timer that the caller has copied, as the procedure or handler may kill the original. A
// timer without a window calls its procedure directly, which SetTimer has made sure exists. One
// with a window passes the pre-translate walk first, which may swallow the tick.
void Fire(const Timer& t)
{
    DWORD now = GetTickCount();
    if (!t.window) {
        t.proc(nullptr, WM_TIMER, t.id, now);
        return;
    }
    MSG m{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
    if (WalkPreTranslate(m))
        return;
    if (t.proc) {
        t.proc(t.window, WM_TIMER, t.id, now);
    } else if (CWnd* w = registry::Window(t.window)) {
        DispatchToWindow(w, WM_TIMER, t.id, 0);
    }
}

void Finish(SendCall& c, SendCall::State state, LRESULT result)
{
    {
        std::lock_guard<std::mutex> g(c.lock);
        c.state = state;
        c.result = result;
    }
    c.done.notify_all();
}

// A call can be reached twice, by its own event and by RunWaitingSends. The first to find it
// Pending claims it and the other does nothing. The lock is not held while the handler runs, so a
// sender whose timeout ends can still look at the state.
void RunSend(SendCall& c)
{
    {
        std::lock_guard<std::mutex> g(c.lock);
        if (c.state != SendCall::Pending)
            return;
        c.state = SendCall::Running;
    }
    CWnd* w = registry::Window(c.window);
    LRESULT r = w ? DispatchToWindow(w, c.message, c.wParam, c.lParam) : 0;
    Finish(c, SendCall::Done, r);
}

// Takes back the count that PostMessageW added for this message. With two posts waiting, the first
// delivery leaves 1 and the second 0, and only then do the ticks held back by Tick fire.
void Pump::Deliver(MSG& m)
{
    int now = 0;
    if (!registry::AddPending(m.hwnd, -1, &now))
        return; // the window is gone
    if (!WalkPreTranslate(m)) {
        // Looked up only now, because the pre-translate walk may have destroyed the window.
        if (CWnd* w = registry::Window(m.hwnd))
            DispatchToWindow(w, m.message, m.wParam, m.lParam);
    }
    if (now == 0)
        FireDue(m.hwnd);
}

void RunWaitingSends();

void Pump::Drain()
{
    for (;;) {
        MSG m;
        bool more;
        {
            std::lock_guard<std::mutex> g(g_postLock);
            if (g_posted.empty())
                return;
            m = g_posted.front();
            g_posted.pop_front();
            // A handler may run a nested loop: it must find the rest too.
            more = !g_posted.empty() && !g_drainPending;
            if (more)
                g_drainPending = true;
        }
        if (more)
            QCoreApplication::postEvent(this, new QEvent(kDrainEvent));
        // Done before each posted message, so a thread waiting in a send need not sit out the
        // whole queue.
        RunWaitingSends();
        Deliver(m);
    }
}

// Sends that wait while posted messages are drained go first.
void RunWaitingSends()
{
    std::vector<std::shared_ptr<SendCall>> waiting;
    {
        std::lock_guard<std::mutex> g(g_sendLock);
        if (g_sends.empty())
            return;
        // Copied, so that the handlers run without g_sendLock; senders need that lock to enter or
        // leave the list.
        waiting = g_sends;
    }
    for (auto& c : waiting)
        RunSend(*c);
}

bool Pump::event(QEvent* e)
{
    if (e->type() == kDrainEvent) {
        {
            std::lock_guard<std::mutex> g(g_postLock);
            // Cleared before draining: a message posted by a handler then raises a new event,
            // which a nested loop started by that handler needs in order to see it.
            g_drainPending = false;
        }
        Drain();
        return true;
    }
    if (e->type() == kSendEvent) {
        RunSend(*static_cast<SendEvent*>(e)->call);
        return true;
    }
    if (e->type() == kTaskEvent) {
        static_cast<TaskEvent*>(e)->task();
        return true;
    }
    if (e->type() == kQuitEvent) {
        QCoreApplication::exit(static_cast<QuitEvent*>(e)->code); // every running loop ends
        return true;
    }
    return QObject::event(e);
}

int Pump::StartTimer(UINT elapse)
{
    if (g_fakeClock)
        return g_nextFakeKey--;
    // Coarse, as the system's timers are: timers of related periods (the
    // ticker's 100 ms, the lists' 200 and 300 ms, the clocks' second) then
    // fire in one wake-up and their repaints go out in one flush.
    return startTimer(static_cast<int>(std::max<UINT>(elapse, 1)), Qt::CoarseTimer);
}

// Looks the timer up by key, since it may have been removed before its event arrived.
void Pump::Tick(int key)
{
    auto it = timers.find(key);
    if (it == timers.end())
        return;
    Timer& t = it->second;
    if (t.window) {
        int pending = 0;
        // A change of 0 only reads the window's count of waiting posts. Failure means the window
        // is gone, and its timer goes too.
        if (!registry::AddPending(t.window, 0, &pending)) {
            StopTimer(key);
            timers.erase(it);
            return;
        }
        if (pending > 0) {
            t.due = true; // after the posted messages, one tick at most
            return;
        }
    }
    // The handler may kill or reset this very timer, which would leave t dangling.
    Timer copy = t;
    Fire(copy);
}

// Collects the keys first, because a handler may add or remove timers while it runs. Each is
// looked up again and its flag retested, as a nested loop may have fired it already.
void Pump::FireDue(HWND window)
{
    std::vector<int> due;
    for (auto& [qtId, t] : timers)
        if (t.window == window && t.due)
            due.push_back(qtId);
    for (int qtId : due) {
        auto it = timers.find(qtId);
        if (it == timers.end() || !it->second.due)
            continue;
        it->second.due = false;
        Timer copy = it->second;
        Fire(copy);
    }
}

bool UiQuit(int code)
{
    if (!g_pump || GetCurrentThreadId() != g_uiThread)
        return false;
    // Low priority puts the quit behind events of normal priority already posted, such as a
    // pending drain.
    QCoreApplication::postEvent(g_pump, new QuitEvent(code), Qt::LowEventPriority);
    return true;
}

std::map<int, Timer>::iterator FindTimer(HWND window, UINT_PTR id)
{
    for (auto it = g_pump->timers.begin(); it != g_pump->timers.end(); ++it)
        if (it->second.window == window && it->second.id == id)
            return it;
    return g_pump->timers.end();
}

} // namespace

// The calling thread becomes the UI thread for all later checks; a second call does nothing while
// the pump exists. Temporary wrappers are cleared each time the event loop is about to sleep.
void Start()
{
    if (g_pump)
        return;
    g_uiThread = GetCurrentThreadId();
    g_pump = new Pump;
    SetQuitHook(&UiQuit);
    if (auto* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] { ClearTempObjects(); });
}

// Waiting senders are released first, since no pump will serve them afterwards. g_pump is null
// before the delete, so calls that test it already see the layer as stopped.
void Stop()
{
    AbandonSends(nullptr);
    Pump* pump = g_pump;
    g_pump = nullptr;
    delete pump; // its Qt timers with it
}

// Only Pending calls are given up. A Running one is left to finish, as its handler is using the
// sender's data.
void AbandonSends(HWND window)
{
    std::vector<std::shared_ptr<SendCall>> calls;
    {
        std::lock_guard<std::mutex> g(g_sendLock);
        if (!window)
            g_sendsClosed = true;
        for (auto& c : g_sends)
            if (!window || c->window == window)
                calls.push_back(c);
    }
    for (auto& c : calls) {
        std::unique_lock<std::mutex> g(c->lock);
        if (c->state == SendCall::Pending) {
            c->state = SendCall::Abandoned;
            g.unlock();
            c->done.notify_all();
        }
    }
}

void KillTimersOf(HWND window)
{
    if (!g_pump)
        return;
    for (auto it = g_pump->timers.begin(); it != g_pump->timers.end();) {
        if (it->second.window == window) {
            g_pump->StopTimer(it->first);
            it = g_pump->timers.erase(it);
        } else {
            ++it;
        }
    }
}

void SetFakeClock(bool on)
{
    EnsureWindowLayer();
    if (on == g_fakeClock || !g_pump)
        return;
    g_fakeClock = on;
    // Running timers move over to the clock now in use, their periods anew.
    std::map<int, Timer> moved;
    for (auto& [key, t] : g_pump->timers) {
        g_pump->StopTimer(key);
        Timer copy = t;
        // The period starts afresh: at fake time 1000 a timer of 300 ms falls due at 1300, however
        // much of it had already run.
        copy.fakeDue = g_fakeNow + std::max<UINT>(t.elapse, 1);
        if (int k = g_pump->StartTimer(t.elapse))
            moved[k] = copy;
    }
    g_pump->timers = std::move(moved);
}

// Steps from tick to tick rather than jumping. With timers of 100 and 250 ms set at 0, advancing
// by 250 ticks at 100, 200 and 250.
void AdvanceFakeClock(UINT ms)
{
    if (!g_pump || !g_fakeClock)
        return;
    const long long end = g_fakeNow + ms;
    for (;;) {
        auto next = g_pump->timers.end();
        for (auto it = g_pump->timers.begin(); it != g_pump->timers.end(); ++it)
            if (it->second.fakeDue <= end && (next == g_pump->timers.end() || it->second.fakeDue < next->second.fakeDue))
                next = it;
        if (next == g_pump->timers.end())
            break;
        g_fakeNow = next->second.fakeDue;
        // Moved on before the tick, since its handler may remove the timer and invalidate the
        // iterator.
        next->second.fakeDue += std::max<UINT>(next->second.elapse, 1);
        g_pump->Tick(next->first);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    g_fakeNow = end;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace queue

using namespace queue;

void AbandonPendingSends() { AbandonSends(nullptr); }

BOOL IsUiThread() { return g_pump && GetCurrentThreadId() == g_uiThread ? TRUE : FALSE; }

// Tasks travel as Qt events of their own, outside g_posted. An empty function is refused because
// calling it would throw.
BOOL PostUiTask(std::function<void()> task)
{
    if (!g_pump || !task)
        return FALSE;
    QCoreApplication::postEvent(g_pump, new TaskEvent(std::move(task)));
    return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    // The count goes up before the message is queued, so a timer tick arriving in between already
    // waits for it.
    if (!g_pump || !registry::IsAlive(window) || !registry::AddPending(window, 1))
        return FALSE;
    POINT pt{};
    // The cursor is asked for only on the UI thread; posts from other threads carry the point (0,
    // 0).
    if (IsUiThread())
        pt = {QCursor::pos().x(), QCursor::pos().y()};
    bool kick;
    {
        std::lock_guard<std::mutex> g(g_postLock);
        g_posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), pt});
        kick = !g_drainPending;
        g_drainPending = true;
    }
    if (kick)
        QCoreApplication::postEvent(g_pump, new QEvent(kDrainEvent));
    return TRUE;
}

namespace {

// Waits for the UI thread; false when the call was abandoned or timed out.
bool SendAcross(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT* result)
{
    auto call = std::make_shared<SendCall>();
    call->window = window, call->message = message, call->wParam = wParam, call->lParam = lParam;
    {
        std::lock_guard<std::mutex> g(g_sendLock);
        if (g_sendsClosed || !g_pump || !registry::IsAlive(window))
            return false;
        g_sends.push_back(call);
    }
    // The event wakes an idle loop, while the entry in g_sends lets a running Drain serve the call
    // sooner.
    QCoreApplication::postEvent(g_pump, new SendEvent(call), Qt::HighEventPriority);
    bool ok;
    {
        std::unique_lock<std::mutex> g(call->lock);
        auto finished = [&] { return call->state == SendCall::Done || call->state == SendCall::Abandoned; };
        if (timeoutMs == INFINITE) {
            call->done.wait(g, finished);
        } else if (!call->done.wait_for(g, std::chrono::milliseconds(timeoutMs), finished)) {
            // A timeout ends the wait only while the call is Pending. If the handler has begun,
            // the sender stays until it returns, so this can last longer than timeoutMs and still
            // succeed.
            if (call->state == SendCall::Pending)
                call->state = SendCall::Abandoned; // never run later: its data may be gone
            else
                call->done.wait(g, finished); // already running: the caller's data is in use
        }
        ok = call->state == SendCall::Done;
        *result = ok ? call->result : 0;
    }
    std::lock_guard<std::mutex> g(g_sendLock);
    std::erase(g_sends, call);
    return ok;
}

} // namespace

// On the UI thread this is a direct call that overtakes everything posted. Other threads block
// until the handler is done; a missing window or an abandoned call gives 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) {
        CWnd* w = registry::Window(window);
        return w ? DispatchToWindow(w, message, wParam, lParam) : 0;
    }
    LRESULT r = 0;
    SendAcross(window, message, wParam, lParam, INFINITE, &r);
    return r;
}

// On the UI thread the timeout has no effect, as the handler runs inside this call. *result is
// written even on failure, as 0.
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                            DWORD_PTR* result)
{
    LRESULT r = 0;
    bool ok;
    if (IsUiThread()) {
        CWnd* w = registry::Window(window);
        ok = w != nullptr;
        if (ok)
            r = DispatchToWindow(w, message, wParam, lParam);
    } else {
        ok = SendAcross(window, message, wParam, lParam, timeoutMs, &r);
    }
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    return ok ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    EnsureWindowLayer();
    if (!IsUiThread() || (window && !registry::Window(window)))
        return 0;
    if (!window) {
        // Without a window, an id that names a running timer is kept and that timer replaced; any
        // other id is dropped for a fresh one.
        auto it = id ? FindTimer(nullptr, id) : g_pump->timers.end();
        if (it == g_pump->timers.end())
            id = ++g_nextThreadlessId;
        if (!proc)
            return 0;
    }
    // Setting a timer again replaces it, so its period restarts and a tick held back is lost.
    auto it = FindTimer(window, id);
    if (it != g_pump->timers.end()) {
        g_pump->StopTimer(it->first);
        g_pump->timers.erase(it);
    }
    int key = g_pump->StartTimer(elapse);
    if (!key)
        return 0;
    g_pump->timers[key] = Timer{window, id, proc, elapse, false, g_fakeNow + std::max<UINT>(elapse, 1)};
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    if (!IsUiThread())
        return FALSE;
    auto it = FindTimer(window, id);
    if (it == g_pump->timers.end())
        return FALSE;
    g_pump->StopTimer(it->first);
    g_pump->timers.erase(it);
    return TRUE;
}
