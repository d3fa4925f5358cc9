// What tests need to drive windows offscreen: pumping the queue, input at
// points, the backing image's pixels and a picture of a window.
#pragma once

#include "cwnd.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// Handles what is waiting, then returns.
void Pump();
// Runs the loop until done() or the time is up; false on time-out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void PumpFor(int ms);
// Mouse input at a point of the window's client area, delivered as the
// toolkit delivers it (to the window under the point or the capture).
void MouseMove(CWnd* window, CPoint point, bool leftDown = false);
void MouseDown(CWnd* window, CPoint point);
void MouseUp(CWnd* window, CPoint point);
void DoubleClick(CWnd* window, CPoint point);
void Click(CWnd* window, CPoint point);
// Mouse leaving the window.
void MouseLeave(CWnd* window);
// A turn of the wheel over a point of the window (120 a notch, up positive).
void Wheel(CWnd* window, CPoint point, int delta);
// A key press and release at the shown menu or the focus window, or at the
// given window (its focused inner part, as a keyboard reaches it).
void Key(CWnd* window, UINT virtualKey, char16_t text = 0);
// Pixels of the window's backing image (what its DCs drew), as COLORREF.
COLORREF BackingPixel(CWnd* window, int x, int y);
// Saves what the window shows, children included, as a PNG file.
bool SaveScreenshot(CWnd* window, const std::string& path);
// A pixel of what the window renders, children included, as 0xAARRGGBB
// (alpha 0 where a translucent window shows what is below it).
unsigned GrabbedPixel(CWnd* window, CPoint point);
// Whether a point of the window is part of its shape (a layered window's
// key colour is cut out of it); true for a window of no particular shape.
bool InWindowShape(CWnd* window, CPoint point);
// Saves the first window with the others drawn over it where they are on
// the screen, each with its own transparency (what a compositing desktop
// shows of windows stacked in that order).
bool SaveStackedScreenshot(const std::vector<CWnd*>& windows, const std::string& path);
// Saves what the screen shows where the window is (a real display: xcb).
bool SaveScreenGrab(CWnd* window, const std::string& path);
// What the screen shows at a point of the window's client area (a real
// display: xcb), as COLORREF; CLR_INVALID when it cannot be read.
COLORREF ScreenPixel(CWnd* window, CPoint point);
// Bitmap images alive (for leak and lifetime checks).
long LiveBitmaps();

} // namespace uitest
