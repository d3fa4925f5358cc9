/*
 * Lets the video fill the whole client area of its window. A resize recomputes the layout and
 * moves the video window to fit, while Paint fills the area with one colour and centres the logo
 * on it.
 */
#include "big_screen_av_bar.h"

#include "paths.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CBigScreenAvBar, CWndHostAVBar)

int CBigScreenAvBar::OnCreate(LPCREATESTRUCT cs)
{
    // Calls CWnd directly, so nothing that CWndHostAVBar may do on creation runs here.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ReloadLogo(GetAppPath() + u"Sorvane\\ChatBmp\\Qzhost.bmp");
    m_delay.SetOwner(this);
    return 0;
}

void CBigScreenAvBar::SetBackground(HBITMAP bitmap, int mode, int offsetFlag)
{
    StoreBackground(bitmap, mode, offsetFlag);
}

void CBigScreenAvBar::GetVideoRect(RECT* out) { GetClientRect(out); }

void CBigScreenAvBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect video;
    GetVideoRect(&video);
    MoveVideoWindow(video);
}

void CBigScreenAvBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CBigScreenAvBar::Paint(CDC* target)
{
    CClientDC windowDc(this);
    // With a null target the painting goes straight to the window's client area.
    CDC* dc = target ? target : &windowDc;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, 0xFFFCF8);
    DrawLogoCentred(dc, rc);
    // The code is kept for the room; this screen draws no badge.
    ComputeBadge(m_pOwner && m_dwUserId ? m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) : nullptr);
}
