/*
 * Runs a drag from press to release without moving the bar itself. The press stores the start
 * point and takes the capture, each move shows a rectangle where the bar would go, and the release
 * hides it and sends the distance to the owner. Pointer coordinates are relative to the bar, which
 * works because it stays in place while dragged.
 */
#include "splitter_bar.h"

#include <cstdint>

BEGIN_MESSAGE_MAP(CSplitterBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSplitterBar::~CSplitterBar() = default; // the cursor is a shared system one

BOOL CSplitterBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int orientation)
{
    m_nOrientation = orientation;
    // The program's resources carry no cursors of their own: the system's
    // sizing shapes stand for them (loaded on first use).
    m_hCursor = nullptr;
    return CWnd::Create(nullptr, u"", style | WS_CLIPSIBLINGS, rect, parent, id);
}

void CSplitterBar::SetBkColor(COLORREF color)
{
    m_crBk = color;
    if (m_hWnd)
        Invalidate();
}

void CSplitterBar::SetBorder(COLORREF color, BOOL border)
{
    m_crBorder = color;
    m_bBorder = border;
    if (m_hWnd)
        Invalidate();
}

void CSplitterBar::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_crBk);
    if (m_bBorder) {
        if (m_nOrientation == kHorizontal)
            r.InflateRect(1, 0); // only the top and bottom lines show
        dc.Draw3dRect(&r, m_crBorder, m_crBorder);
    }
}

// OnPaint fills the whole client area itself.
BOOL CSplitterBar::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSplitterBar::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT || !m_bDragEnabled)
        return CWnd::OnSetCursor(window, hitTest, message);
    // Chosen once and kept: the orientation at the first hover decides the shape until Create
    // clears it.
    if (!m_hCursor)
        m_hCursor = LoadCursorW(nullptr, m_nOrientation == kVertical ? IDC_SIZEWE : IDC_SIZENS);
    SetCursor(m_hCursor);
    // TRUE ends the handling of the message, so the default processing does not put the class
    // cursor back.
    return TRUE;
}

void CSplitterBar::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    if (!m_bDragEnabled)
        return;
    m_bDragging = TRUE;
    SetCapture();
    m_nPressX = point.x;
    m_nPressY = point.y;
    m_rcLastDrag = RECT{};
    DrawFeedback(point);
}

void CSplitterBar::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bDragging)
        DrawFeedback(point);
    CWnd::OnMouseMove(flags, point);
}

// Works in screen coordinates: a bar at 200 to 206, pressed at 3 with the pointer now at -50,
// gives 147 to 153, and a parent starting at 160 pushes that to 160 to 166.
void CSplitterBar::DrawFeedback(CPoint point)
{
    CRect r;
    GetWindowRect(&r);
    if (m_nOrientation == kVertical)
        r.OffsetRect(point.x - m_nPressX, 0);
    else
        r.OffsetRect(0, point.y - m_nPressY);
    if (CWnd* parent = GetParent()) {
        CRect bounds;
        parent->GetWindowRect(&bounds);
        // Kept inside the parent, its size unchanged.
        if (m_nOrientation == kVertical) {
            if (r.left < bounds.left)
                r.OffsetRect(bounds.left - r.left, 0);
            else if (r.right > bounds.right)
                r.OffsetRect(bounds.right - r.right, 0);
        } else {
            if (r.top < bounds.top)
                r.OffsetRect(0, bounds.top - r.top);
            else if (r.bottom > bounds.bottom)
                r.OffsetRect(0, bounds.bottom - r.bottom);
        }
    }
    m_rcLastDrag = m_rcDrag;
    m_rcDrag = r;
    m_feedback.Show(this, r);
}

void CSplitterBar::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    if (!m_bDragging)
        return;
    m_feedback.Hide();
    // Pressed at 3 and released at 53 gives 50; a press without movement gives 0 and sends
    // nothing.
    int distance = m_nOrientation == kVertical ? point.x - m_nPressX : point.y - m_nPressY;
    CWnd* owner = GetOwner();
    if (!owner)
        owner = GetParent();
    if (owner && distance != 0) {
        SplitterNotify n{static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(m_hWnd)), static_cast<DWORD>(GetDlgCtrlID()),
                         SPLITTER_MOVED_CODE, distance};
        owner->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&n));
    }
    // Done for a zero distance too, and after the send, so the owner lays out while the drag still
    // counts as running.
    ReleaseCapture();
    m_bDragging = FALSE;
    Invalidate();
}
