/*
 * Builds a strip with two owner-drawn buttons and acts on their clicks. Creating the window
 * creates both buttons and then skins them through ReloadSkin, which can be run again later to
 * renew their look. Clicks come back as commands: one opens a web address built from the current
 * room id, the other messages the window two levels up.
 */
#include "wnd_user_option_bar.h"

#include "global_data.h"
#include "skin_manager.h"
#include "web_links.h"

BEGIN_MESSAGE_MAP(CWndUserOptionBar, CZWStatic)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr UINT WM_SHOW_SETTINGS = WM_USER + 512; // the main window's settings dialog, wParam the page
constexpr int kRoomPage = 2;
// COLORREF is laid out as 0x00BBGGRR, so this is red 18, green 138, blue 184: a blue, not an
// orange.
constexpr COLORREF kButtonText = 0xB88A12;

} // namespace

BOOL CWndUserOptionBar::Create(CWnd* room, UINT id, const RECT& rect)
{
    return CZWStatic::Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, room, id);
}

int CWndUserOptionBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CZWStatic::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    m_charge.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(112, 0, 220, 25), this, kCharge);
    m_options.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 108, 25), this, kOptions);
    ReloadSkin();
    return 0;
}

void CWndUserOptionBar::ReloadSkin()
{
    const CString folder = CSkinManager::SkinFolder();
    for (auto [button, file] : {std::pair{&m_charge, u"btns_charge.bmp"}, std::pair{&m_options, u"btns_option.bmp"}}) {
        // A button that has no window yet is skipped; OnCreate calls here once both have been
        // created.
        if (!button->GetSafeHwnd())
            continue;
        button->SetFont(&g_SkinManager.NormalFont, FALSE);
        button->m_crText = kButtonText;
        if (HBITMAP picture = g_SkinManager.LoadBitmap(folder + file, 0xFF00FF))
            button->SetBitmap(picture, 0xFF00FF, 4);
    }
    Invalidate(FALSE);
}

CString CWndUserOptionBar::ChargeUrl(LONG roomId)
{
    CString query;
    // Room 12 gives "?roomid=12"; the base address must not carry a query of its own.
    query.Format(u"?roomid=%d", roomId);
    return g_GlobalData.BuyDotmoney + query;
}

BOOL CWndUserOptionBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCharge:
        OpenUrl(m_hWnd, ChargeUrl(m_roomId ? m_roomId() : 0), SW_SHOWNORMAL);
        return TRUE;
    case kOptions:
        // The main window opens its settings on the room page, or nothing
        // more when they are open already.
        if (CWnd* room = GetParent(); room && room->GetParent())
            room->GetParent()->SendMessage(WM_SHOW_SETTINGS, kRoomPage, 0);
        return TRUE;
    default: return CZWStatic::OnCommand(wParam, lParam);
    }
}
