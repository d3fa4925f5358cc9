/*
 * Gives an edit its own colours, a one-pixel frame and its own handling of Enter, clicks and
 * digits. The colour setters store their value and repaint at once when there is a window, so
 * colours may also be set before it exists; CtlColor hands the stored values to the system at each
 * paint. Key and click handlers tell the parent by SendMessage, so the parent has finished before
 * the edit goes on.
 */
#include "zw_edit.h"

#include "digits_filter.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CZWEdit, CEdit)

BEGIN_MESSAGE_MAP(CZWEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_NCPAINT()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CZWEdit::SetBkColor(COLORREF color)
{
    m_crBk = color;
    // The old brush has to go first, since a CBrush can hold only one handle at a time.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(color);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CZWEdit::SetTextColor(COLORREF color)
{
    m_crText = color;
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CZWEdit::CtlColor(CDC* dc, UINT)
{
    // Covers an edit whose SetBkColor was never called: the brush is made once from the default
    // colour. It stays a member because the system still paints with it after this returns.
    if (!m_brush.m_hObject)
        m_brush.CreateSolidBrush(m_crBk);
    dc->SetBkColor(m_crBk);
    dc->SetTextColor(m_crText);
    return m_brush;
}

void CZWEdit::OnNcPaint()
{
    // Neither path calls the base class, so the system draws no frame or scroll bars of its own.
    if (!m_bBorder)
        return;
    CWindowDC dc(this);
    CRect r;
    GetWindowRect(&r);
    int w = r.Width(), h = r.Height();
    COLORREF c = g_SkinManager.TintColor(0xEEB294);
    // Four lines, so only the frame is drawn over the edit's own painting.
    dc.FillSolidRect(0, 0, w, 1, c);
    dc.FillSolidRect(0, h - 1, w, 1, c);
    // The side lines leave out the corners, which the horizontal lines have filled: with h = 20
    // they cover rows 1 to 18.
    dc.FillSolidRect(0, 1, 1, h - 2, c);
    dc.FillSolidRect(w - 1, 1, 1, h - 2, c);
}

void CZWEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (ch != VK_RETURN) {
        CEdit::OnKeyDown(ch, repeat, flags);
        return;
    }
    if (CWnd* parent = GetParent()) {
        NMHDR n{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_RETURN};
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&n));
    }
}

void CZWEdit::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_bNotifyOnClick)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_LEFT_SEARCH, 0, 0);
    CEdit::OnLButtonDown(flags, point);
}

BOOL CZWEdit::PreTranslateMessage(MSG* msg)
{
    // TRUE drops the character before it is dispatched. The length passed is that of the text
    // before this character.
    if (m_bNumberOnly && msg->message == WM_CHAR && !DigitPasses(static_cast<UINT>(msg->wParam), GetWindowTextLength(), m_nMaxLength))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}
