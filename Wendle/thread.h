// A detached worker thread that co-owns what it runs, so the object that
// started it may go away while it still runs.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

class IRunnable {
public:
    virtual ~IRunnable() = default;
    virtual void Run() = 0;
};

class ThreadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Thread {
public:
    // Creates the thread and returns 1. Raises ThreadException when started
    // before, when there is nothing to run, or with the system's message when
    // the thread cannot be created.
    int start(std::shared_ptr<IRunnable> runnable);
    bool started() const { return m_started; }

    // Threads of this class that have not yet ended, in the whole process.
    static int Running() { return s_running.load(); }

    // Stands in for pthread_create, so a failed creation can be shown.
    using Creator = int (*)(void* (*entry)(void*), void* arg);
    static void SetCreatorForTest(Creator creator);

private:
    static void* Entry(void* arg);

    bool m_started = false;
    static std::atomic<int> s_running;
};
