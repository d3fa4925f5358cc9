/*
 * Runs the notice strip of a room: a web page sits inside a one-pixel border, and m_model decides
 * what that page shows. Texts go into the model, which comes back through the private IMarqueeHost
 * methods to call page script, stop the welcome timer, play the sound or ask about the room.
 * OnCreate loads the page and starts the welcome timer; that timer and the page's messages are
 * passed on to the model. Separately the window keeps a text of its own: SetText starts the scroll
 * timer, LayoutText places the text and OnTimer shifts it.
 */
#include "wnd_msg_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "horn_bar_room.h"
#include "html_messages.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_view.h"
#include "mmsystem.h"
#include "paths.h"

IMPLEMENT_DYNAMIC(CWndMsgBar, CZWStatic)

BEGIN_MESSAGE_MAP(CWndMsgBar, CZWStatic)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_WEB_PAGE_LOADED, OnPageRefreshKey)
    ON_MESSAGE(WM_WEB_POPUP_CLOSE, OnPageLoaded)
    ON_MESSAGE(WM_USER + 1008, OnUser1008)
END_MESSAGE_MAP()

CWndMsgBar::CWndMsgBar() { m_nScrollMode = 1; }

CWndMsgBar::~CWndMsgBar() = default;

BOOL CWndMsgBar::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 56), parent, id);
}

int CWndMsgBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CZWStatic::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SetTextColor(0x0000FF);
    CRect client;
    GetClientRect(&client);
    // The inset leaves the border drawn by OnPaint uncovered; OnSize keeps the same margin.
    client.DeflateRect(1, 1);
    if (m_pane.CreateAt(this, client, IDC_MSG_BAR_PANE)) {
        m_bHasPane = true;
        m_pane.m_pOwner = this;
        m_pane.SetNoScroll(1);
        // Web\topmsg-1.html of the program folder.
        m_pane.Navigate((CString(web::ProgramFolderUrl()) + u"Web/topmsg-1.html").GetString());
        m_pane.SetForwardRefreshKey(1);
        // Without a page no welcome timer runs. It repeats every 5 seconds until KillWelcomeTimer,
        // which the model reaches through the host interface.
        m_nWelcomeTimer = SetTimer(kMsgBarWelcomeTimer, kMsgBarWelcomeDelay);
    }
    return 0;
}

void CWndMsgBar::CallPage(const CString& function, const std::vector<MarqueeArg>& args)
{
    std::vector<web::ScriptValue> values;
    for (const MarqueeArg& arg : args)
        values.push_back(arg.number ? web::ScriptValue::Int(arg.value) : web::ScriptValue::String(arg.text.str()));
    m_pane.CallScript(function.GetString(), &values);
}

void CWndMsgBar::KillWelcomeTimer()
{
    if (m_nWelcomeTimer && m_hWnd)
        KillTimer(kMsgBarWelcomeTimer);
    // Cleared even when there is no window, so WelcomeTimerRunning answers false from here on.
    m_nWelcomeTimer = 0;
}

bool CWndMsgBar::HornSoundOn() const
{
    return g_GlobalData.IsHornSoundOn() != 0 && !(m_room && m_room->IsHornRoomSoundOff());
}

void CWndMsgBar::PlayWorldItemSound()
{
    sndPlaySoundW((GetAppPath() + u"sound\\worldItem.wav").GetString(), SND_ASYNC);
}

bool CWndMsgBar::OtherPartnerRoom() const
{
    if (!m_room)
        return false;
    const LONG partner = m_room->GetHornRoomPartner();
    // Partner 0 means the room has none, so it does not count as another partner's room.
    return partner != 0 && partner != g_GlobalData.GetPartnerId();
}

void CWndMsgBar::Redraw()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

void CWndMsgBar::SetText(const char16_t* text)
{
    if (!text)
        return;
    CZWStatic::SetText(text);
    if (!m_nScrollTimer && m_hWnd)
        m_nScrollTimer = SetTimer(kMsgBarScrollTimer, 100);
    LayoutText();
}

void CWndMsgBar::LayoutText()
{
    if (m_strText.IsEmpty() || !m_hWnd)
        return;
    GetClientRect(&m_rcArea);
    m_rcArea.DeflateRect(1, 1);
    CClientDC dc(this);
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    m_strText = FitMarqueeText(m_strText, m_rcArea.Width(), [&dc](const CString& t) { return dc.GetTextExtent(t).cx; });
    const CSize size = dc.GetTextExtent(m_strText);
    const int top = m_rcArea.top + (m_rcArea.Height() - size.cy) / 2;
    // Mode 1 starts the text just outside the right edge. In a bar 300 wide the area is 1 to 299,
    // so a 60-pixel text spans 299 to 359; at 3 pixels a tick its right edge passes 1 after 120
    // ticks, about 12 seconds, and OnTimer lays it out afresh.
    if (m_nScrollMode == 1)
        m_rcText = CRect(m_rcArea.right, top, m_rcArea.right + size.cx, top + size.cy);
    else if (m_nScrollMode == 3)
        m_rcText = CRect(m_rcArea.right - size.cx, m_rcArea.bottom, m_rcArea.right, m_rcArea.bottom + size.cy);
    else
        m_rcText = CRect(m_rcArea.right - size.cx, top, m_rcArea.right, top + size.cy);
    m_rcScroll = m_rcArea;
}

void CWndMsgBar::OnTimer(UINT_PTR id)
{
    if (id == kMsgBarWelcomeTimer) {
        m_model.OnWelcomeTimer();
        return;
    }
    if (id != kMsgBarScrollTimer || m_nScrollMode != 1) {
        CZWStatic::OnTimer(id);
        return;
    }
    if (!IsWindowVisible() && !IsWindowEnabled()) {
        Default();
        return;
    }
    m_rcText.OffsetRect(-3, 0);
    if (m_rcText.right <= m_rcArea.left)
        LayoutText();
    CZWStatic::Redraw();
}

void CWndMsgBar::OnSize(UINT type, int cx, int cy)
{
    // The distance from the right edge is kept, so a resize does not restart the scroll. With the
    // edge at 299 and the text at 199 it is 100; a new width of 400 moves the edge to 399 and the
    // text to 299.
    const int fromRight = m_rcArea.right - m_rcText.left;
    Default();
    m_rcArea = CRect(1, 1, cx - 1, cy - 1);
    m_rcText.OffsetRect(m_rcArea.right - fromRight - m_rcText.left, 0);
    if (m_pane.GetSafeHwnd())
        m_pane.MoveWindow(1, 1, std::max(0, cx - 2), std::max(0, cy - 2));
}

void CWndMsgBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_hBackground) {
        if (m_nColumns == 3)
            DrawThreePartH(&dc, client.left, client.top, client.right, client.bottom, m_hBackground, 1, 0, nullptr);
        else
            DrawBackground(&dc, client.left, client.top, client.right, client.bottom);
    } else {
        dc.FillSolidRect(&client, m_crBk);
    }
    dc.Draw3dRect(&client, g_SkinManager.LineColor, g_SkinManager.LineColor);
}

LRESULT CWndMsgBar::OnPageRefreshKey(WPARAM wParam, LPARAM)
{
    // The sender's window handle comes in wParam. The first test keeps a zero wParam from matching
    // a pane that has no window.
    if (m_pane.GetSafeHwnd() && reinterpret_cast<HWND>(wParam) == m_pane.GetSafeHwnd())
        m_model.OnRefreshKey();
    return 0;
}

LRESULT CWndMsgBar::OnPageLoaded(WPARAM wParam, LPARAM)
{
    if (m_pane.GetSafeHwnd() && reinterpret_cast<HWND>(wParam) == m_pane.GetSafeHwnd())
        m_model.OnRefreshKey();
    return 0;
}

BOOL CWndMsgBar::PreTranslateMessage(MSG* msg)
{
    // MFC offers a key to the parents of the focused window too, so F5 typed in a child ends here
    // unless the child took it first.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F5)
        return TRUE;
    return CZWStatic::PreTranslateMessage(msg);
}

void CWndMsgBar::OnDestroy()
{
    KillWelcomeTimer();
    CZWStatic::OnDestroy();
}
