/*
 * Runs a runnable on a detached pthread that keeps it alive through a heap-allocated shared_ptr.
 * start passes that pointer as the thread argument and Entry frees it, or start does when creation
 * fails.
 */
#include "thread.h"

#include <pthread.h>

#include <system_error>

std::atomic<int> Thread::s_running{0};

namespace {

int CreateDetached(void* (*entry)(void*), void* arg)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t id;
    int error = pthread_create(&id, &attr, entry, arg);
    pthread_attr_destroy(&attr);
    return error;
}

std::atomic<Thread::Creator> g_creator{CreateDetached};

} // namespace

void Thread::SetCreatorForTest(Creator creator)
{
    // Null restores the real creator.
    g_creator = creator ? creator : CreateDetached;
}

int Thread::start(std::shared_ptr<IRunnable> runnable)
{
    if (m_started)
        throw ThreadException("Thread already started.");
    if (!runnable)
        throw ThreadException("An object implementing the IRunnable interface required.");
    auto* share = new std::shared_ptr<IRunnable>(std::move(runnable));
    // Counted before creation, since the new thread may end and count down before the creator
    // returns.
    ++s_running;
    int error = g_creator.load()(&Thread::Entry, share);
    if (error != 0) {
        --s_running;
        delete share;
        throw ThreadException(std::system_category().message(error));
    }
    m_started = true;
    return 1;
}

void* Thread::Entry(void* arg)
{
    std::unique_ptr<std::shared_ptr<IRunnable>> share(static_cast<std::shared_ptr<IRunnable>*>(arg));
    (*share)->Run();
    // The runnable is released before the count drops, so a thread no longer counted holds no
    // share in it.
    share.reset();
    --s_running;
    return nullptr;
}
