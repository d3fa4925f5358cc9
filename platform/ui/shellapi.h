// Icons in the notification area (the tray), over the desktop's system tray
// where one exists. Where none exists (a bare X server, offscreen runs) the
// icons are still held, with their tips, and nothing is shown.
// A click on a shown icon posts the icon's callback message to its window:
// wParam the icon id, lParam WM_LBUTTONUP, WM_RBUTTONUP or WM_LBUTTONDBLCLK.
// UI thread only.
#pragma once

#include "gdi.h"
#include "winmsg.h"

#include <string>

constexpr DWORD NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;
constexpr UINT NIF_MESSAGE = 0x1, NIF_ICON = 0x2, NIF_TIP = 0x4;

struct NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[64];
};
using NOTIFYICONDATA = NOTIFYICONDATAW;

// NIM_ADD fails for an icon (window, id) already there; NIM_MODIFY and
// NIM_DELETE for one that is not. The icon's picture is copied.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);
inline BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATAW* data) { return Shell_NotifyIconW(message, data); }

// Whether the desktop has a tray that shows the icons.
BOOL IsNotifyAreaAvailable();
// The screen rectangle of a shown icon; FALSE when the icon is not shown or
// the tray does not tell.
BOOL GetNotifyIconRect(HWND window, UINT id, RECT* rect);

// What the notification area holds for an icon (tests ask it).
struct NotifyIconState {
    UINT callbackMessage = 0;
    HICON icon = nullptr; // the handle last given
    std::u16string tip;
};
BOOL GetNotifyIconState(HWND window, UINT id, NotifyIconState* state);
