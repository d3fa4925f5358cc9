// Records what the test sound server's sink "spk" plays (its monitor),
// keeping the loudest sample of every 64 ms buffer.
#pragma once

#include "alsa_wave_in.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

// The loudest sample of each buffer recorded from the sink's monitor.
class SinkMonitor {
public:
    SinkMonitor()
    {
        s_current = this;
        setenv("PULSE_SOURCE", "spk.monitor", 1);
        m_open = m_device.Open(&Forward) && m_device.Start();
    }
    ~SinkMonitor()
    {
        m_device.Close();
        unsetenv("PULSE_SOURCE");
        s_current = nullptr;
    }
    bool IsOpen() const { return m_open; }

    // Waits until `count` buffers after now all pass the test.
    template <class Test>
    bool NextBuffers(size_t count, Test test, std::chrono::seconds patience = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_mutex);
        const size_t from = m_peaks.size();
        size_t matched = 0;
        size_t seen = from;
        return m_changed.wait_for(lock, patience, [&] {
            for (; seen < m_peaks.size(); ++seen)
                matched = test(m_peaks[seen]) ? matched + 1 : 0;
            return matched >= count;
        });
    }

    // For waits that pump an event loop meanwhile: a mark of the buffers so
    // far, and whether one recorded after it passes the test.
    size_t Mark()
    {
        std::lock_guard lock(m_mutex);
        return m_peaks.size();
    }
    template <class Test>
    bool AnySince(size_t mark, Test test)
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_peaks.begin() + std::min(mark, m_peaks.size()), m_peaks.end(), test);
    }

private:
    static void Forward(const BYTE* data, size_t size)
    {
        SinkMonitor* self = s_current;
        int peak = 0;
        for (size_t i = 0; i < size; ++i)
            peak = std::max(peak, std::abs(int(data[i]) - 128));
        std::lock_guard lock(self->m_mutex);
        self->m_peaks.push_back(peak);
        self->m_changed.notify_all();
    }

    static inline SinkMonitor* s_current = nullptr;
    CAlsaWaveIn m_device;
    bool m_open = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_peaks;
};

