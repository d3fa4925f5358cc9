// The window that covers a skinned slider's thumb: frame 0 normal, 1 hover,
// 2 pressed or selected. With forward-mouse its mouse input goes on to the
// slider, so dragging it drags the track bar underneath.
#pragma once

#include "cwnd.h"
#include "skin_bitmap.h"

class CSkinSliderThumb : public CWnd {
public:
    CSkinSliderThumb() = default;
    ~CSkinSliderThumb() override;

    // A visible child of the parent, one frame of the picture in size.
    BOOL Create(CWnd* parent, UINT id, const CRect& rect);
    // Takes the picture (owned when own is set).
    void SetBitmap(CSkinBitmap* bitmap, BOOL own);
    CSkinBitmap* GetBitmap() const { return m_bitmap; }
    int GetFrame() const { return m_frame; }

    BOOL m_selected = FALSE;
    BOOL m_toggleMode = FALSE;
    BOOL m_forwardMouse = FALSE;
    BOOL m_commandOnPress = FALSE;
    HCURSOR m_cursor = nullptr;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void Forward(UINT message, UINT flags, CPoint point);
    void ShowFrame(int frame);
    int Frames() const { return m_bitmap ? m_bitmap->GetFrameCount() : 0; }

    int m_frame = 0;
    CSkinBitmap* m_bitmap = nullptr;
    BOOL m_tracking = FALSE;
    BOOL m_ownsBitmap = FALSE;
};
