// What the update dialog's logic needs of its window: the controls of the
// dialog (template 102), a Retry/Cancel message box, and the window's own
// queue and timers. The hidden run and the tests use a window without
// controls; the dialog on screen implements the same.
#pragma once

#include "cstring.h"

class IUpdateWindow {
public:
    virtual ~IUpdateWindow() = default;

    virtual void SetStatusText(const CString& text) = 0; // static 1003
    virtual void SetFileProgress(int percent) = 0;       // bar 1000, 0 to 100
    virtual void SetTotalRange(int files) = 0;           // bar 1001, 0 to files
    virtual void SetTotalProgress(int files) = 0;
    virtual void EnableOK(bool enable) = 0;
    virtual void EnableCancel(bool enable) = 0;
    // TRUE for Retry.
    virtual bool AskRetry(const CString& text) = 0;

    // Posts to the window's own queue; callable from any thread.
    virtual void Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetTimer(UINT_PTR id, UINT periodMs) = 0;
    virtual void KillTimer(UINT_PTR id) = 0;
    // Ends the message loop (PostQuitMessage).
    virtual void Quit() = 0;
};
