/*
 * Puts up a small popup with one close button and feeds the state machine that decides when it
 * shows. Messages relayed by the owner are reduced to a TipMessage; the machine answers through
 * the timer and view calls implemented here, and timer ticks go back to it with the current cursor
 * and rectangles. A window has to be registered by handle before its messages count as a tool's. A
 * click on the button is posted to the owner as a command, so the owner acts after the click
 * handler has returned.
 */
#include "multi_tip_wnd.h"

#include "paths.h"
#include "skin_manager.h"
#include "winuser.h"
#include "wnd_host_av_bar.h"

BEGIN_MESSAGE_MAP(CMultiTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_MULTI_TIP_CLOSE, OnCloseClicked)
END_MESSAGE_MAP()

namespace {

const char16_t* const kClassName = u"multi_tip";

// An existing class counts as success, because registering the same name twice would fail; later
// tips thus reuse the first registration.
bool RegisterTipClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = kClassName;
    return RegisterClassW(&info) != 0;
}

// Climbs the parent chain, so a control inside a tool counts as the tool. A null tool matches
// nothing, since the loop ends before comparing a null window.
bool IsInside(HWND window, HWND tool)
{
    for (HWND w = window; w; w = ::GetParent(w))
        if (w == tool)
            return true;
    return false;
}

} // namespace

CMultiTipWnd::CMultiTipWnd()
{
    m_machine.metrics.initialMs = 300;
    m_machine.metrics.hideCheckMs = 2000;
    m_machine.metrics.reshowMs = 100;
}

BOOL CMultiTipWnd::Create(CWnd* owner)
{
    m_pOwner = owner;
    if (!owner || !RegisterTipClass())
        return FALSE;
    // Without WS_VISIBLE the popup starts hidden. The 21 by 21 size is only a start; ShowTip sets
    // the real place and size.
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, 0, 21, 21, owner->GetSafeHwnd(), nullptr))
        return FALSE;
    m_close.Create(u"关闭", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, IDC_MULTI_TIP_CLOSE);
    m_close.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_close.SetBkColor(m_crBk);
    m_close.SetBitmap(g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\tray_tip_close.bmp",
                                               kNoTint),
                      0xFF00FF, 4);
    m_close.SetToolTipText(u"关闭");
    return TRUE;
}

void CMultiTipWnd::AddTool(CWnd* window, const CString& text)
{
    // The handle is the key, so the window must exist before it is added. Adding it again replaces
    // the kept text.
    if (window && window->GetSafeHwnd())
        m_tools[window->GetSafeHwnd()] = text;
}

void CMultiTipWnd::AddTool(CWnd* window, int) { AddTool(window, CString(u"-1")); }

void CMultiTipWnd::SetDelayTime(int kind, UINT ms)
{
    switch (kind) {
    case 1: m_machine.metrics.reshowMs = ms; break;
    case 2: m_machine.metrics.hideCheckMs = ms; break;
    case 3: m_machine.metrics.initialMs = ms; break;
    default: break;
    }
}

void CMultiTipWnd::SetTipBkColor(COLORREF color)
{
    m_crBk = color;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

POINT CMultiTipWnd::Cursor() const
{
    if (m_cursor)
        return m_cursor();
    POINT p{};
    GetCursorPos(&p);
    return p;
}

void CMultiTipWnd::Start(UINT id, UINT ms)
{
    // The id is recorded even without a window, since Running answers from m_running and not from
    // the system timer.
    if (GetSafeHwnd())
        SetTimer(id, ms, nullptr);
    m_running.insert(id);
}

void CMultiTipWnd::Stop(UINT id)
{
    if (GetSafeHwnd())
        KillTimer(id);
    m_running.erase(id);
}

void CMultiTipWnd::ShowTip(const RECT& r)
{
    if (!GetSafeHwnd())
        return;
    // Neither call activates the popup, so the keyboard focus stays where the user is working.
    // UpdateWindow paints it at once instead of waiting for the queue.
    SetWindowPos(&CWnd::wndTop, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
}

void CMultiTipWnd::HideTip()
{
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

bool CMultiTipWnd::TipVisible() const { return GetSafeHwnd() && IsWindowVisible(); }

void CMultiTipWnd::RelayEvent(MSG* msg)
{
    // Messages of the tip and its button stop here; the machine hears of the mouse over the tip
    // through OnMouseMove and the over-tip timer.
    if (!GetSafeHwnd() || !msg || IsInside(msg->hwnd, GetSafeHwnd()))
        return;
    TipMessage m;
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_MOUSEHOVER: m.event = TipEvent::Move; break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: m.event = TipEvent::Button; break;
    default: m.event = TipEvent::Other; break;
    }
    m.window = msg->hwnd;
    m.cursor = msg->pt;
    m.isTool = m_tools.count(msg->hwnd) != 0;
    // The children of the current tool count here, while isTool above needs an exact handle match.
    m.inCurrentTool = m_machine.CurrentTool() && IsInside(msg->hwnd, m_machine.CurrentTool());
    if (m_pOwner && m_pOwner->GetSafeHwnd()) {
        CRect owner;
        m_pOwner->GetWindowRect(&owner);
        m.ownerRect = owner;
    }
    // Read again for each message, so a changed cursor size or resolution takes effect at once.
    m_machine.metrics.cursor = {GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
    m_machine.metrics.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    m_machine.Relay(m);
}

BOOL CMultiTipWnd::PreTranslateMessage(MSG* msg)
{
    RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CMultiTipWnd::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTipShowTimer: m_machine.OnShowTimer(Cursor()); return;
    case kTipHideCheckTimer: {
        CRect tool;
        if (CWnd* window = CurrentTool())
            window->GetWindowRect(&tool);
        m_machine.OnHideCheck(Cursor(), tool);
        return;
    }
    case kTipOverTipTimer: {
        CRect client;
        GetClientRect(&client);
        // The cursor is in screen coordinates, so the client rectangle is converted to match. In
        // OnMouseMove both values are client coordinates.
        ClientToScreen(&client);
        m_machine.OnOverTipCheck(Cursor(), client);
        return;
    }
    default: CWnd::OnTimer(id); return;
    }
}

void CMultiTipWnd::OnMouseMove(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    m_machine.OnTipMove(point, client);
}

void CMultiTipWnd::OnSize(UINT, int cx, int cy)
{
    // Centres the 16 by 16 button: a 21 by 21 client puts it at (21 - 16) / 2 = 2. The guard
    // covers sizes that arrive before the button exists.
    if (m_close.GetSafeHwnd())
        m_close.MoveWindow((cx - 16) / 2, (cy - 16) / 2, 16, 16);
}

void CMultiTipWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crBk);
}

void CMultiTipWnd::OnDestroy()
{
    for (UINT id : {kTipShowTimer, kTipHideCheckTimer, kTipOverTipTimer, kTipSixthTimer})
        Stop(id);
    CWnd::OnDestroy();
}

// The owner's close action may delete the owner, and this tip with it: it
// runs on the next turn, as the owner's close command.
void CMultiTipWnd::OnCloseClicked()
{
    m_machine.Hide();
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_COMMAND, IDC_AVBAR_CLOSE, 0);
}
