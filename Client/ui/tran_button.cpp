/*
 * Paints a button by hand from two pieces of state, the stored background colour and the hover
 * flag. The pointer callbacks and SetBkColor only change that state and invalidate the window; the
 * next DrawItem picks the fill, adds the frame while hovering and centres the window text on top.
 */
#include "tran_button.h"

#include "dc_scopes.h"
#include "skin_button_ex.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CTranButton, CButton)

void CTranButton::PreSubclassWindow()
{
    CSkinButtonEx::SwitchToOwnerDraw(this);
    CHoverTrackButton::PreSubclassWindow();
}

void CTranButton::SetBkColor(COLORREF color)
{
    m_crBk = color;
    // Before the window exists the colour is only kept, for the first paint.
    if (m_hWnd)
        Invalidate();
}

void CTranButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rc(item->rcItem);
    if (m_bHover) {
        dc->FillSolidRect(&rc, kHoverFill);
        dc->Draw3dRect(&rc, kHoverFrame, kHoverFrame);
    } else {
        dc->FillSolidRect(&rc, m_crBk);
    }
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetTextColor(g_SkinManager.ThemeDarkColor);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CTranButton::OnPointerArrived(UINT, CPoint)
{
    m_bHover = 1;
    Invalidate(TRUE);
}

void CTranButton::OnPointerLeft()
{
    m_bHover = 0;
    Invalidate();
}
