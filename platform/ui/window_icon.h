// A top-level window's icons, which the desktop shows in the title bar and
// the task bar (what WM_SETICON sets). The caller keeps its icons.
#pragma once

#include "winmsg.h"

constexpr BOOL ICON_SMALL = 0, ICON_BIG = 1;

// Returns the icon set before, or null.
HICON SetWindowIcon(HWND window, HICON icon, BOOL big);
HICON GetWindowIcon(HWND window, BOOL big);
