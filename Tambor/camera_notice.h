// WM_CAMERA_CHANGED to the window named on the command line, which lives in
// another process: sent briefly from a thread of its own, so a slow or hung
// receiver never stalls the windows. Window 0 or a window that is gone:
// the notice is dropped.
#pragma once

#include "wintypes.h"

constexpr UINT WM_CAMERA_CHANGED = 0x0400 + 30001;

// wParam the camera, lParam 0; in the order given.
void PostCameraChanged(DWORD notifyWindow, int camera);
// Waits until the notices given so far were delivered or dropped (tests,
// and the program's end).
void FlushCameraNotices();
