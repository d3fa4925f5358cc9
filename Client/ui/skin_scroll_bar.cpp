/*
 * Turns mouse input on a track and thumb into WM_VSCROLL messages for the parent. The mouse
 * handlers never change the position themselves: the thumb moves only when SetPos or SetRange is
 * called in reply. ThumbRect maps the position to pixels, and PositionAt maps a dragged thumb
 * back.
 */
#include "skin_scroll_bar.h"

#include "cdc.h"
#include "skin_manager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CSkinScrollBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
// Keeps the thumb large enough to grab when the content is very long.
constexpr int kMinThumb = 16;
}

BOOL CSkinScrollBar::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, u"", WS_CHILD, CRect(0, 0, kWidth, 10), parent, id);
}

void CSkinScrollBar::SetRange(int content, int page)
{
    m_nContent = std::max(0, content);
    m_nPage = std::max(0, page);
    // Limits the old position to the new range: at 850, content 400 with page 100 brings it to
    // 300.
    SetPos(m_nPos);
}

void CSkinScrollBar::SetPos(int position)
{
    m_nPos = std::clamp(position, 0, std::max(0, m_nContent - m_nPage));
    if (m_hWnd)
        Invalidate(FALSE);
}

CRect CSkinScrollBar::ThumbRect() const
{
    CRect client;
    GetClientRect(&client);
    const int track = client.Height();
    // Content that fits gets a thumb filling the track, and PositionAt then gives 0.
    if (m_nContent <= 0 || m_nPage >= m_nContent)
        return CRect(client.left, client.top, client.right, client.bottom);
    const int thumb = std::clamp(track * m_nPage / m_nContent, kMinThumb, track);
    const int span = std::max(1, m_nContent - m_nPage);
    // Track 200, content 1000 and page 250 give a thumb of 50; position 375 puts its top at 150 *
    // 375 / 750 = 75, which PositionAt turns back into 375.
    const int top = (track - thumb) * m_nPos / span;
    return CRect(client.left + 2, top, client.right - 2, top + thumb);
}

int CSkinScrollBar::PositionAt(int thumbTop) const
{
    CRect client;
    GetClientRect(&client);
    const CRect thumb = ThumbRect();
    const int room = std::max(1, client.Height() - thumb.Height());
    return std::clamp(thumbTop, 0, room) * std::max(0, m_nContent - m_nPage) / room;
}

void CSkinScrollBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, g_SkinManager.PanelColor);
    dc.FillSolidRect(client.left + client.Width() / 2, client.top, 1, client.Height(), g_SkinManager.PaleLineColor);
    const CRect thumb = ThumbRect();
    dc.FillSolidRect(&thumb, m_dragging ? g_SkinManager.ItemTextColor : g_SkinManager.LineColor);
}

void CSkinScrollBar::Tell(int code, int position)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(m_hWnd));
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point)
{
    const CRect thumb = ThumbRect();
    if (point.y < thumb.top) {
        Tell(SB_PAGEUP, m_nPos);
    } else if (point.y >= thumb.bottom) {
        Tell(SB_PAGEDOWN, m_nPos);
    } else {
        m_dragging = true;
        // Remembers where the thumb was gripped, so it does not jump to put its top under the
        // pointer.
        m_nGrabOffset = point.y - thumb.top;
        SetCapture();
        Invalidate(FALSE);
    }
}

void CSkinScrollBar::OnMouseMove(UINT, CPoint point)
{
    if (m_dragging)
        Tell(SB_THUMBTRACK, PositionAt(point.y - m_nGrabOffset));
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    ::ReleaseCapture();
    Tell(SB_THUMBPOSITION, PositionAt(point.y - m_nGrabOffset));
    Invalidate(FALSE);
}
