// A thin vertical scroll bar for owner-drawn panels, which have no scroll
// bar of their own: a track and a thumb in the skin's colours. It tells its
// parent as a window scroll bar would, with WM_VSCROLL (SB_PAGEUP and
// SB_PAGEDOWN beside the thumb, SB_THUMBTRACK while dragging, then
// SB_THUMBPOSITION); the parent moves and sets the position.
#pragma once

#include "cwnd.h"

class CSkinScrollBar : public CWnd {
public:
    static constexpr int kWidth = 12;

    BOOL Create(CWnd* parent, UINT id);
    // Range 0..content with `page` shown; the position is kept in range.
    void SetRange(int content, int page);
    void SetPos(int position);
    int GetPos() const { return m_nPos; }
    // The thumb's place in the track, for the given client height.
    CRect ThumbRect() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Tell(int code, int position);
    int PositionAt(int thumbTop) const;

    int m_nContent = 0, m_nPage = 0, m_nPos = 0;
    bool m_dragging = false;
    int m_nGrabOffset = 0;
};
