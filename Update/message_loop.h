// The update program's window when no dialog is shown (a hidden run, or a
// visible one without a display): the main thread's message queue with
// timers, and no controls. Visible, it writes its status lines to standard
// error and answers a failure with Cancel.
#pragma once

#include "update_window.h"

#include <functional>
#include <map>

class CMessageLoopWindow : public IUpdateWindow {
public:
    using Dispatch = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Made on the thread that runs the loop.
    explicit CMessageLoopWindow(bool echoStatus);

    void SetStatusText(const CString& text) override;
    void SetFileProgress(int) override {}
    void SetTotalRange(int) override {}
    void SetTotalProgress(int) override {}
    void EnableOK(bool) override {}
    void EnableCancel(bool) override {}
    bool AskRetry(const CString& text) override;

    void Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetTimer(UINT_PTR id, UINT periodMs) override;
    void KillTimer(UINT_PTR id) override;
    void Quit() override;

    // Runs until Quit; timers arrive as WM_TIMER with their id.
    void Run(const Dispatch& dispatch);

private:
    struct Timer {
        UINT periodMs;
        DWORD due;
    };
    bool m_echo;
    DWORD m_threadId;
    std::map<UINT_PTR, Timer> m_timers;
};
