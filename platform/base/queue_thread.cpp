/*
 * Starts a worker that makes its message queue with PeekMessageW before publishing its id, which
 * the caller waits for before returning the thread.
 */
#include "queue_thread.h"

#include "threadqueue.h"

#include <future>

std::thread StartQueueThread(std::function<void()> body, DWORD* threadId)
{
    std::promise<DWORD> started;
    std::future<DWORD> id = started.get_future();
    std::thread thread([&started, body = std::move(body)] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        started.set_value(GetCurrentThreadId());
        body();
    });
    *threadId = id.get();
    return thread;
}
