// The USER functions window code calls with handles: messages from any
// thread, timers (also window-less ones), window lookup, cursors, capture,
// focus and system metrics.
#pragma once

#include "winmsg.h"

#include <functional>

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// Messages. PostMessage works from any thread and keeps the order per
// window; a message to a window that is gone is dropped. SendMessage on the
// UI thread calls the window at once; from another thread it waits until the
// UI thread has handled it (also while a modal loop runs) and returns 0 when
// the window dies or the program shuts down first.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives up after timeoutMs (returns 0; the message is then never handled).
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result);
inline BOOL PostMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PostMessageW(w, m, wp, lp); }
inline LRESULT SendMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return SendMessageW(w, m, wp, lp); }
inline LRESULT SendMessageTimeout(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT f, UINT t, DWORD_PTR* r)
{
    return SendMessageTimeoutW(w, m, wp, lp, f, t, r);
}
BOOL IsUiThread();
// Runs the task on the UI thread soon, from any thread: how a library's
// callback hands the data it copied to the windows. False (and never run)
// when the window layer is not up.
BOOL PostUiTask(std::function<void()> task);
// At shutdown: every waiting and every later cross-thread send returns 0.
void AbandonPendingSends();

// Timers. A window's WM_TIMER is low priority: it comes only when no posted
// message for that window waits, and at most one per timer is pending.
// Without a window the id is chosen here and returned; the callback runs on
// the UI thread.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// Windows of this process.
BOOL IsWindow(HWND window);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
inline HWND FindWindow(LPCWSTR className, LPCWSTR windowName) { return FindWindowW(className, windowName); }
HWND GetParent(HWND window);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL DestroyWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The handle a window class was registered under decides how the window is
// created: the control classes of winmsg.h, WC_DIALOG, or a registered name.
struct WNDCLASSW {
    UINT style;
    void* lpfnWndProc; // unused: every window runs its object's WindowProc
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;
WORD RegisterClassW(const WNDCLASSW* windowClass);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
int GetClassNameW(HWND window, LPWSTR buffer, int size);

// Layered windows: LWA_ALPHA makes the whole window translucent, LWA_COLORKEY
// leaves out the pixels of the key colour.
constexpr DWORD LWA_COLORKEY = 0x1, LWA_ALPHA = 0x2;
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
// Asks for the user's attention (the task bar entry flashes).
BOOL FlashWindow(HWND window, BOOL invert);

// Input.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetForegroundWindow();
HWND GetActiveWindow();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int key);
SHORT GetAsyncKeyState(int key);
HWND WindowFromPoint(POINT point);
DWORD GetMessagePos();
DWORD GetMessageTime();

// Cursors: the system shapes (IDC_*), or pictures loaded from files.
inline LPCWSTR MAKEINTCURSOR(int id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
inline LPCWSTR IDC_ARROW = MAKEINTCURSOR(32512);
inline LPCWSTR IDC_IBEAM = MAKEINTCURSOR(32513);
inline LPCWSTR IDC_WAIT = MAKEINTCURSOR(32514);
inline LPCWSTR IDC_CROSS = MAKEINTCURSOR(32515);
inline LPCWSTR IDC_SIZENWSE = MAKEINTCURSOR(32642);
inline LPCWSTR IDC_SIZENESW = MAKEINTCURSOR(32643);
inline LPCWSTR IDC_SIZEWE = MAKEINTCURSOR(32644);
inline LPCWSTR IDC_SIZENS = MAKEINTCURSOR(32645);
inline LPCWSTR IDC_SIZEALL = MAKEINTCURSOR(32646);
inline LPCWSTR IDC_NO = MAKEINTCURSOR(32648);
inline LPCWSTR IDC_HAND = MAKEINTCURSOR(32649);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return LoadCursorW(instance, name); }
HCURSOR LoadCursorFromFileW(LPCWSTR path);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);

// Screen.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXICON = 11,
              SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17,
              SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CMONITORS = 80;
int GetSystemMetrics(int index);
constexpr UINT SPI_GETWORKAREA = 0x30;
BOOL SystemParametersInfoW(UINT action, UINT param, void* out, UINT winIni);
UINT GetDoubleClickTime();
