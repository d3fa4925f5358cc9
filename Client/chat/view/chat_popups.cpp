#include "chat_popups.h"

#include "chat_view_messages.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "skin_draw.h"
#include "skin_manager.h"

CDialogAttach* g_pCurrentAwardWnd = nullptr;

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
    CDCSaver saved(&dc);
    dc.SelectObject(&gold);
    dc.Ellipse(rc.left + 14, rc.top + 4, rc.right - 14, rc.bottom - 4);
    dc.SelectObject(&shine);
    dc.Ellipse(rc.left + 22, rc.top + 12, rc.left + 32, rc.top + 26);
}

BEGIN_MESSAGE_MAP(CDialogAttach, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CDialogAttach::Create()
{
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, u"幸运奖", kPopupStyle, CRect(0, 0, 532, 28), m_pOwner, 0))
        return FALSE;
    g_pCurrentAwardWnd = this;
    return TRUE;
}

void CDialogAttach::AddAwardList(const void*)
{
    ++m_nLists;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CDialogAttach::AddAwardSummary(const void*, const CString& text)
{
    m_summaries.push_back(text);
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOWNOACTIVATE);
        Invalidate(FALSE);
    }
}

void CDialogAttach::CloseSelf()
{
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_AWARD_WND_CLOSED, 0, 0);
}

void CDialogAttach::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(0xFF, 0xF6, 0xD8));
    dc.Draw3dRect(&rc, RGB(0xE8, 0xB0, 0x40), RGB(0xE8, 0xB0, 0x40));
    if (m_summaries.empty())
        return;
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0xB0, 0x30, 0x10));
    CRect text(rc.left + 8, rc.top, rc.right - 24, rc.bottom);
    dc.DrawText(m_summaries.back(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// The close box at the right end.
void CDialogAttach::OnLButtonUp(UINT, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    if (point.x >= rc.right - 20)
        CloseSelf();
}

void MovePopupBy(CWnd& window, const RECT& now, const RECT& before, bool keepHidden)
{
    if (!window.GetSafeHwnd())
        return;
    CRect rc;
    window.GetWindowRect(&rc);
    const int dx = now.left - before.left, dy = now.top - before.top;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (keepHidden && !window.IsWindowVisible())
        flags |= SWP_HIDEWINDOW;
    window.SetWindowPos(nullptr, rc.left + dx, rc.top + dy, 0, 0, flags);
}
