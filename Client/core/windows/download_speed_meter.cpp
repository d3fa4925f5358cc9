/*
 * Measures the speed of a download from byte counts added under a lock. Each timer tick turns the
 * bytes since the previous tick into a speed and starts a new interval; Finish records the end,
 * and the next tick stops the timer.
 */
#include "download_speed_meter.h"

#include "ticks.h"

#include <mutex>

CDownloadSpeedMeter::CDownloadSpeedMeter() : m_startTick(GetTickCount()), m_measureTick(m_startTick)
{
    Start(1000);
}

void CDownloadSpeedMeter::Add(DWORD count)
{
    std::lock_guard<CCriticalSection> g(m_lock);
    m_bytesSinceMeasure += count;
    m_total += count;
}

void CDownloadSpeedMeter::Finish()
{
    std::lock_guard<CCriticalSection> g(m_lock);
    DWORD now = GetTickCount();
    m_endTick = now;
    // Still zero when the transfer ended before the first tick, or when the last interval was
    // empty: the average over the whole transfer is used instead.
    if (m_speed == 0)
        Measure(static_cast<DWORD>(m_total), m_startTick, now);
}

void CDownloadSpeedMeter::OnTimer()
{
    {
        std::lock_guard<CCriticalSection> g(m_lock);
        if (m_endTick == kRunning) {
            DWORD now = GetTickCount();
            Measure(m_bytesSinceMeasure, m_measureTick, now);
            m_bytesSinceMeasure = 0;
            m_measureTick = now;
            return;
        }
    }
    Stop();
}

void CDownloadSpeedMeter::Measure(DWORD bytes, DWORD sinceTick, DWORD now)
{
    // Unsigned subtraction stays right when the tick count wraps. With 1500 bytes in 500 ms the
    // speed is 3000; the product is 64-bit because 5,000,000 bytes times 1000 would overflow 32
    // bits.
    DWORD elapsed = now - sinceTick;
    // No time passed: a nominal figure rather than a division by zero.
    m_speed = elapsed == 0 ? 100 : static_cast<DWORD>(static_cast<ULONGLONG>(bytes) * 1000 / elapsed);
}

DWORD CDownloadSpeedMeter::GetSpeed() const
{
    std::lock_guard<CCriticalSection> g(m_lock);
    return m_speed;
}

LONGLONG CDownloadSpeedMeter::GetTotal() const
{
    std::lock_guard<CCriticalSection> g(m_lock);
    return m_total;
}

DWORD CDownloadSpeedMeter::GetStartTick() const { return m_startTick; }

DWORD CDownloadSpeedMeter::GetEndTick() const
{
    std::lock_guard<CCriticalSection> g(m_lock);
    return m_endTick;
}
