/*
 * Paints a static by hand: a fill chosen by the hover state, then the text in a font derived from
 * the window's own. The setters store their values and invalidate only when a window exists, so
 * they also work before creation. DrawingFont rebuilds the derived font on demand and serves both
 * painting and FitToText, so the measured and the drawn face agree.
 */
#include "vellum_static.h"

#include "dc_scopes.h"

namespace vellum {

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CColorStatic::SetColor(COLORREF text, COLORREF back, COLORREF hoverBack)
{
    m_text = text;
    m_back = back;
    m_hoverBack = hoverBack;
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::SetBold(BOOL bold)
{
    m_bold = bold;
    m_fontStale = true;
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::SetFontUnline(BOOL underline)
{
    m_underline = underline;
    m_fontStale = true;
    if (m_hWnd)
        Invalidate();
}

CFont* CColorStatic::DrawingFont()
{
    CFont* base = GetFont();
    if (!m_bold && !m_underline)
        return base;
    if (m_fontStale || !m_font.m_hObject) {
        LOGFONTW lf{};
        if (!base || !base->GetLogFont(&lf))
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        if (m_bold)
            lf.lfWeight = FW_BOLD;
        lf.lfUnderline = m_underline ? 1 : 0;
        // The old handle has to go before the same object can take a new font.
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
        m_fontStale = false;
    }
    return &m_font;
}

void CColorStatic::FitToText()
{
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CDCSelector font(dc, DrawingFont());
    CSize size = dc.GetTextExtent(text);
    CRect r;
    GetWindowRect(&r);
    // MoveWindow takes a child's place in parent coordinates, while GetWindowRect gives screen
    // ones.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&r);
    MoveWindow(r.left, r.top, size.cx + 1, size.cy);
}

void CColorStatic::OnPointerArrived(UINT, CPoint)
{
    // With equal colours hovering changes nothing visible, so the repaint is saved.
    if (m_hoverBack != m_back)
        Invalidate(FALSE);
}

void CColorStatic::OnPointerLeft()
{
    if (m_hoverBack != m_back)
        Invalidate(FALSE);
}

// Reports the erase as done because OnPaint fills the whole client area; erasing first would
// flicker.
BOOL CColorStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, IsHovering() ? m_hoverBack : m_back);
    CString text;
    GetWindowText(text);
    CDCSelector font(dc, DrawingFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_text);
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    if ((GetStyle() & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    dc.DrawText(text, &r, format);
}

} // namespace vellum
