// The receiving side of cross-process window messages: a process opens one
// for a window of its own (handle and class name), and other processes of the
// user find it by handle or class and send it messages. Each message is
// handed to the callback on the receiver's own thread, one at a time, and the
// callback's result goes back to the sender. The window layer's callback
// posts into the window's queue; until then a test calls straight through.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <atomic>
#include <functional>
#include <thread>

class CCrossProcessWindow {
public:
    // For WM_COPYDATA lParam points to a COPYDATASTRUCT whose bytes live
    // during the call only; every other message carries plain numbers.
    using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

    CCrossProcessWindow(HWND window, const CString& className, Handler handler);
    // Leaves the registry and waits for a running callback to return.
    ~CCrossProcessWindow();
    CCrossProcessWindow(const CCrossProcessWindow&) = delete;
    CCrossProcessWindow& operator=(const CCrossProcessWindow&) = delete;

    bool IsOpen() const { return m_listenFd >= 0; }
    HWND Window() const { return m_window; }

private:
    void Serve();
    void Answer(int connection);

    HWND m_window;
    Handler m_handler;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
};
