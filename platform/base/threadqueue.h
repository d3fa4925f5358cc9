// Thread message queues for the libraries' worker threads, as Win32 gives
// them: a thread has a queue once it has called GetMessageW or PeekMessageW;
// posting to a thread without one fails.
#pragma once

#include "wintypes.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

DWORD GetCurrentThreadId();

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Blocks for the next message of the calling thread's queue; FALSE for
// WM_QUIT. The window and filter arguments are accepted for form: a thread
// queue holds thread messages only, and min = max = 0 takes any.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits up to timeoutMs for a message in the calling thread's queue; TRUE
// when one is there (INFINITE waits without limit).
constexpr DWORD INFINITE = 0xFFFFFFFF;
BOOL WaitThreadMessage(DWORD timeoutMs);
void PostQuitMessage(int exitCode);
// Drops the calling thread's queue (a thread should call it before it ends,
// so a late post fails instead of filling a queue nobody reads).
void DestroyThreadQueue();
