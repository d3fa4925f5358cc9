/*
 * Paints the golden egg popup and moves floating popups along with the room window.
 */
#include "chat_popups.h"

#include "chat_view_messages.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {

constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS;

} // namespace

BEGIN_MESSAGE_MAP(CWndGlodenEgg, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CWndGlodenEgg::Create(CWnd* owner)
{
    return CreateEx(WS_EX_TOOLWINDOW, nullptr, u"", kPopupStyle, CRect(0, 0, 67, 62), owner, 0);
}

void CWndGlodenEgg::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(0xFF, 0xFF, 0xFF));
    CBrush gold, shine;
    gold.CreateSolidBrush(RGB(0xF2, 0xB8, 0x22));
    shine.CreateSolidBrush(RGB(0xFF, 0xE8, 0x8A));
    // Declared after the brushes, so it is destroyed before them: a brush must be out of the
    // device context by the time it is deleted.
    CDCSaver saved(&dc);
    dc.SelectObject(&gold);
    dc.Ellipse(rc.left + 14, rc.top + 4, rc.right - 14, rc.bottom - 4);
    dc.SelectObject(&shine);
    dc.Ellipse(rc.left + 22, rc.top + 12, rc.left + 32, rc.top + 26);
}

void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden)
{
    if (!window.GetSafeHwnd())
        return;
    CRect rc;
    window.GetWindowRect(&rc);
    // A room window that goes from (100, 100) to (130, 90) shifts the popup by 30 and -10.
    const int dx = now.left - before.left, dy = now.top - before.top;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (keepHidden && !window.IsWindowVisible())
        flags |= SWP_HIDEWINDOW;
    // The flags make the call ignore the null window and the zero size.
    window.SetWindowPos(nullptr, rc.left + dx, rc.top + dy, 0, 0, flags);
}
