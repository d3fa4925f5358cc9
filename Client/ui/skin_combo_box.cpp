/*
 * Paints a combo box in its own colours, with a drop button whose look follows the mouse. The
 * mouse handlers reduce a position to a button state through DropButtonBox, SetButtonState
 * repaints when that state changes, and OnPaint picks the matching row of the arrow picture. The
 * colour members and their brushes go in pairs and are used both by OnPaint and by CtlColor, which
 * serves the edit and the drop list. The tip exists once SetToolTipText is called on a live
 * window, and OnMouseMove decides when it may show.
 */
#include "skin_combo_box.h"

#include "digits_filter.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CSkinComboBox::CSkinComboBox() : m_crBorder(g_SkinManager.TintColor(0xEEB294))
{
    // Each brush must match its colour member: OnPaint fills the face with the brush but puts the
    // text on the member's colour. Change them through the setters, which replace both.
    m_faceBrush.CreateSolidBrush(m_crFace);
    m_faceDisabledBrush.CreateSolidBrush(m_crFaceDisabled);
    m_listBrush.CreateSolidBrush(m_crListBk);
}

void CSkinComboBox::SetBackgroundColor(COLORREF color)
{
    m_crListBk = color;
    m_listBrush.DeleteObject();
    m_listBrush.CreateSolidBrush(color);
}

void CSkinComboBox::SetFrameColors(COLORREF enabledFace, COLORREF disabledFace)
{
    m_crFace = enabledFace;
    m_crFaceDisabled = disabledFace;
    m_faceBrush.DeleteObject();
    m_faceBrush.CreateSolidBrush(enabledFace);
    m_faceDisabledBrush.DeleteObject();
    m_faceDisabledBrush.CreateSolidBrush(disabledFace);
}

void CSkinComboBox::SetToolTipText(LPCWSTR text)
{
    if (!text) {
        if (m_tooltip.m_hWnd)
            m_tooltip.DestroyWindow();
        m_strTip.Empty();
        return;
    }
    // The tip needs a parent window. Before the box has one, the call just keeps the text, and a
    // later call makes the tip.
    if (!m_tooltip.m_hWnd && m_hWnd) {
        m_tooltip.Create(this);
        m_tooltip.SetMaxTipWidth(0x7FFF);
        m_tooltip.SetFont(GetFont());
    }
    m_strTip = text;
    if (m_tooltip.m_hWnd) {
        // Removing the tool first keeps a single entry with the new text. The tip then stays off
        // until OnMouseMove finds the text too wide.
        m_tooltip.DelTool(this);
        m_tooltip.AddTool(this, m_strTip);
        m_tooltip.Activate(FALSE);
    }
}

CRect CSkinComboBox::DropButtonBox(const CRect& client)
{
    // An odd spare pixel goes above the button: a client area of 100 x 21 gives margin 2 and the
    // box (82, 3)-(98, 19).
    int margin = (client.Height() - 16) / 2;
    int top = client.top + margin + (client.Height() % 2);
    return CRect(client.right - margin - 16, top, client.right - margin, top + 16);
}

void CSkinComboBox::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    BOOL enabled = IsWindowEnabled();
    dc.Draw3dRect(&r, m_crBorder, m_crBorder);
    CRect face = r;
    face.DeflateRect(1, 1);
    dc.FillRect(&face, enabled ? &m_faceBrush : &m_faceDisabledBrush);
    // Negative when no item is chosen. A box without an edit then paints just its face and arrow,
    // since there is no item text to fetch.
    int sel = GetCurSel();
    // A box with an edit shows what its edit holds, chosen or typed.
    const bool editable = (GetStyle() & 3) == CBS_DROPDOWN;
    if (sel >= 0 || editable) {
        CString text;
        if (editable)
            GetWindowText(text);
        else
            GetLBText(sel, text);
        CRect t = face;
        t.left += 2;
        t.right = DropButtonBox(r).left - 2;
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(enabled ? m_crFace : m_crFaceDisabled);
        dc.SetTextColor(m_crText);
        CFont* old = dc.SelectObject(GetFont());
        dc.DrawText(text, &t, DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(old);
    }
    if (HBITMAP arrow = g_SkinManager.Bitmap(SkinImage::ComboArrow)) {
        BITMAP bm{};
        GetObjectW(arrow, sizeof bm, &bm);
        int rowHeight = bm.bmHeight / 4;
        int margin = (r.Height() - rowHeight) / 2;
        int top = margin + (r.Height() % 2);
        CDC src;
        src.CreateCompatibleDC(&dc);
        HGDIOBJ oldBitmap = src.SelectObject(arrow);
        // The picture stacks four rows; the fourth is the disabled look, which m_nButtonState
        // never holds.
        int state = enabled ? m_nButtonState : 3;
        dc.TransparentBlt(r.right - margin - bm.bmWidth, top, bm.bmWidth, rowHeight, &src, 0, state * rowHeight, bm.bmWidth,
                          rowHeight, kSkinKey);
        src.SelectObject(oldBitmap);
    }
}

BOOL CSkinComboBox::OnEraseBkgnd(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    dc->FillRect(&r, IsWindowEnabled() ? &m_faceBrush : &m_faceDisabledBrush);
    return TRUE;
}

HBRUSH CSkinComboBox::CtlColor(CDC* dc, UINT ctlColor)
{
    dc->SetBkMode(TRANSPARENT);
    // The drop list has its own colours, whether the box is enabled or not. The returned brush
    // stays ours, so it must outlive the message and is a member.
    if (ctlColor == CTLCOLOR_LISTBOX) {
        dc->SetTextColor(m_crListText);
        dc->SetBkColor(m_crListBk);
        return m_listBrush;
    }
    BOOL enabled = IsWindowEnabled();
    dc->SetTextColor(m_crText);
    dc->SetBkColor(enabled ? m_crFace : m_crFaceDisabled);
    return enabled ? m_faceBrush : m_faceDisabledBrush;
}

void CSkinComboBox::SetButtonState(int state)
{
    if (state == m_nButtonState)
        return;
    m_nButtonState = state;
    Invalidate(FALSE);
}

void CSkinComboBox::OnMouseMove(UINT flags, CPoint point)
{
    CRect r;
    GetClientRect(&r);
    SetButtonState(DropButtonBox(r).PtInRect(point) ? 1 : 0);
    // A leave request is used up by the WM_MOUSELEAVE it brings, so each move asks again; without
    // it the hover look would stay after the mouse has gone.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 10};
    TrackMouseEvent(&track);
    if (m_tooltip.m_hWnd && !m_strTip.IsEmpty()) {
        CRect area = r;
        area.right -= GetSystemMetrics(SM_CXVSCROLL) + 2;
        bool show = false;
        if (area.PtInRect(point)) {
            CClientDC dc(this);
            CFont* old = dc.SelectObject(GetFont());
            show = NeedsFullTextTip(dc.GetTextExtent(m_strTip).cx, area.Width());
            dc.SelectObject(old);
        }
        m_tooltip.Activate(show);
    }
    CComboBox::OnMouseMove(flags, point);
}

void CSkinComboBox::OnLButtonDown(UINT flags, CPoint point)
{
    m_bClicked = 1;
    CRect r;
    GetClientRect(&r);
    // Pressed follows only from hover. The next move over the button brings hover back, as
    // OnMouseMove sets no other state there.
    if (DropButtonBox(r).PtInRect(point))
        SetButtonState(m_nButtonState == 1 ? 2 : 0);
    CComboBox::OnLButtonDown(flags, point);
}

void CSkinComboBox::OnMouseLeave()
{
    SetButtonState(0);
    if (m_tooltip.m_hWnd)
        m_tooltip.Activate(FALSE);
}

BOOL CSkinComboBox::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    // Returning TRUE drops the character before it is dispatched, so a refused key does not reach
    // the edit.
    if (m_bDigitsOnly && msg->message == WM_CHAR && !DigitPasses(static_cast<UINT>(msg->wParam), GetWindowTextLength(), m_nMaxLength))
        return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}
