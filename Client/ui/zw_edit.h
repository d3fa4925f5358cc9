// An edit with its own colours and a tinted one-pixel border; Enter goes to
// the parent as NM_RETURN, an optional filter takes digits only and an
// optional click notice tells the parent.
#pragma once

#include "cedit.h"

constexpr UINT WM_LEFT_SEARCH = WM_USER + 304;

class CZWEdit : public CEdit {
    DECLARE_DYNAMIC(CZWEdit)
public:
    CZWEdit() = default;
    void SetBkColor(COLORREF color);
    void SetTextColor(COLORREF color);
    void SetNotifyOnClick(int on) { m_bNotifyOnClick = on; }
    void SetNumberOnly(int on) { m_bNumberOnly = on; }
    BOOL PreTranslateMessage(MSG* msg) override;

    CBrush m_brush;
    int m_nReserved = 0;
    COLORREF m_crBk = 0xD9D9D9, m_crText = 0;
    int m_bBorder = 1;
    int m_bNotifyOnClick = 0;
    int m_bNumberOnly = 0;
    int m_nMaxLength = 0; // 0: no limit for the digit filter

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnNcPaint();
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
