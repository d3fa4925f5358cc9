/*
 * Gives each thread that asks for messages a queue of its own, found by other threads through a
 * registry keyed by thread id. A post looks the queue up, appends under that queue's lock and
 * wakes its waiters; the receiving calls work on the caller's own queue and create it if needed.
 * The registry lock guards the map alone, while each queue's lock guards its messages.
 */
#include "threadqueue.h"

#include "quit_hook.h"
#include "ticks.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Queue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<MSG> messages;
};

std::mutex g_registryLock;
std::map<DWORD, std::shared_ptr<Queue>> g_queues;

// Hands out a shared pointer, so a poster can finish with the queue even if its thread drops it
// meanwhile.
std::shared_ptr<Queue> FindQueue(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(g_registryLock);
    auto it = g_queues.find(threadId);
    return it == g_queues.end() ? nullptr : it->second;
}

// The calling thread's queue, created on first use; removed when the thread ends.
struct QueueOwner {
    std::shared_ptr<Queue> queue;
    ~QueueOwner()
    {
        if (queue)
            DestroyThreadQueue();
    }
};
thread_local QueueOwner t_owner;

Queue& OwnQueue()
{
    if (!t_owner.queue) {
        t_owner.queue = std::make_shared<Queue>();
        std::lock_guard<std::mutex> lock(g_registryLock);
        g_queues[GetCurrentThreadId()] = t_owner.queue;
    }
    return *t_owner.queue;
}

bool Matches(const MSG& m, UINT filterMin, UINT filterMax)
{
    // With the filter 0x400..0x4FF a WM_USER message matches and WM_NULL stays queued, but WM_QUIT
    // passes any filter.
    return (filterMin == 0 && filterMax == 0) || (m.message >= filterMin && m.message <= filterMax) ||
           m.message == WM_QUIT;
}

// Takes the first matching message; called with the queue lock held.
bool Take(Queue& q, MSG* out, UINT filterMin, UINT filterMax, bool remove)
{
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!Matches(*it, filterMin, filterMax))
            continue;
        if (out)
            *out = *it;
        if (remove)
            q.messages.erase(it);
        return true;
    }
    return false;
}

} // namespace

DWORD GetCurrentThreadId()
{
    thread_local DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Queue> q = FindQueue(threadId);
    if (!q)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(q->lock);
        q->messages.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}});
    }
    q->ready.notify_all();
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND, UINT filterMin, UINT filterMax)
{
    Queue& q = OwnQueue();
    std::unique_lock<std::mutex> lock(q.lock);
    MSG m{};
    // The predicate itself removes the message, under the lock. A wake-up for a message outside
    // the filter takes nothing and the thread waits on.
    q.ready.wait(lock, [&] { return Take(q, &m, filterMin, filterMax, true); });
    if (msg)
        *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    // Creates the queue without blocking, so a thread can peek once to become reachable for posts.
    Queue& q = OwnQueue();
    std::lock_guard<std::mutex> lock(q.lock);
    return Take(q, msg, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitThreadMessage(DWORD timeoutMs)
{
    Queue& q = OwnQueue();
    std::unique_lock<std::mutex> lock(q.lock);
    // No filter applies here: a message that a filtered GetMessageW would pass over also ends the
    // wait.
    auto ready = [&] { return !q.messages.empty(); };
    if (timeoutMs == INFINITE) {
        q.ready.wait(lock, ready);
        return TRUE;
    }
    return q.ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    if (RunQuitHook(exitCode))
        return; // the UI thread: its event loops end instead
    Queue& q = OwnQueue();
    {
        std::lock_guard<std::mutex> lock(q.lock);
        q.messages.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, GetTickCount(), {0, 0}});
    }
    q.ready.notify_all();
}

void DestroyThreadQueue()
{
    std::lock_guard<std::mutex> lock(g_registryLock);
    auto it = g_queues.find(GetCurrentThreadId());
    // The entry goes only if it is still this thread's queue. A later receiving call would
    // register a new, empty one.
    if (it != g_queues.end() && it->second == t_owner.queue)
        g_queues.erase(it);
    t_owner.queue.reset();
}
