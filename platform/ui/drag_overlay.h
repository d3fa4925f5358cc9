// The moving halftone rectangle of a drag, shown above a top-level window
// instead of being drawn on the screen: it never touches other windows'
// pixels and goes away without a trace.
#pragma once

#include "cwnd.h"

class CDragOverlay {
public:
    CDragOverlay() = default;
    ~CDragOverlay() { Hide(); }
    CDragOverlay(const CDragOverlay&) = delete;
    CDragOverlay& operator=(const CDragOverlay&) = delete;

    // Shows (or moves) the rectangle, in screen coordinates, over the
    // top-level window of the given one; an empty rectangle hides it.
    void Show(CWnd* over, const RECT& screenRect);
    void Hide();
    BOOL IsShown() const { return m_widget != nullptr; }
    // Where it stands now, in screen coordinates.
    RECT Rect() const { return m_rect; }

private:
    void* m_widget = nullptr; // the overlay widget (inside the layer)
    HWND m_top = nullptr;
    RECT m_rect{};
};
