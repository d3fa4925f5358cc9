// The sending side of cross-process window messages (see
// cross_process_window.h): finding a window of another process of the user
// and sending it a message with a time-out, as SendMessageTimeout does.
// Only numbers cross, and the bytes of a WM_COPYDATA.
#pragma once

#include "copydata.h"

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_TIMEOUT = 1460;

// TRUE while a process of the user has the window open. An entry left by a
// process that died is removed on the way.
BOOL IsCrossProcessWindow(HWND window);
// The process that has the window open (as GetWindowThreadProcessId tells),
// or 0 when no process of the user has it.
DWORD CrossProcessWindowProcessId(HWND window);
// A live window of that class (compared without regard to case), or null.
HWND FindCrossProcessWindow(LPCWSTR className);
// Sends and waits for the answer, at most timeoutMs. Non-zero when the
// window answered, with its result in *result; 0 when the window is gone
// (ERROR_INVALID_WINDOW_HANDLE) or did not answer in time (ERROR_TIMEOUT),
// also when it is hung. The caller's thread blocks meanwhile (SMTO_BLOCK);
// SMTO_ABORTIFHUNG is accepted for form, the time-out bounds every wait.
// For WM_COPYDATA lParam points to a COPYDATASTRUCT whose bytes are sent.
LRESULT SendCrossProcessMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                       UINT timeoutMs, DWORD_PTR* result);
