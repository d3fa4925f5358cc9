/*
 * Paints a static control and runs its link behaviour. WM_PAINT and Redraw both end in
 * DrawContent, which lays down the background, then the icon, then the text, and for standing text
 * records in m_rcText where the text landed. Hover and click tests read that rectangle, so they
 * follow the last drawing. While m_nScrollTimer is set, the direction reverses: the timer code
 * moves m_rcText and DrawContent draws the text there.
 */
#include "zw_static.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZWStatic, CStatic)

BEGIN_MESSAGE_MAP(CZWStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_BN_CLICKED_REFLECT(OnClicked)
END_MESSAGE_MAP()

CZWStatic::CZWStatic()
    : m_hHandCursor(LoadCursorW(nullptr, IDC_HAND)), m_hArrowCursor(LoadCursorW(nullptr, IDC_ARROW)),
      m_crBk(g_SkinManager.ThemeColor)
{
}

// OnDestroy has already cleared the icon if there was a window, so it is not deleted twice; the
// background share lives until here.
CZWStatic::~CZWStatic()
{
    if (m_hIcon)
        DeleteObject(m_hIcon);
    if (m_hBackground)
        DeleteObject(m_hBackground);
}

CFont* CZWStatic::OwnFont()
{
    if (!m_font.m_hObject) {
        LOGFONTW lf{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        m_font.CreateFontIndirect(&lf);
    }
    return &m_font;
}

// Null keeps the old text, while an empty string clears it. The rectangle is measured before the
// redraw, which then moves it into place.
void CZWStatic::SetText(const char16_t* text)
{
    if (!text)
        return;
    m_strText = text;
    if (m_hWnd) {
        CalcTextRect();
        Redraw();
    }
}

void CZWStatic::SetBackground(HBITMAP picture, int columns, int fromParent, int offsetY)
{
    // A share: the skin may replace its picture while this one still shows it.
    if (m_hBackground)
        DeleteObject(m_hBackground);
    // With a null picture the handle stays null and DrawContent fills with m_crBk instead. Nothing
    // is repainted here.
    m_hBackground = picture ? ShareBitmap(picture) : nullptr;
    m_nColumns = columns;
    m_bFromParent = fromParent;
    m_nOffsetY = offsetY;
}

void CZWStatic::SetTextColor(COLORREF color)
{
    m_crText = color;
    if (m_hWnd)
        Redraw();
}

void CZWStatic::SetIcon(HBITMAP icon)
{
    // Takes ownership of the new icon. Passing the current handle again must not delete it, hence
    // the comparison.
    if (m_hIcon && m_hIcon != icon)
        DeleteObject(m_hIcon);
    m_hIcon = icon;
    if (m_hWnd)
        Redraw();
}

void CZWStatic::CalcTextRect()
{
    if (!m_bLinkMode)
        return;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    // Measures in the link font, whatever font the text is drawn in. Only the size counts here:
    // the position 0, 0 lasts until the next drawing of standing text.
    CDCSelector font(dc, &g_SkinManager.LinkFont);
    CSize size = dc.GetTextExtent(m_strText);
    m_rcText.SetRect(0, 0, size.cx, size.cy);
}

CSize CZWStatic::IconSize() const
{
    BITMAP bm{};
    if (!m_hIcon || !GetObjectW(m_hIcon, sizeof bm, &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

void CZWStatic::DrawIcon(CDC* dc, int x, int y) const
{
    DrawStripRow(dc, x, y, m_hIcon, 1, 0, kSkinKey);
}

void CZWStatic::DrawContent(CDC* target)
{
    CDC* dc = target ? target : GetDC();
    if (!dc)
        return;
    CRect r;
    GetClientRect(&r);
    if (m_hBackground)
        DrawBackground(dc, r.left, r.top, r.right, r.bottom);
    else
        dc->FillSolidRect(&r, m_crBk);
    // Without text the icon is not drawn either.
    if (!m_strText.IsEmpty()) {
        r.left += 5;
        // Room for the icon is added to these copies, not to m_rcText; otherwise each repaint
        // would push moving text further along.
        int x = m_rcText.left;
        CRect textRect = m_rcText;
        CSize icon = IconSize();
        if (icon.cx > 0) {
            if (!m_nScrollTimer) {
                DrawIcon(dc, r.left, r.top + (r.Height() - icon.cy) / 2);
                // Standing text gives way to the icon: with a 16-pixel icon it starts at 5 + 16 +
                // 3 = 24.
                r.left += icon.cx + 3;
            } else if (m_nScrollMode == 1) {
                // Only while the icon lies wholly inside the box.
                if (m_rcScroll.left < m_rcText.left && m_rcText.left + icon.cx < m_rcScroll.right)
                    DrawIcon(dc, m_rcText.left, m_rcText.top + (m_rcText.Height() - icon.cy) / 2);
                x += icon.cx + 3;
            } else {
                DrawIcon(dc, m_rcText.left, m_rcText.top + (m_rcText.Height() - icon.cy) / 2);
                textRect.OffsetRect(icon.cx + 3, 0);
            }
        }
        CDCSaver saved(dc);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_crText);
        dc->SelectObject(m_pHoverFont && m_bHovering ? m_pHoverFont : m_pTextFont ? m_pTextFont : OwnFont());
        UINT format = m_nAlign | DT_VCENTER | DT_SINGLELINE;
        if (m_nScrollTimer && m_nScrollMode == 1) {
            dc->ExtTextOut(x, m_rcText.top, ETO_CLIPPED, &m_rcScroll, m_strText, nullptr);
        } else if (m_nScrollTimer) {
            dc->DrawText(m_strText, &textRect, format);
        } else {
            dc->DrawText(m_strText, &r, format);
            // The text rectangle follows the text to where it stands now.
            int w = m_rcText.Width(), h = m_rcText.Height();
            // For example, centred text 60 wide in a 200-wide control without an icon has r from 5
            // to 200, so left = 5 + (195 - 60) / 2 = 72 and right = 132. Width and height are
            // carried over from the old rectangle.
            int left = (m_nAlign & DT_RIGHT) ? r.right - w : (m_nAlign & DT_CENTER) ? r.left + (r.Width() - w) / 2 : r.left;
            m_rcText.SetRect(left, r.top + (r.Height() - h) / 2, 0, 0);
            m_rcText.right = m_rcText.left + w;
            m_rcText.bottom = m_rcText.top + h;
        }
    }
    if (!target)
        ReleaseDC(dc);
}

void CZWStatic::DrawBackground(CDC* dc, int left, int top, int right, int bottom)
{
    int w = right - left, h = bottom - top;
    BITMAP bm{};
    if (w <= 0 || h <= 0 || !GetObjectW(m_hBackground, sizeof bm, &bm))
        return;
    // The tiles are put together off screen and reach the target in one blit, so no half-tiled
    // state shows.
    CMemoryDC mem;
    CPictureDC picture(dc, m_hBackground);
    if (!mem.Create(dc, w, h, TRUE) || !picture.IsReady())
        return;
    int bw = bm.bmWidth, bh = bm.bmHeight, sx = 0, sy = m_nOffsetY;
    if (m_bFromParent) {
        // The parent's picture is anchored at the parent's bottom-right corner.
        if (CWnd* parent = GetParent()) {
            CRect inParent(left, top, right, bottom), pr;
            MapWindowPoints(parent, &inParent);
            parent->GetClientRect(&pr);
            // Example: a 1000-wide picture in a 400-wide parent, with the control at 50, gives 50
            // + 1000 - 400 = 650. A picture too narrow to reach the control would give a negative
            // start, which becomes 0. In this branch m_nOffsetY is not used.
            sx = std::max(0, static_cast<int>(inParent.left + bw - pr.right));
            sy = inParent.top + bh - pr.bottom;
        } else {
            sx = 0, sy = 2;
        }
    }
    int tileWidth = bw;
    if (m_nColumns == 3) {
        // A 300-wide picture is read from 100 on and repeats every 100 pixels, so the outer two
        // states never show.
        sx += bw / 3;
        tileWidth = bw / 3;
    }
    TileBlit(mem, 0, 0, w, h, picture, sx, sy, tileWidth, bh, SRCCOPY);
    dc->BitBlt(left, top, w, h, &mem, 0, 0, SRCCOPY);
}

BOOL CZWStatic::PreTranslateMessage(MSG* msg)
{
    // Taken before dispatch, so the static never sees these moves. msg->pt is in screen
    // coordinates, which is why OnLinkMouseMove converts it.
    if (m_bLinkMode && msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd) {
        OnLinkMouseMove(msg->pt);
        return TRUE;
    }
    return CStatic::PreTranslateMessage(msg);
}

void CZWStatic::OnLinkMouseMove(POINT screenPoint)
{
    CPoint p = screenPoint;
    ScreenToClient(&p);
    bool inside = m_rcText.PtInRect(p);
    if (inside && !m_bHovering) {
        // With the capture, moves outside the window still arrive here, so leaving the text is
        // noticed. Windows sends no WM_SETCURSOR during capture, hence the direct cursor calls.
        // Acting only when the state flips keeps plain moves from repainting.
        SetCapture();
        m_bHovering = 1;
        ::SetCursor(m_hHandCursor);
        Redraw();
    } else if (!inside && m_bHovering) {
        ReleaseCapture();
        m_bHovering = 0;
        ::SetCursor(m_hArrowCursor);
        Redraw();
    }
}

BOOL CZWStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_bHovering && !m_strText.IsEmpty() ? m_hHandCursor : m_hArrowCursor);
    return TRUE;
}

void CZWStatic::OnClicked()
{
    // The click notice carries no position, so the cursor is asked; clicks beside the text do
    // nothing.
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    if (m_rcText.PtInRect(p))
        OnLinkClicked();
}

void CZWStatic::OnPaint()
{
    CPaintDC dc(this);
    DrawContent(&dc);
}

// DrawContent covers the whole client area itself, and erasing first would only flicker.
BOOL CZWStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CZWStatic::OnDestroy()
{
    if (m_nScrollTimer)
        KillTimer(m_nScrollTimer);
    // A WM_TIMER still in the queue then fails the test in OnTimer.
    m_nScrollTimer = 0;
    Default();
    m_font.DeleteObject();
    if (m_hIcon)
        DeleteObject(m_hIcon);
    m_hIcon = nullptr;
}
