// A repeating timer without a window: the window layer calls back on the UI
// thread, and the callback finds its object through a process-wide id map.
// UI thread only.
#pragma once

#include "wintypes.h"

class CThreadlessTimer {
public:
    CThreadlessTimer();
    virtual ~CThreadlessTimer();
    CThreadlessTimer(const CThreadlessTimer&) = delete;
    CThreadlessTimer& operator=(const CThreadlessTimer&) = delete;

    // Restarts the timer with the period; FALSE when the platform refuses it.
    BOOL Start(UINT periodMs);
    // FALSE when it was not running.
    BOOL Stop();
    BOOL IsRunning() const { return m_id != 0; }

    // Objects alive, for lifetime checks.
    static int LiveCount();

protected:
    virtual void OnTimer() = 0;

private:
    static void TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    UINT_PTR m_id = 0;
};
