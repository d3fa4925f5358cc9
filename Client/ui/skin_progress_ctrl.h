// A flat progress bar: a framed background and a bar of the bar colour.
#pragma once

#include "cprogressctrl.h"

class CSkinProgressCtrl : public CProgressCtrl {
public:
    COLORREF m_crBar = 0xF3D1BE, m_crBk = 0xFAF1EB, m_crFrame = 0xF3D1BE;
    // The bar's right edge for a position (an empty range has no bar).
    static int BarRight(int innerLeft, int innerRight, int lower, int upper, int position);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};
