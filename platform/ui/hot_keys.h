// System-wide hot keys. The desktop offers programs no common way to take a
// key combination for themselves, so the layer keeps each registration (one
// id per window) and delivers WM_HOTKEY only when a test or a desktop binding
// raises it; tests read what is registered.
#pragma once

#include "winmsg.h"

constexpr UINT MOD_ALT = 0x1, MOD_CONTROL = 0x2, MOD_SHIFT = 0x4, MOD_WIN = 0x8;

// FALSE when another window holds the same combination.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);
// What the window has under the id; FALSE when nothing.
BOOL GetRegisteredHotKey(HWND window, int id, UINT* modifiers, UINT* virtualKey);
// Posts WM_HOTKEY (wParam the id, lParam modifiers | key << 16) to the window
// holding the combination; FALSE when none does.
BOOL RaiseHotKey(UINT modifiers, UINT virtualKey);
