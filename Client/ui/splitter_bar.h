// A thin bar between two panes: dragging it shows a moving rectangle and,
// when released, tells the owner how far it moved (sent, so the owner
// lays out again before the bar repaints). The owner does the re-layout.
#pragma once

#include "cwnd.h"
#include "drag_overlay.h"

constexpr UINT WM_SPLITTER_MOVED = WM_USER + 1;
constexpr UINT SPLITTER_MOVED_CODE = 1025;

// Lives on the bar's stack during the send only.
struct SplitterNotify {
    DWORD hwnd;
    DWORD id;
    DWORD code;
    LONG distance; // positive: right or down
};

class CSplitterBar : public CWnd {
public:
    static constexpr int kVertical = 1;   // dragged left and right
    static constexpr int kHorizontal = 2; // dragged up and down

    CSplitterBar() = default;
    ~CSplitterBar() override;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int orientation);
    void SetBkColor(COLORREF color);
    void SetBorder(COLORREF color, BOOL border);

    RECT m_rcLastDrag{};
    RECT m_rcDrag{};
    int m_nOrientation = kVertical;
    int m_nPressX = 0, m_nPressY = 0;
    BOOL m_bDragging = FALSE;
    HCURSOR m_hCursor = nullptr;
    COLORREF m_crBk = 0x858585;
    COLORREF m_crBorder = 0;
    BOOL m_bBorder = FALSE;
    BOOL m_bDragEnabled = TRUE;
    // The feedback while dragging (not a screen drawing).
    CDragOverlay m_feedback;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DrawFeedback(CPoint point);
};
