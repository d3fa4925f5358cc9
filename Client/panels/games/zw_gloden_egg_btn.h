// The big-screen room's golden-egg button: a release inside it after a
// press inside it opens the golden egg; the game's results reach the room
// window, its parent. The tip explains the game while the pointer is over it.
#pragma once

#include "zw_dlg_btn.h"

#include <memory>

class CToolTipCtrl;

class CZWGlodenEggBtn : public CZWDlgBtn {
    DECLARE_DYNAMIC(CZWGlodenEggBtn)
public:
    CZWGlodenEggBtn();
    ~CZWGlodenEggBtn() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnEggResult(WPARAM propId, LPARAM count);
    afx_msg LRESULT OnEggAward(WPARAM ap, LPARAM points);
    void PreSubclassWindow() override;
    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;
    DECLARE_MESSAGE_MAP()

private:
    void MakeTip();

    std::unique_ptr<CToolTipCtrl> m_tip;
    int m_bPressedInside = 0;
};

// The tips of the golden egg's two launchers.
extern const char16_t kEggButtonTip[];
extern const char16_t kEggWindowTip[];
