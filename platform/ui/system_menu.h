// System menus. The desktop draws a toolkit window's title bar and keeps its
// window menu to itself, so a window's system menu opens from the keyboard
// (Alt+Space) inside the window. Its commands reach the window as
// WM_SYSCOMMAND; SC_CLOSE and the other SC_* ids get the default handling.
#pragma once

#include "cmenu.h"

// The menu of a window with WS_SYSMENU, made on the first call with the
// standard items; revert puts the standard menu back and returns null.
// Null for a window without one.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Shows it at the window's top-left corner, as Alt+Space does, and posts the
// chosen command as WM_SYSCOMMAND. FALSE when nothing was chosen.
BOOL TrackSystemMenu(HWND window);
