/*
 * The window of the horn bar: a header with tab, send link and clock above an HTML pane that holds
 * the lines. Records arrive by direct calls or by messages the bar sends to itself, and both ways
 * end in m_feed, which OnCreate connects to the pane and OnDestroy disconnects. A one-second timer
 * gives the clock rules a snapshot of room and time and shows the text they return. The setters
 * work before the window exists: they store their values, and CreateHeader and Paint use them
 * later.
 */
#include "wnd_horn_msg_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "html_messages.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <cstring>
#include <ctime>

IMPLEMENT_DYNAMIC(CWndHornMsgBar, CStatic)

BEGIN_MESSAGE_MAP(CWndHornMsgBar, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_HTML_PANE_CLEARED, OnPaneCleared)
    ON_COMMAND(ID_HORN_ROOM_MENU, OnRoomMenu)
    ON_MESSAGE(WM_HORN_ADD, OnChatRecord)
    ON_MESSAGE(WM_HORN_ADD_SYSTEM, OnBroadcastRecord)
    ON_COMMAND(IDC_HORN_SEND_LINK, OnSendHorn)
END_MESSAGE_MAP()

namespace {

// A COLORREF keeps red in its lowest byte, so this is red 0x23, green 0x43, blue 0x74.
constexpr COLORREF kLinkText = 0x744323;

HBITMAP LoadSkinPicture(const char16_t* name)
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, kSkinKey);
}

// Null is accepted and the handle is cleared, so OnDestroy and the destructor can both release the
// title icon without deleting it twice.
void DeletePicture(HBITMAP& picture)
{
    if (picture)
        ::DeleteObject(picture);
    picture = nullptr;
}

} // namespace

CWndHornMsgBar::CWndHornMsgBar() : CWndHornMsgBar(HornBarLook::Classic, 23) {}

CWndHornMsgBar::CWndHornMsgBar(HornBarLook look, int headerHeight) : m_look(look), m_nHeaderHeight(headerHeight) {}

CWndHornMsgBar::~CWndHornMsgBar() { ReleasePictures(); }

// m_hHeaderBk is left out on purpose of ownership: SetBackground just stores the caller's bitmap,
// which must live as long as the bar draws with it.
void CWndHornMsgBar::ReleasePictures()
{
    DeletePicture(m_hTitleIcon);
    DeletePicture(m_hTabPicture);
}

BOOL CWndHornMsgBar::Create(CWnd* parent)
{
    // The size is a start value; LayoutChildren places the children anew at each WM_SIZE.
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 29), parent, 0);
}

void CWndHornMsgBar::SetTitleColor(COLORREF colour)
{
    m_crTitle = colour;
    if (m_hWnd)
        Invalidate();
}

void CWndHornMsgBar::SetTitle(const char16_t* title)
{
    if (!title)
        return;
    m_strTitle = title;
    if (m_hWnd)
        Invalidate();
}

// The bar owns the icon from here on and deletes it at the next call or when it is destroyed, so
// the caller must neither delete it nor pass the handle that is already set.
void CWndHornMsgBar::SetTitleIcon(HBITMAP icon)
{
    DeletePicture(m_hTitleIcon);
    m_hTitleIcon = icon;
    if (m_hWnd)
        Invalidate();
}

void CWndHornMsgBar::SetBackground(HBITMAP bitmap, int columns, int alignToParent)
{
    m_hHeaderBk = bitmap;
    m_nColumns = columns;
    m_bAlignToParent = alignToParent;
    for (CZWStatic* child : {static_cast<CZWStatic*>(&m_sendLink), &m_clock}) {
        // Children not created yet are skipped; CreateHeader gives them the stored bitmap later.
        if (!child->GetSafeHwnd())
            continue;
        child->SetBackground(bitmap, columns, 0, 3);
        child->Invalidate();
    }
    if (m_hWnd)
        Invalidate();
}

void CWndHornMsgBar::AddHornRecord(const BYTE* record, size_t length, int kind, DWORD roomId, DWORD senderRole,
                                   DWORD senderId)
{
    m_feed.AddHornRecord(record, length, kind, roomId, senderRole, senderId);
}

void CWndHornMsgBar::AddBroadcastRecord(const BYTE* record, size_t length)
{
    // SendMessage returns after the handler has run, so the record may lie in the caller's own
    // buffer. A call from another thread is handled on the window's thread. Without a window the
    // record is dropped.
    if (m_hWnd)
        SendMessage(WM_HORN_ADD_SYSTEM, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(record));
}

void CWndHornMsgBar::AddChatRecord(const BYTE* record, size_t length)
{
    if (m_hWnd)
        SendMessage(WM_HORN_ADD, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(record));
}

// wParam the record's length; 0 is a ChatMsgRecord's 592 bytes.
LRESULT CWndHornMsgBar::OnChatRecord(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        m_feed.AddChatRecord(reinterpret_cast<const BYTE*>(lParam), wParam ? wParam : 592, false);
    return 0;
}

LRESULT CWndHornMsgBar::OnBroadcastRecord(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        m_feed.AddChatRecord(reinterpret_cast<const BYTE*>(lParam), wParam ? wParam : 592, true);
    return 0;
}

void CWndHornMsgBar::OnSiegeResult(const BYTE* record, size_t length, int quiet)
{
    m_feed.OnSiegeResult(record, length, quiet);
}

void CWndHornMsgBar::SetMicTime(const BYTE* record, size_t length)
{
    // The last field read is the 4 bytes at offset 12, so 16 bytes are the least a usable record
    // has.
    if (!record || length < 16)
        return;
    LONG seconds = 0;
    DWORD userId = 0;
    std::memcpy(&userId, record + 4, 4);
    std::memcpy(&seconds, record + 12, 4);
    m_clockRules.SetMicTime(seconds, userId);
}

void CWndHornMsgBar::ClearLines()
{
    if (m_pane.GetSafeHwnd())
        m_pane.ClearContent(TRUE);
}

// Collects what the clock rules need in one snapshot, so they touch neither window nor system
// time. Without a room the microphone user is 0.
HornClockInputs CWndHornMsgBar::ClockInputs() const
{
    HornClockInputs in;
    in.hasRoom = m_host.Room() != nullptr;
    in.rvRoom = IsRvRoom();
    in.micUserId = m_host.Room() ? static_cast<DWORD>(m_host.Room()->GetHornMicUserId()) : 0;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    in.hour = local.tm_hour;
    in.minute = local.tm_min;
    in.second = local.tm_sec;
    return in;
}

CString CWndHornMsgBar::GetClockText() { return m_clockRules.ClockText(ClockInputs()); }

void CWndHornMsgBar::ShowClockText(const CString& text)
{
    if (!m_clock.GetSafeHwnd())
        return;
    m_clock.SetText(text.GetString());
    m_clock.Invalidate();
}

void CWndHornMsgBar::OnTimer(UINT_PTR id)
{
    if (id != kHornClockTimer) {
        CStatic::OnTimer(id);
        return;
    }
    // Tick may return nothing; then the label keeps its text and is not redrawn.
    if (const auto text = m_clockRules.Tick(ClockInputs()))
        ShowClockText(*text);
}

// Builds the header first, then the pane. If the pane cannot be created the bar still opens with
// its header and clock, and the feed gets no pane from here.
int CWndHornMsgBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CStatic::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    CreateHeader();
    m_nClockTimer = SetTimer(kHornClockTimer, 1000);
    if (m_pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, m_nHeaderHeight, 150, 29), this, IDC_HORN_PANE)) {
        m_pane.m_nSizeLimit = kHornPaneLimit;
        // The page template goes in before the feed gets the pane, so that lines are appended to a
        // page that is already set up.
        m_pane.AppendHtml(HornBarPageTemplate(m_look).GetString(), 1);
        m_htmlPane = std::make_unique<CChatHtmlPane>(m_pane, IDC_HORN_PANE);
        m_feed.SetPane(m_htmlPane.get());
    }
    return 0;
}

// Creates the three header controls independently: when one fails the others still appear, and the
// rest of the class checks each handle before using it.
void CWndHornMsgBar::CreateHeader()
{
    if (m_tab.Create(u"喇叭", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 19), this, IDC_HORN_TAB)) {
        m_tab.SetFont(&g_SkinManager.NormalFont, FALSE);
        m_tab.m_crText = g_SkinManager.TintColor(0x8A571F);
        m_hTabPicture = LoadSkinPicture(u"HornMsgBarBtn.bmp");
        // A missing picture file leaves the tab without a bitmap instead of failing the creation.
        if (m_hTabPicture)
            m_tab.SetBitmap(m_hTabPicture, kSkinKey, 4);
        m_tab.SetState(1);
    }
    if (m_sendLink.Create(u"发送喇叭", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 60, 18), this,
                          IDC_HORN_SEND_LINK)) {
        m_sendLink.m_bLinkMode = 1;
        m_sendLink.SetTextFont(&g_SkinManager.LinkFont);
        m_sendLink.SetHoverFont(&g_SkinManager.NormalFont);
        m_sendLink.SetTextColor(kLinkText);
        m_sendLink.SetBkColor(g_SkinManager.TintColor(0xFFD9AC));
        // Applies a background that SetBackground received before this control existed.
        if (m_hHeaderBk)
            m_sendLink.SetBackground(m_hHeaderBk, 3, 1, 0);
        m_sendLink.SetIcon(LoadSkinPicture(u"hornIcon.bmp"));
        m_sendLink.SetText(u"发送喇叭");
    }
    if (m_clock.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 75, 18), this, IDC_HORN_CLOCK)) {
        m_clock.SetTextColor(kLinkText);
        m_clock.SetBkColor(g_SkinManager.TintColor(0xFFD9AC));
        if (m_hHeaderBk)
            m_clock.SetBackground(m_hHeaderBk, 3, 1, 0);
        m_clock.SetIcon(LoadSkinPicture(u"clockIcon.bmp"));
        m_clock.SetText(m_clockRules.FirstLabel(ClockInputs()).GetString());
    }
}

void CWndHornMsgBar::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    CRect inner(0, 0, cx, cy);
    // Keeps one pixel on each side free for the border that Paint draws.
    inner.DeflateRect(1, 1);
    LayoutChildren(inner);
}

// Places tab, link, clock and pane from left to right and top to bottom inside r, with tighter
// gaps in an RV room. For a 300 by 100 client outside an RV room r is (1, 1, 299, 99): the tab
// spans x 5 to 65, the link 75 to 150 and the clock 160 to 235; with a header of 23 the pane
// starts at (4, 24) and is 295 by 75.
void CWndHornMsgBar::LayoutChildren(const CRect& r)
{
    const bool rv = IsRvRoom();
    CRect tab(rv ? r.left : r.left + 4, r.top + 4, 0, r.top + 23);
    tab.right = tab.left + (rv ? 50 : 60);
    if (m_tab.GetSafeHwnd())
        m_tab.MoveWindow(&tab);
    // Starts as a copy of the tab so that the clock still has a place to follow when there is no
    // link.
    CRect link = tab;
    if (m_sendLink.GetSafeHwnd()) {
        CRect now;
        m_sendLink.GetClientRect(&now);
        // The link keeps its present height and is centred in a 23 pixel band: 18 high gives an
        // offset of 2.
        const int h = now.Height();
        link.top = r.top + (23 - h) / 2;
        link.bottom = link.top + h;
        link.left = tab.right + (rv ? 1 : 10);
        link.right = link.left + (rv ? 71 : 75);
        m_sendLink.MoveWindow(&link);
    }
    if (m_clock.GetSafeHwnd()) {
        const int left = link.right + (rv ? 5 : 10);
        m_clock.MoveWindow(left, link.top, rv ? 110 : 75, link.Height());
    }
    // The sizes are held at 0 or more, since a bar lower than its header would give a negative
    // height.
    if (m_pane.GetSafeHwnd())
        m_pane.MoveWindow(r.left + 3, r.top + m_nHeaderHeight, std::max(0, r.Width() - 3),
                          std::max(0, r.Height() - m_nHeaderHeight));
}

BOOL CWndHornMsgBar::OnEraseBkgnd(CDC* dc)
{
    // Paint fills the whole client area itself, so erasing first would just add flicker.
    if (m_hHeaderBk)
        return TRUE;
    return CStatic::OnEraseBkgnd(dc);
}

void CWndHornMsgBar::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

// Draws the whole bar: fill, header picture, borders, then icon and title. A null argument means
// painting outside WM_PAINT, on a client DC that lives until the end of the call.
void CWndHornMsgBar::Paint(CDC* given)
{
    std::unique_ptr<CClientDC> own;
    CDC* dc = given;
    if (!dc) {
        own = std::make_unique<CClientDC>(this);
        dc = own.get();
    }
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, g_SkinManager.PanelColor);
    const COLORREF border = g_SkinManager.LineColor;
    if (m_hHeaderBk) {
        DrawHeaderBackground(dc, client.left, client.top, client.right, client.top + m_nHeaderHeight);
        dc->Draw3dRect(client.left, client.top + m_nHeaderHeight, client.Width(), client.Height() - m_nHeaderHeight,
                       border, border);
    }
    dc->Draw3dRect(&client, border, border);
    if (m_strTitle.IsEmpty())
        return;
    int x = client.left + 5;
    if (m_hTitleIcon) {
        BITMAP info = {};
        ::GetObjectW(m_hTitleIcon, sizeof info, &info);
        // Half the height difference centres the icon: one 16 high in a header of 23 starts 3
        // pixels down.
        DrawStripRow(dc, x, client.top + (m_nHeaderHeight - info.bmHeight) / 2, m_hTitleIcon, 1, 0, kSkinKey);
        x += info.bmWidth + 2;
    }
    x += 5;
    // The title font is made at the first paint that needs it and kept for later ones; OnDestroy
    // frees it.
    if (!m_titleFont.m_hObject) {
        LOGFONTW font = {};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        m_titleFont.CreateFontIndirect(&font);
    }
    CDCSaver saved(dc);
    dc->SelectObject(&m_titleFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crTitle);
    CRect band(x, client.top, client.right, client.top + m_nHeaderHeight);
    dc->DrawText(m_strTitle, &band, m_nTitleFormat | DT_VCENTER | DT_SINGLELINE);
}

// Fills the header with the background bitmap: stretched in three parts when it has 3 columns,
// otherwise tiled in both directions, optionally in step with the parent's background.
void CWndHornMsgBar::DrawHeaderBackground(CDC* dc, int left, int top, int right, int bottom)
{
    if (!m_hHeaderBk)
        return;
    if (m_nColumns == 3) {
        DrawThreePartH(dc, left, top, right, bottom, m_hHeaderBk, 1, 0, nullptr);
        return;
    }
    BITMAP info = {};
    ::GetObjectW(m_hHeaderBk, sizeof info, &info);
    // An empty or unreadable bitmap must stop here: its size is a divisor below and the step of
    // the tiling loops.
    if (info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    int sourceRow = 0;
    if (m_bAlignToParent && GetParent()) {
        CRect mine(left, top, right, bottom), parent;
        ClientToScreen(&mine);
        GetParent()->ScreenToClient(&mine);
        GetParent()->GetClientRect(&parent);
        // Lines the tiles up with the parent's bottom edge. With a bitmap 200 high, a parent 600
        // high and the header at 100, this gives -300, and the next line turns it into row 100.
        sourceRow = mine.top + info.bmHeight - parent.bottom;
        // The remainder of a negative number is negative in C++, so the height is added and the
        // remainder taken again to land in 0 to height - 1.
        sourceRow = ((sourceRow % info.bmHeight) + info.bmHeight) % info.bmHeight;
    }
    CMemoryDC picture;
    picture.CreateCompatibleDC(dc);
    HGDIOBJ old = picture.SelectObject(m_hHeaderBk);
    for (int y = top; y < bottom;) {
        // Just the first band starts inside the bitmap; the following ones begin at its top row.
        const int row = y == top ? sourceRow : 0;
        const int h = std::min(info.bmHeight - row, bottom - y);
        for (int x = left; x < right; x += info.bmWidth)
            dc->BitBlt(x, y, std::min<int>(info.bmWidth, right - x), h, &picture, 0, row, SRCCOPY);
        y += h;
    }
    // The old bitmap goes back before the memory DC ends, because a bitmap still selected in one
    // DC cannot be selected into another.
    picture.SelectObject(old);
}

// Loads the pictures again and tints the colours anew for controls that exist. The header
// background and title icon came from outside and stay as they are until their setters are called.
void CWndHornMsgBar::ReloadSkin()
{
    DeletePicture(m_hTabPicture);
    m_hTabPicture = LoadSkinPicture(u"HornMsgBarBtn.bmp");
    if (m_tab.GetSafeHwnd()) {
        m_tab.SetFont(&g_SkinManager.NormalFont, FALSE);
        m_tab.m_crText = g_SkinManager.TintColor(0x8A571F);
        if (m_hTabPicture)
            m_tab.SetBitmap(m_hTabPicture, kSkinKey, 4);
        m_tab.Invalidate();
    }
    if (m_sendLink.GetSafeHwnd()) {
        m_sendLink.SetBkColor(g_SkinManager.TintColor(0xFFD9AC));
        m_sendLink.SetIcon(LoadSkinPicture(u"hornIcon.bmp"));
        m_sendLink.Invalidate();
    }
    if (m_clock.GetSafeHwnd()) {
        m_clock.SetBkColor(g_SkinManager.TintColor(0xFFD9AC));
        m_clock.SetIcon(LoadSkinPicture(u"clockIcon.bmp"));
        m_clock.Invalidate();
    }
    if (m_hWnd)
        Invalidate();
}

LRESULT CWndHornMsgBar::OnLinkClicked(WPARAM wParam, LPARAM)
{
    // The sender passes its window handle in wParam; clicks from other controls are ignored but
    // still answered with 1.
    if (m_sendLink.GetSafeHwnd() && reinterpret_cast<HWND>(wParam) == m_sendLink.GetSafeHwnd())
        OpenHornDialog();
    return 1;
}

// Emptying the pane, for example through ClearLines, would take the siege line away too, so it is
// added again here.
LRESULT CWndHornMsgBar::OnPaneCleared(WPARAM, LPARAM)
{
    AddSiegeInfoLine();
    return 0;
}

void CWndHornMsgBar::OnRoomMenu()
{
    if (m_host.Room())
        m_host.Room()->ShowHornRoomMenu(this);
}

void CWndHornMsgBar::OnSendHorn() { OpenHornDialog(); }

void CWndHornMsgBar::OpenHornDialog()
{
    if (m_host.Room())
        m_host.Room()->OpenHornDialog(false);
}

BOOL CWndHornMsgBar::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape end here, so that a dialog around the bar does not take them as OK or
    // Cancel.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CStatic::PreTranslateMessage(msg);
}

void CWndHornMsgBar::OnDestroy()
{
    CStatic::OnDestroy();
    m_titleFont.DeleteObject();
    DeletePicture(m_hTitleIcon);
    // The tab's window goes now, while its picture still exists; the destructor deletes that
    // picture later.
    if (m_tab.GetSafeHwnd())
        m_tab.DestroyWindow();
    if (m_nClockTimer)
        KillTimer(kHornClockTimer);
    m_nClockTimer = 0;
    // The feed must let go of the pane, whose window is destroyed with the bar.
    m_feed.SetPane(nullptr);
}
