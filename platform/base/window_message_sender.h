// Sends a window message from a library without a user interface (Carrow's
// download progress, for one): the window layer, which owns this process's
// windows, registers how it delivers a send from another thread. Without one
// registered, the window is looked for among the cross-process windows.
#pragma once

#include "wintypes.h"

#include <functional>

// Delivers the send and waits at most timeoutMs; non-zero when the window
// answered, its result in *result.
using WindowMessageSender =
    std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, DWORD_PTR* result)>;

// An empty function removes the one registered.
void SetWindowMessageSender(WindowMessageSender sender);
// As SendMessageTimeout with SMTO_BLOCK: 0 when the window is gone or did not answer in time.
LRESULT SendWindowMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                                 DWORD_PTR* result);
