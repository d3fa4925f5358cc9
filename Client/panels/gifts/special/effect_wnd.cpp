/*
 * A layered popup that repaints a growing picture on a timer. OnCreate sets the colour key and
 * starts the timer; each tick advances the rectangles held in m_rects and invalidates the window,
 * and OnPaint draws from them until OnDestroy stops the timer. Create makes the window 0 by 0, so
 * the owner has to size it.
 */
#include "effect_wnd.h"

#include "memory_dc.h"
#include "paths.h"
#include "winuser.h"

IMPLEMENT_DYNAMIC(CEffectWnd, CWnd)

BEGIN_MESSAGE_MAP(CEffectWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kKey = 0xFF00FF;

} // namespace

BOOL CEffectWnd::Create(CWnd* owner)
{
    return CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP, CRect(0, 0, 0, 0), owner, 0);
}

int CEffectWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ::SetLayeredWindowAttributes(GetSafeHwnd(), kKey, 255, LWA_COLORKEY);
    if (!m_nTimer)
        m_nTimer = SetTimer(kGrowTimer, kGrowMs, nullptr);
    return 0;
}

void CEffectWnd::OnTimer(UINT_PTR id)
{
    if (id != kGrowTimer) {
        CWnd::OnTimer(id);
        return;
    }
    EffectTick(m_rects);
    Invalidate(FALSE);
}

void CEffectWnd::OnPaint()
{
    CPaintDC paint(this);
    const RECT& full = m_rects.full;
    const int width = full.right - full.left, height = full.bottom - full.top;
    if (width <= 0 || height <= 0)
        return;
    CMemoryDC dc;
    dc.Create(&paint, width, height, FALSE);
    // The buffer starts out in the key colour, so whatever the picture leaves uncovered, or the
    // whole window when loading fails, shows as transparent.
    dc.FillSolidRect(0, 0, width, height, kKey);
    // Read at every paint: the picture may arrive with a later download.
    CSkinPicture picture;
    if (picture.Load(GetAppPath() + u"Skins\\CorvixClient\\Main\\FreeStageEffect.png")) {
        const RECT& r = m_rects.current;
        picture.Render(&dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    paint.BitBlt(0, 0, width, height, &dc, 0, 0, SRCCOPY);
}

void CEffectWnd::OnDestroy()
{
    if (m_nTimer)
        KillTimer(kGrowTimer);
    m_nTimer = 0;
    CWnd::OnDestroy();
}
