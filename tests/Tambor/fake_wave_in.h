// A recording device that hands over, from a thread of its own, the
// buffers a test feeds it; it counts its opens and closes.
#pragma once

#include "wave_in.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class FakeWaveIn : public IWaveIn {
public:
    ~FakeWaveIn() override { Stop(); }

    bool opens = true;
    int opened = 0; // the test thread's
    int closed = 0;

    bool Open(WaveInProc proc) override
    {
        ++opened;
        m_proc = proc;
        return opens;
    }
    bool Start() override
    {
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    void Close() override
    {
        ++closed;
        Stop();
    }

    // A buffer whose every sample is the given one; false when the callback
    // did not have it in time (the device is not recording).
    bool Deliver(BYTE sample) { return Feed(sample) && AllDelivered(); }
    // Queues the buffer without waiting for the callback.
    bool Feed(BYTE sample)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return false;
        m_queue.emplace_back(kWaveInBufferBytes, sample);
        ++m_fed;
        m_changed.notify_all();
        return true;
    }
    bool AllDelivered()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_delivered >= m_fed; });
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            std::vector<BYTE> buffer = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            m_proc(buffer.data(), buffer.size());
            lock.lock();
            ++m_delivered;
            m_changed.notify_all();
        }
    }
    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

    WaveInProc m_proc = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<BYTE>> m_queue;
    bool m_stop = false;
    int m_fed = 0;
    int m_delivered = 0;
};
