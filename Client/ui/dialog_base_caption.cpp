// The caption buttons: their rectangles, hit tests and states; a state
// change repaints the caption band off screen and copies only the button.
#include "dialog_base.h"

#include "memory_dc.h"
#include "skin_manager.h"

// Places the caption buttons, finds the one under a point and switches their states. The
// rectangles form a chain from the right edge: close, maximize, minimize, menu, each computed from
// the one before. SetCaptionButtonState is the single place where mouse capture, the tooltip, the
// stored state and the button's picture change together, so the mouse code calls it instead of
// setting the state fields.
int CDialogBase::GetCaptionButtonState(int button) const
{
    const int states[5] = {0, m_nCloseState, m_nMaxState, m_nMinState, m_nMenuState};
    return button >= 1 && button <= 4 ? states[button] : 0;
}

int CDialogBase::GetCloseButtonRect(RECT* rect)
{
    CRect w;
    GetWindowRect(&w);
    const CSkinManager& s = g_SkinManager;
    bool large = m_bMainFrame || m_bResizable;
    int width = large ? s.m_nCloseButtonWidth : s.m_nPopupCloseWidth;
    int height = large ? s.m_nCloseButtonHeight : s.m_nPopupCloseHeight;
    // In a popup 400 wide with the margin of 7, the right edge is 393; a button 40 wide would
    // start at 353.
    rect->right = w.Width() - m_nCloseMargin;
    rect->left = rect->right - width;
    rect->top = m_nCaptionButtonTop;
    rect->bottom = rect->top + height;
    return rect->left;
}

int CDialogBase::GetMaxButtonRect(RECT* rect)
{
    GetCloseButtonRect(rect);
    // Top and bottom are kept from the close button, so only the width comes from this button's
    // own skin measure.
    rect->right = rect->left;
    rect->left = rect->right - g_SkinManager.m_nMaxButtonWidth;
    return rect->left;
}

int CDialogBase::GetMinButtonRect(RECT* rect)
{
    GetMaxButtonRect(rect);
    rect->right = rect->left;
    rect->left = rect->right - g_SkinManager.m_nMinButtonWidth;
    return rect->left;
}

int CDialogBase::GetMenuButtonRect(RECT* rect)
{
    GetMinButtonRect(rect);
    // The menu button stands two pixels apart from the minimize button and has a height of its
    // own.
    rect->right = rect->left - 2;
    rect->left = rect->right - g_SkinManager.m_nMenuButtonWidth;
    rect->bottom = rect->top + g_SkinManager.m_nMenuButtonHeight;
    return rect->left;
}

int CDialogBase::HitTestCaptionButton(int x, int y)
{
    CPoint p(x, y);
    CRect r;
    GetCloseButtonRect(&r);
    if (r.PtInRect(p))
        return 1;
    // A popup has just the close button, so the places of the others must not react.
    if (!m_bMainFrame && !m_bResizable)
        return 0;
    GetMaxButtonRect(&r);
    if (r.PtInRect(p))
        return 2;
    GetMinButtonRect(&r);
    if (r.PtInRect(p))
        return 3;
    if (m_bMainFrame) {
        GetMenuButtonRect(&r);
        if (r.PtInRect(p))
            return 4;
    }
    return 0;
}

void CDialogBase::SetCaptionButtonState(int button, int state)
{
    if (state == 0) {
        // While a button is held the capture stays, so the release is seen even outside the
        // window. OnLButtonUp clears m_nPressedButton first, and the capture ends here.
        if (m_nPressedButton == 0)
            ReleaseCapture();
        m_nHotButton = 0;
        if (m_tooltip.m_hWnd) {
            m_tooltip.DelTool(this, 1);
            m_tooltip.Activate(FALSE);
        }
    } else if (state == 1) {
        // With the capture, mouse moves outside the window still arrive and can end the hover.
        SetCapture();
        m_nHotButton = button;
        const CString* tips[5] = {nullptr, &m_strCloseTip, IsZoomed() ? &m_strRestoreTip : &m_strMaximizeTip,
                                  &m_strMinimizeTip, &m_strMenuTip};
        if (m_tooltip.m_hWnd && button >= 1 && button <= 4) {
            m_tooltip.DelTool(this, 1);
            if (!tips[button]->IsEmpty()) {
                CRect rc;
                GetClientRect(&rc);
                // The tool covers the whole client area, which works because it exists only while
                // a button is hot.
                m_tooltip.AddTool(this, *tips[button], &rc, 1);
                m_tooltip.Activate(TRUE);
            }
        }
    } else {
        m_nHotButton = button;
    }
    int* states[5] = {nullptr, &m_nCloseState, &m_nMaxState, &m_nMinState, &m_nMenuState};
    if (button < 1 || button > 4)
        return;
    *states[button] = state;
    // Only the caption band is painted again, and only the button is copied.
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    CMemoryDC mem;
    if (!mem.Create(&dc, rc.Width(), m_nCaptionHeight, FALSE))
        return;
    // The bar goes in first so that the button is drawn on a fresh background and not over its
    // previous state. The caption text is left out here, so copying more than the button's
    // rectangle would wipe it.
    DrawCaptionBar(mem.m_hDC, 0, 0, rc.Width(), m_nTitleBarHeight);
    DrawButton(mem.m_hDC, button, state);
    CRect b;
    switch (button) {
    case 1: GetCloseButtonRect(&b); break;
    case 2: GetMaxButtonRect(&b); break;
    case 3: GetMinButtonRect(&b); break;
    default: GetMenuButtonRect(&b); break;
    }
    dc.BitBlt(b.left, b.top, b.Width(), b.Height(), &mem, b.left, b.top, SRCCOPY);
}

void CDialogBase::InvalidateCaptionBand()
{
    if (!m_bMainFrame && !m_bResizable)
        return;
    CRect w;
    GetWindowRect(&w);
    CRect band(0, 0, w.Width(), m_nCaptionHeight);
    // Erasing does not flicker, since OnEraseBkgnd paints nothing; OnPaint draws off screen and
    // the update region limits the copy to the band.
    InvalidateRect(&band, TRUE);
}
