/*
 * Paints a flat progress bar whose filled part follows the control's own range and position.
 */
#include "skin_progress_ctrl.h"

BEGIN_MESSAGE_MAP(CSkinProgressCtrl, CProgressCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

int CSkinProgressCtrl::BarRight(int innerLeft, int innerRight, int lower, int upper, int position)
{
    if (upper <= lower)
        return innerLeft;
    // Multiplies in 64 bits before dividing: edges 1 and 101, range 0..200 and position 50 give 1
    // + 100 * 50 / 200 = 26.
    long long span = innerRight - innerLeft;
    return innerLeft + static_cast<int>(span * (position - lower) / (upper - lower));
}

int CSkinProgressCtrl::OnCreate(LPCREATESTRUCT cs)
{
    ModifyStyle(WS_BORDER, 0);
    return CProgressCtrl::OnCreate(cs);
}

void CSkinProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_crBk);
    dc.Draw3dRect(&r, m_crFrame, m_crFrame);
    r.DeflateRect(1, 1);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    int right = BarRight(r.left, r.right, lower, upper, GetPos());
    if (right > r.left)
        dc.FillSolidRect(r.left, r.top, right - r.left, r.Height(), m_crBar);
}

// Stays empty so that the default border is not drawn; the frame comes from OnPaint.
void CSkinProgressCtrl::OnNcPaint() {}
