/*
 * Paints buttons from a picture strip with one row per state. ApplySkinConf loads the strip; from
 * then on OnPaint calls the virtual DrawSkin, which takes its row from ChooseRow, so marks and
 * push buttons share everything but the drawing. Pointer arrival and departure only trigger a
 * repaint. Without a picture, painting and erasing go to the control's own procedure.
 */
#include "vellum_buttons.h"

#include "component_strip.h"
#include "dc_scopes.h"
#include "skin_draw.h"

#include <algorithm>

namespace vellum {
namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kMarkTextGap = 3;

bool IsMark(DWORD style)
{
    // The button type is a number within the masked bits, not a set of flags, so it has to be
    // compared as a whole.
    DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

} // namespace

IMPLEMENT_DYNAMIC(CUIButtonTemplate, CButton)
IMPLEMENT_DYNAMIC(CUINoRegularButtonTemplate, CUIButtonTemplate)

BEGIN_MESSAGE_MAP(CUIButtonTemplate, CHoverTrackButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CUIButtonTemplate::ApplySkinConf(const SkinComponentConf& conf, COLORREF colour)
{
    m_conf = conf;
    m_colour = colour;
    // Cleared first, so that a failed load leaves no rows along with the emptied picture.
    m_rows = 0;
    if (!LoadComponentStrip(m_conf, m_picture, m_width, m_rowHeight))
        return FALSE;
    m_rows = m_conf.rows;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

void CUIButtonTemplate::SetHaveText(BOOL show, int inset)
{
    m_showText = show;
    m_inset = inset;
    if (m_hWnd)
        Invalidate();
}

int CUIButtonTemplate::ChooseRow() const
{
    int row = 0;
    if (m_hWnd && (GetState() & BST_PUSHED))
        row = 1;
    else if (m_hWnd && !IsWindowEnabled())
        row = 3;
    else if (IsHovering())
        row = 2;
    // A checked mark under the pointer uses row 2 + 4 = 6. Strips with fewer than 8 rows have no
    // checked rows, and an indeterminate mark stays in the first four.
    if (m_hWnd && IsMark(GetStyle()) && GetCheck() == BST_CHECKED && m_rows >= 8)
        row += 4;
    return row;
}

int CUIButtonTemplate::TextLeft(int textWidth) const
{
    CRect r;
    GetClientRect(&r);
    // With an inset of 20 and a mark 13 wide, the mark ends at 3 + 13 and the text may start at
    // 19. In a button 100 wide, a text of 70 starts at 20; one of 90 would move to 10 but is held
    // at 19.
    int markRight = (m_inset - m_width) / 2 + m_width + kMarkTextGap;
    int left = std::min(m_inset, static_cast<int>(r.Width()) - textWidth);
    return std::max(left, std::max(markRight, 0));
}

COLORREF CUIButtonTemplate::TextColour() const
{
    if (!IsWindowEnabled())
        return m_conf.disabledText;
    return IsHovering() ? m_conf.hoverText : m_conf.text;
}

void CUIButtonTemplate::OnPointerArrived(UINT, CPoint)
{
    if (IsSkinned())
        Invalidate(FALSE);
}

void CUIButtonTemplate::OnPointerLeft()
{
    if (IsSkinned())
        Invalidate(FALSE);
}

BOOL CUIButtonTemplate::OnEraseBkgnd(CDC* dc)
{
    if (!IsSkinned())
        return static_cast<BOOL>(Default());
    return TRUE;
}

void CUIButtonTemplate::OnPaint()
{
    if (!IsSkinned()) {
        // Must run before any CPaintDC is made: that would validate the window and leave the
        // control nothing to paint.
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawSkin(&dc, client);
}

void CUIButtonTemplate::DrawSkin(CDC* dc, const CRect& client)
{
    CDCSaver saved(dc);
    dc->FillSolidRect(&client, m_colour);
    // Centres the mark in the space before the text, the same sum TextLeft uses; a mark wider than
    // the inset starts at 0.
    int markLeft = std::max(0, (m_inset - m_width) / 2);
    int markTop = (client.Height() - m_rowHeight) / 2;
    DrawStripRow(dc, markLeft, markTop, m_picture, m_rows, ChooseRow(), kKey);
    if (!m_showText)
        return;
    CString text;
    GetWindowText(text);
    CDCSelector font(dc, GetFont());
    CRect t = client;
    // Measured after the font is selected, because the extent depends on it.
    t.left = TextLeft(dc->GetTextExtent(text).cx);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(TextColour());
    dc->DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CUINoRegularButtonTemplate::SetBtnTextColor(COLORREF colour)
{
    // Overwrites the colour taken from the skin record, so a later ApplySkinConf replaces it
    // again.
    m_conf.text = colour;
    if (m_hWnd)
        Invalidate();
}

void CUINoRegularButtonTemplate::DrawSkin(CDC* dc, const CRect& client)
{
    CDCSaver saved(dc);
    // This background shows wherever the face has the key colour.
    dc->FillSolidRect(&client, m_conf.back);
    {
        CPictureDC strip(dc, m_picture);
        if (!strip.IsReady())
            return;
        int row = ChooseRow();
        dc->TransparentBlt(0, 0, client.Width(), client.Height(), &strip, 0, row * m_rowHeight, m_width, m_rowHeight,
                           kKey);
    }
    if (!m_showText)
        return;
    CString text;
    GetWindowText(text);
    CDCSelector font(dc, GetFont());
    CRect t = client;
    // The text moves one pixel right and down with the pressed face.
    if (GetState() & BST_PUSHED)
        t.OffsetRect(1, 1);
    dc->SetBkMode(TRANSPARENT);
    // Here m_colour is the text colour under the pointer, not a background, so TextColour does not
    // fit.
    dc->SetTextColor(!IsWindowEnabled() ? m_conf.disabledText : IsHovering() ? m_colour : m_conf.text);
    dc->DrawText(text, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace vellum
