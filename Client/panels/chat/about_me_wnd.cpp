/*
 * Turns clicks on the popup's single button into filter messages for the chat window. A press
 * inside the button takes the capture; a release inside posts the state and then flips it. The
 * button finds the receiver through its parent, CWndAboutMe, which stored it in Create before
 * making the window. The popup itself paints the background and keeps the button at its full size.
 */
#include "about_me_wnd.h"

#include "chat_view_messages.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CZWAboutMeBtn, CSkinButtonEx)
IMPLEMENT_DYNAMIC(CWndAboutMe, CWnd)

BEGIN_MESSAGE_MAP(CZWAboutMeBtn, CSkinButtonEx)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWndAboutMe, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void CZWAboutMeBtn::OnLButtonDown(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    m_bPressedInside = client.PtInRect(point) ? 1 : 0;
    // The release comes here even outside, so a press there is never left pending.
    if (m_bPressedInside)
        SetCapture();
}

void CZWAboutMeBtn::OnLButtonUp(UINT, CPoint point)
{
    // Released only when the button holds the capture, so that of another window is left alone.
    if (GetCapture() == this)
        ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point) && m_bPressedInside) {
        auto* owner = dynamic_cast<CWndAboutMe*>(GetParent());
        CWnd* receiver = owner ? owner->GetChatView() : nullptr;
        if (receiver && receiver->GetSafeHwnd())
            receiver->PostMessage(WM_CHAT_FILTER_CHANGED, 0, m_nToggleState);
        // Both the message and SetToggle use the old state, so the flip comes last. Starting from
        // 1, the first click posts 1 and leaves 0, the second posts 0 and leaves 1.
        SetToggle(m_nToggleState == 1 ? 1 : 0);
        m_nToggleState = m_nToggleState == 1 ? 0 : 1;
    }
    m_bPressedInside = 0;
}

void CZWAboutMeBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    // The picture goes first, as it would cover a caption drawn before it.
    CSkinButtonEx::DrawItem(item);
    CDC* dc = CDC::FromHandle(item->hDC);
    DrawCaption(dc, CRect(item->rcItem));
}

void CZWAboutMeBtn::DrawCaption(CDC* dc, const CRect& client)
{
    if (m_strText.IsEmpty() || !dc)
        return;
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0xD3509C);
    CRect text = client;
    text.OffsetRect(1, 0);
    dc->DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

BOOL CWndAboutMe::Create(CWnd* chatWindow)
{
    m_pReceiver = chatWindow;
    return CreateEx(WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP | WS_CLIPSIBLINGS, CRect(0, 0, 87, 22), chatWindow, 0);
}

void CWndAboutMe::SetBkColor(COLORREF color)
{
    m_crBk = color;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CWndAboutMe::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Returning 0 keeps the popup alive without its button; OnSize tests the button's handle for
    // that case.
    if (!m_button.Create(u"", 0x5600000B, CRect(0, 0, 0, 0), this, IDC_ABOUT_ME_BUTTON))
        return 0;
    m_button.ModifyStyle(0, 0x100);
    m_button.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"aboutme.bmp", kSkinKey), kSkinKey, 7);
    m_button.m_bExtendedRows = 1;
    m_button.SetToggleMode(1);
    m_button.ShowWindow(SW_SHOW);
    return 0;
}

void CWndAboutMe::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && m_button.GetSafeHwnd())
        m_button.MoveWindow(0, 0, cx, cy);
}

void CWndAboutMe::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBk);
}
