/*
 * Draws the closed part of a drop list from a skin: background, one-pixel frame, button picture
 * and selected text. ApplySkinConf supplies the strip and colours, and pointer changes only cause
 * a repaint, in which ChooseRow picks the button's row. Until a picture is loaded, the combo box
 * paints itself.
 */
#include "vellum_combo.h"

#include "component_strip.h"
#include "dc_scopes.h"
#include "skin_draw.h"

namespace vellum {

IMPLEMENT_DYNAMIC(CSkinComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSkinComboBox::ApplySkinConf(const SkinComponentConf& conf, COLORREF colour)
{
    m_conf = conf;
    m_back = colour;
    if (!LoadComponentStrip(m_conf, m_picture, m_width, m_rowHeight))
        return FALSE;
    m_rows = m_conf.rows;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

void CSkinComboBox::SetColorFrame(COLORREF colour)
{
    m_conf.frame = colour;
    if (m_hWnd)
        Invalidate();
}

int CSkinComboBox::ChooseRow() const
{
    // An open list wins over the disabled and hover states.
    if (m_hWnd && GetDroppedState())
        return 1;
    if (m_hWnd && !IsWindowEnabled())
        return 3;
    return IsHovering() ? 2 : 0;
}

void CSkinComboBox::OnPointerArrived(UINT, CPoint)
{
    if (IsSkinned())
        Invalidate(FALSE);
}

void CSkinComboBox::OnPointerLeft()
{
    if (IsSkinned())
        Invalidate(FALSE);
}

BOOL CSkinComboBox::OnEraseBkgnd(CDC*)
{
    if (!IsSkinned())
        return static_cast<BOOL>(Default());
    return TRUE;
}

void CSkinComboBox::OnPaint()
{
    if (!IsSkinned()) {
        // Called before a CPaintDC exists, since that would validate the area the control still
        // has to paint.
        Default();
        return;
    }
    CPaintDC dc(this);
    CDCSaver saved(dc);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_back);
    dc.Draw3dRect(&r, m_conf.frame, m_conf.frame);
    // The 1 keeps the right frame line visible: with a client 120 wide and a strip 18 wide, the
    // button starts at 101 and the text ends at 99.
    int buttonLeft = r.right - 1 - m_width;
    DrawStripRow(&dc, buttonLeft, (r.Height() - m_rowHeight) / 2, m_picture, m_rows, ChooseRow(), 0xFF00FF);
    int sel = GetCurSel();
    // With nothing selected, the frame and button are all there is to draw.
    if (sel < 0)
        return;
    CString text;
    GetLBText(sel, text);
    CRect t(r.left + 4, r.top + 1, buttonLeft - 2, r.bottom - 1);
    CDCSelector font(dc, GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? m_conf.text : m_conf.disabledText);
    dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

} // namespace vellum
