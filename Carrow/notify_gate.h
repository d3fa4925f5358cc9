// The sink the worker calls, switched from any thread. A switch returns only
// once no call to the sink it replaced is running, so a caller may free the
// old sink as soon as it has put a new one in. A switch made inside a sink
// call (on the calling thread) does not wait for that call.
#pragma once

#include "carrow_notify.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class CNotifyGate {
public:
    void Set(ICarrowNotify* notify)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_notify = notify;
        if (m_callingThread == std::this_thread::get_id())
            return;
        m_callEnded.wait(lock, [&] { return !m_calling || m_calling == notify; });
    }

    bool HasSink() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_notify != nullptr;
    }

    // Calls `call` with the current sink, if there is one.
    template <class Fn>
    void Call(Fn call)
    {
        ICarrowNotify* notify;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            notify = m_notify;
            if (!notify)
                return;
            m_calling = notify;
            m_callingThread = std::this_thread::get_id();
        }
        struct Ended {
            CNotifyGate& gate;
            ~Ended()
            {
                {
                    std::lock_guard<std::mutex> lock(gate.m_lock);
                    gate.m_calling = nullptr;
                    gate.m_callingThread = {};
                }
                gate.m_callEnded.notify_all();
            }
        } ended{*this};
        call(notify);
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_callEnded;
    ICarrowNotify* m_notify = nullptr;
    ICarrowNotify* m_calling = nullptr; // the sink in a call; the worker makes one at a time
    std::thread::id m_callingThread;
};
