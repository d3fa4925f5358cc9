// Locks and events as the client's threads use them.
#pragma once

#include "wintypes.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// A critical section: recursive, like the Windows one.
class CCriticalSection {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    // BasicLockable, so std::lock_guard and std::scoped_lock work.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// A Windows event object: manual or automatic reset.
class CEvent {
public:
    explicit CEvent(bool manualReset = false, bool initiallySet = false)
        : m_manual(manualReset), m_set(initiallySet) {}

    void SetEvent()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_set = true;
        }
        m_cond.notify_all();
    }
    void ResetEvent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = false;
    }
    // TRUE when signalled within the time (0xFFFFFFFF waits without limit).
    BOOL Wait(DWORD timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto isSet = [this] { return m_set; };
        bool ok = true;
        if (timeoutMs == 0xFFFFFFFF)
            m_cond.wait(lock, isSet);
        else
            ok = m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet);
        if (ok && !m_manual)
            m_set = false;
        return ok ? TRUE : FALSE;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_manual;
    bool m_set;
};
