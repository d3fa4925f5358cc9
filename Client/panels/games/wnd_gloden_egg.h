// The floating golden egg of the room's chat panels: a see-through popup
// owned by a chat panel, dragged by its body, a double-click opens the
// golden egg; the game's results reach the room window (the owner's parent).
#pragma once

#include "cwnd.h"

#include <memory>

class CToolTipCtrl;

class CWndGlodenEgg : public CWnd {
public:
    CWndGlodenEgg();
    ~CWndGlodenEgg() override;
    // A popup owned by the window, with an empty rectangle: the owner sizes,
    // places and shows it. False on failure.
    BOOL Create(CWnd* owner);
    BOOL PreTranslateMessage(MSG* msg) override;
    // The egg picture's size (0 when it did not load).
    CSize GetEggSize() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnEggResult(WPARAM propId, LPARAM count);
    afx_msg LRESULT OnEggAward(WPARAM ap, LPARAM points);
    DECLARE_MESSAGE_MAP()

private:
    class IGoldenEggRoom* Room() const;

    CWnd* m_pOwner = nullptr;
    HBITMAP m_hEgg = nullptr;
    std::unique_ptr<CToolTipCtrl> m_tip;
    int m_bTracking = 0;
};
