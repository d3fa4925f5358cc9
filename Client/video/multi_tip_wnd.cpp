/*
 * Shows a small popup at a registered tool window once a delay has run since the mouse came onto
 * it. Mouse messages enter through RelayEvent, which remembers the tool and starts the show timer;
 * when that fires, the popup is placed and a second timer polls the cursor until it has left both
 * tool and tip. Hide ends either stage and forgets the tool. Create has to come first, since
 * relayed messages are dropped while there is no window.
 */
#include "multi_tip_wnd.h"

#include "paths.h"
#include "skin_manager.h"
#include "winuser.h"
#include "wnd_popup_av_bar.h"

BEGIN_MESSAGE_MAP(CMultiTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_MULTI_TIP_CLOSE, OnCloseClicked)
END_MESSAGE_MAP()

namespace {

const char16_t* const kClassName = u"multi_tip";

bool RegisterTipClass()
{
    WNDCLASSW info{};
    // The class may be there from an earlier tip, and registering the same name twice would fail.
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = kClassName;
    return RegisterClassW(&info) != 0;
}

} // namespace

BOOL CMultiTipWnd::Create(CWndPopupAVBar* owner)
{
    m_pOwner = owner;
    if (!owner || !RegisterTipClass())
        return FALSE;
    // The size is the item plus 5 each way, the same sum as in ShowAtTool, which also replaces the
    // position 0, 0.
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, 0, m_nItemWidth + 5, m_nItemHeight + 5,
                  owner->GetSafeHwnd(), nullptr))
        return FALSE;
    m_close.Create(u"关闭", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, IDC_MULTI_TIP_CLOSE);
    m_close.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_close.SetBitmap(g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\tray_tip_close.bmp",
                                               kNoTint),
                      0xFF00FF, 4);
    m_close.SetToolTipText(u"关闭");
    return TRUE;
}

void CMultiTipWnd::AddTool(CWnd* window, const CString& text)
{
    if (window && window->GetSafeHwnd())
        m_tools[window->GetSafeHwnd()] = text;
}

void CMultiTipWnd::AddTool(CWnd* window, int) { AddTool(window, CString()); }

void CMultiTipWnd::SetDelayTime(int kind, UINT ms)
{
    switch (kind) {
    case 1: m_nReshow = ms; break;
    case 2: m_nCheck = ms; break;
    case 3: m_nInitial = ms; break;
    default: break;
    }
}

void CMultiTipWnd::SetItemSize(int width, int height)
{
    m_nItemWidth = width;
    m_nItemHeight = height;
}

void CMultiTipWnd::SetTipBkColor(COLORREF color)
{
    m_crBk = color;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// A move over a tool starts the initial delay; a click anywhere hides.
void CMultiTipWnd::RelayEvent(MSG* msg)
{
    // The tip's own messages are left out, so that a press on the close button does not hide the
    // tip before the click is complete.
    if (!GetSafeHwnd() || !msg || msg->hwnd == GetSafeHwnd() || msg->hwnd == m_close.GetSafeHwnd())
        return;
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) {
        Hide();
        return;
    }
    // Further moves over the same tool are ignored, so the delay counts from the first one instead
    // of starting over with each.
    if (msg->message != WM_MOUSEMOVE || !m_tools.count(msg->hwnd) || msg->hwnd == m_hTool)
        return;
    m_hTool = msg->hwnd;
    // Another tool reuses the timer id, which restarts a delay still running for the previous one.
    SetTimer(kShowTimer, m_nInitial, nullptr);
}

void CMultiTipWnd::ShowAtTool()
{
    CWnd* tool = CurrentTool();
    if (!tool)
        return;
    CRect r;
    tool->GetWindowRect(&r);
    const int width = m_nItemWidth + 5, height = m_nItemHeight + 5;
    // The default item width of 16 makes the tip 21 wide: at a tool whose right edge is 400 it
    // spans 377 to 398. It must not take the focus from the window in use.
    SetWindowPos(&CWnd::wndTop, r.right - width - 2, r.top + 2, width, height, SWP_NOACTIVATE);
    m_close.MoveWindow((width - 16) / 2, (height - 16) / 2, 16, 16);
    ShowWindow(SW_SHOWNOACTIVATE);
    SetTimer(kHideCheckTimer, m_nCheck, nullptr);
}

void CMultiTipWnd::Hide()
{
    KillTimer(kShowTimer);
    KillTimer(kHideCheckTimer);
    // Forgetting the tool lets the next move over the same window start a new delay.
    m_hTool = nullptr;
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

void CMultiTipWnd::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        // Window timers repeat, so this one is ended at its first tick.
        KillTimer(kShowTimer);
        ShowAtTool();
        return;
    }
    if (id == kHideCheckTimer) {
        POINT cursor{};
        GetCursorPos(&cursor);
        CRect tool, tip;
        // Without a current tool its rectangle stays empty and contains no point, so only the tip
        // itself can keep the popup open.
        if (CWnd* window = CurrentTool())
            window->GetWindowRect(&tool);
        GetWindowRect(&tip);
        if (!tool.PtInRect(cursor) && !tip.PtInRect(cursor))
            Hide();
    }
}

void CMultiTipWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crBk);
}

// The owner's close action may delete the owner, and this tip with it: it
// runs on the next turn, as the owner's close command.
void CMultiTipWnd::OnCloseClicked()
{
    Hide();
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_COMMAND, IDC_AVBAR_CLOSE, 0);
}
