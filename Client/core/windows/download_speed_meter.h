// Bytes per second of one download: the read thread counts, a one-second
// timer on the UI thread measures.
#pragma once

#include "sync.h"
#include "threadless_timer.h"

class CDownloadSpeedMeter : private CThreadlessTimer {
public:
    // Starts measuring at once (UI thread).
    CDownloadSpeedMeter();

    // Any thread.
    void Add(DWORD count);
    // The transfer has ended; gives a speed even when no second has passed.
    void Finish();

    DWORD GetSpeed() const;      // bytes per second, 0 until measured
    LONGLONG GetTotal() const;   // bytes counted
    DWORD GetStartTick() const;  // when the meter started
    DWORD GetEndTick() const;    // kRunning until finished
    bool IsMeasuring() const { return IsRunning(); }

    static constexpr DWORD kRunning = 0xFFFFFFFF;

private:
    void OnTimer() override;
    void Measure(DWORD bytes, DWORD sinceTick, DWORD now); // lock held

    mutable CCriticalSection m_lock;
    DWORD m_speed = 0;
    DWORD m_bytesSinceMeasure = 0;
    LONGLONG m_total = 0;
    DWORD m_startTick;
    DWORD m_endTick = kRunning;
    DWORD m_measureTick;
};
