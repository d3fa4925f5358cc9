// The table of live windows (internal): handle to object, readable from any
// thread, and the pending-post counts the timer rule needs.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

class CWnd;
class WindowHost;

namespace registry {

void Add(HWND window, CWnd* wnd, WindowHost* host, const std::u16string& className, bool topLevel);
void Remove(HWND window);
void Rebind(HWND window, CWnd* wnd);
void SetTitle(HWND window, const std::u16string& title);
CWnd* Window(HWND window);     // UI thread
WindowHost* Host(HWND window); // UI thread
bool IsAlive(HWND window);     // any thread: known and not being destroyed
void MarkDying(HWND window);
// Posted messages waiting for a window; false when the window is gone.
bool AddPending(HWND window, int delta, int* now = nullptr);
HWND FindTopLevel(const char16_t* className, const char16_t* title);
std::vector<HWND> TopLevelWindows();
// The stacking of the top-level windows, as they were made and raised:
// a new one comes in front, Raise puts one in front, Lower behind all,
// PlaceBehind just behind another.
void Raise(HWND window);
void Lower(HWND window);
void PlaceBehind(HWND window, HWND after);
std::vector<HWND> TopLevelsFrontToBack();

} // namespace registry
