// The big-screen room's treasure-box button: the number of boxes on its
// face, and a tip on how boxes are earned.
#pragma once

#include "zw_dfl_btn.h"

#include <memory>

class CToolTipCtrl;

class CZWTreasureBtn : public CZWDflBtn {
    DECLARE_DYNAMIC(CZWTreasureBtn)
public:
    CZWTreasureBtn();
    ~CZWTreasureBtn() override;
    void SetCountText(const CString& text);
    const CString& GetCountText() const { return m_strCount; }
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // White, centred on one line in the 22 pixels at the right edge, 30 to
    // 52 below the top; nothing for an empty text.
    virtual void DrawCountText(CDC* dc, const CRect& item);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    void PreSubclassWindow() override;
    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;
    DECLARE_MESSAGE_MAP()

private:
    void MakeTip();
    CString m_strCount = u"0";
    std::unique_ptr<CToolTipCtrl> m_tip;
};
