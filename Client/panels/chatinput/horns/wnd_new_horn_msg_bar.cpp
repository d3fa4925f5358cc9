/*
 * Gives the horn strip its second look: the base class keeps the records, lines and clock rules,
 * while the overrides here replace the header, layout, painting and skin loading. CreateHeader
 * makes the tab, the send button and the clock, LayoutChildren places them above the pane, and
 * ReloadSkin swaps their pictures later. Each clock text also becomes a time handed to the room
 * window through ShowClockText. The send button and the links in the pane both end in
 * OpenHornDialog, which leaves the dialog to the room.
 */
#include "wnd_new_horn_msg_bar.h"

#include "skin_manager.h"

#include <ctime>

IMPLEMENT_DYNAMIC(CWndNewHornMsgBar, CWndHornMsgBar)

BEGIN_MESSAGE_MAP(CWndNewHornMsgBar, CWndHornMsgBar)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_COMMAND(IDC_HORN_SEND_BUTTON, OnSendButton)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kPage = 0xFBF4F8, kEdge = 0xECCADD;

// Null when the picture cannot be loaded, which callers test before SetBitmap. A handle kept in a
// member must be deleted before it is replaced.
HBITMAP LoadSkinPicture(const char16_t* name)
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, kSkinKey);
}

// 2014-07-25 00:00:00 local: the day the mic clock's time counts from.
long long MicClockDay()
{
    std::tm day = {};
    day.tm_year = 2014 - 1900;
    // Months count from 0, so 6 is July.
    day.tm_mon = 6;
    day.tm_mday = 25;
    // A negative value lets mktime work out whether daylight saving applied on that day.
    day.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&day));
}

} // namespace

// The header height 25 is repeated as a literal in LayoutChildren and Paint; the three must change
// together.
CWndNewHornMsgBar::CWndNewHornMsgBar() : CWndHornMsgBar(HornBarLook::New, 25) {}

CWndNewHornMsgBar::~CWndNewHornMsgBar()
{
    // Covers the send picture alone; m_hTabPicture is a member of the base class.
    if (m_hSendPicture)
        ::DeleteObject(m_hSendPicture);
}

void CWndNewHornMsgBar::CreateHeader()
{
    if (m_tab.Create(u"喇叭", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 53, 22), this, IDC_HORN_TAB)) {
        m_tab.SetFont(&g_SkinManager.NormalFont, FALSE);
        m_tab.m_crText = 0xD214C3;
        m_hTabPicture = LoadSkinPicture(u"HornMsgBarBtn2.bmp");
        if (m_hTabPicture)
            m_tab.SetBitmap(m_hTabPicture, kSkinKey, 4);
        m_tab.SetState(1);
    }
    m_hSendPicture = LoadSkinPicture(u"hornBk2.bmp");
    if (m_sendButton.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 18), this,
                            IDC_HORN_SEND_BUTTON) &&
        m_hSendPicture)
        m_sendButton.SetBitmap(m_hSendPicture, kSkinKey, 4);
    // Created without WS_VISIBLE, yet its first label is still computed, because ShowClockText
    // also gives the room its time.
    if (m_clock.Create(u"", WS_CHILD, CRect(0, 0, 110, 17), this, IDC_HORN_CLOCK)) {
        m_clock.SetTextColor(0x744323);
        m_clock.SetBkColor(g_SkinManager.TintColor(0xFFD9AC));
        m_clock.SetIcon(LoadSkinPicture(u"clockIcon.bmp"));
        ShowClockText(m_clockRules.FirstLabel(ClockInputs()));
    }
}

void CWndNewHornMsgBar::LayoutChildren(const CRect& r)
{
    if (m_tab.GetSafeHwnd())
        m_tab.MoveWindow(r.left + 6, r.top + 3, 53, 22);
    if (m_sendButton.GetSafeHwnd())
        m_sendButton.MoveWindow(r.right - 79, r.top + 4, 74, 17);
    if (m_clock.GetSafeHwnd())
        m_clock.MoveWindow(r.left + 65, r.top + 4, 110, 17);
    // The pane takes what lies below the header. A strip only 20 pixels high gives a height of 0
    // instead of -5.
    if (m_pane.GetSafeHwnd())
        m_pane.MoveWindow(r.left + 3, r.top + 25, std::max(0, r.Width() - 3), std::max(0, r.Height() - 25));
}

void CWndNewHornMsgBar::Paint(CDC* given)
{
    // Holds the window's own DC when the caller passes none, and releases it on return.
    std::unique_ptr<CClientDC> own;
    CDC* dc = given;
    if (!dc) {
        own = std::make_unique<CClientDC>(this);
        dc = own.get();
    }
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kPage);
    if (m_hHeaderBk)
        DrawHeaderBackground(dc, client.left, client.top, client.right, client.top + 25);
    // The edges come last so that neither the page colour nor the header picture covers them. The
    // top gets no edge line.
    dc->FillSolidRect(client.left, client.top, 1, client.Height(), kEdge);
    dc->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, kEdge);
    dc->FillSolidRect(client.right - 1, client.top, 1, client.Height(), kEdge);
}

void CWndNewHornMsgBar::SetBackground(HBITMAP bitmap, int columns, int alignToParent)
{
    m_hHeaderBk = bitmap;
    m_nColumns = columns;
    m_bAlignToParent = alignToParent;
    // The clock paints its own piece of the header picture, so it needs the new bitmap as well.
    // The strip itself is not invalidated here.
    if (m_clock.GetSafeHwnd()) {
        m_clock.SetBackground(bitmap, columns, 0, 3);
        m_clock.Invalidate();
    }
}

void CWndNewHornMsgBar::ReloadSkin()
{
    if (m_hTabPicture)
        ::DeleteObject(m_hTabPicture);
    m_hTabPicture = LoadSkinPicture(u"HornMsgBarBtn2.bmp");
    if (m_tab.GetSafeHwnd()) {
        m_tab.m_crText = 0xC500B5;
        if (m_hTabPicture)
            m_tab.SetBitmap(m_hTabPicture, kSkinKey, 4);
        m_tab.Invalidate();
    }
    if (m_hSendPicture)
        ::DeleteObject(m_hSendPicture);
    m_hSendPicture = LoadSkinPicture(u"hornBk2.bmp");
    if (m_sendButton.GetSafeHwnd() && m_hSendPicture) {
        m_sendButton.SetBitmap(m_hSendPicture, kSkinKey, 4);
        m_sendButton.Invalidate();
    }
    if (m_clock.GetSafeHwnd()) {
        m_clock.SetIcon(LoadSkinPicture(u"clockIcon.bmp"));
        m_clock.Invalidate();
    }
    if (m_hWnd)
        Invalidate();
}

void CWndNewHornMsgBar::ShowClockText(const CString& text)
{
    // The base sets the label first; the room then gets a time built from the current time, the
    // fixed day and the clock's counter. Without a room the label alone changes.
    CWndHornMsgBar::ShowClockText(text);
    if (IHornBarRoom* room = m_host.Room())
        room->SetHornClockTime(CHornBarClock::RoomClockTime(IsRvRoom(), static_cast<long long>(std::time(nullptr)),
                                                            MicClockDay(), m_clockRules.Counter()));
}

LRESULT CWndNewHornMsgBar::OnLinkClicked(WPARAM wParam, LPARAM)
{
    // Any nonzero wParam opens the dialog, whichever link was clicked. This entry wins over the
    // base class's because MFC searches the derived message map first.
    if (wParam)
        OpenHornDialog();
    return 1;
}

void CWndNewHornMsgBar::OnSendButton() { OpenHornDialog(); }

void CWndNewHornMsgBar::OpenHornDialog()
{
    if (m_host.Room())
        m_host.Room()->OpenHornDialog(true);
}
