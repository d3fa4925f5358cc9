// The picture of a video window, its child with id 8: paints the latest
// frame of its slot scaled to its size, black before the first. A click and
// a double click go to the callbacks given.
#pragma once

#include "cwnd.h"
#include "frame_slot.h"

#include <functional>

class CVideoPicture : public CWnd {
public:
    static constexpr UINT kFrameNotice = WM_USER + 1;
    CVideoPicture(CFrameSlot& slot, std::function<void()> onClick, std::function<void()> onDoubleClick);
    BOOL Create(CWnd* parent, UINT id);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnFrameNotice(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CFrameSlot& m_slot;
    std::function<void()> m_onClick, m_onDoubleClick;
};
