/*
 * Draws a strip of tabs and keeps a web page for each tab that opens one. m_tabs holds the tabs,
 * their places and the selection, while m_pages maps a tab's key to its page; both must change
 * together. Mouse input goes to m_tabs, and the announcement it returns is posted to the owner.
 * SelectTab then switches the pages and room panels, and SelectTabItem changes only the selection
 * in the strip. The pages are created in the owner, so this class must destroy them itself.
 */
#include "wnd_tab_ctrl.h"

#include "dc_scopes.h"
#include "game_urls.h"
#include "global_data.h"
#include "html_ctrl.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_links.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kText = RGB(0x66, 0x66, 0x66), kSelectedText = RGB(0x11, 0x59, 0x97);

HBITMAP SkinBitmap(const char16_t* name)
{
    return g_SkinManager.LoadBitmap(g_GlobalData.AppPath + u"Skins\\CorvixClient\\Main\\" + name, kKey);
}

// A missing or unreadable bitmap counts as 0 by 0, so layout and drawing need no case of their own
// for it.
CSize BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

} // namespace

BEGIN_MESSAGE_MAP(CWndTabCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_COMMAND(IDC_GAME_TAB_FULL, OnFullScreen)
    ON_COMMAND(IDC_GAME_TAB_REFRESH, OnRefresh)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWndTabCtrl::CWndTabCtrl() = default;

CWndTabCtrl::~CWndTabCtrl()
{
    for (auto& [key, page] : m_pages)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    m_pages.clear();
    // The bitmaps outlive the window, as OnDestroy leaves them, and are freed here.
    FreeBitmaps();
}

BOOL CWndTabCtrl::Create(DWORD style, const RECT& rect, CWnd* owner, UINT id)
{
    WNDCLASSW known{};
    // The class is registered once per process; later strips find it.
    if (!GetClassInfoW(nullptr, u"WndTab", &known)) {
        WNDCLASSW wc{};
        wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = u"WndTab";
        if (!RegisterClassW(&wc))
            return 0;
    }
    // Both owner pointers must be set before CWnd::Create, because OnCreate runs inside it and
    // makes the first page in the owner. An owner without IGameTabOwner leaves m_pGameOwner null,
    // and the calls to it are skipped.
    m_pOwner = owner;
    m_pGameOwner = owner ? dynamic_cast<IGameTabOwner*>(owner) : nullptr;
    const int height = ::GetSystemMetrics(SM_CYHSCROLL) - 3;
    m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    m_boldFont.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    return CWnd::Create(u"WndTab", u"", style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, owner, id) ? 1 : 0;
}

// Loads only what is missing, so ReloadSkin can clear some handles and have just those read again.
void CWndTabCtrl::LoadBitmaps()
{
    if (!m_hBack)
        m_hBack = SkinBitmap(u"WndTabCtrl_BK.bmp");
    if (!m_hTab)
        m_hTab = SkinBitmap(u"WndTabCtrl_TabBtn.bmp");
    if (!m_hLogo)
        m_hLogo = SkinBitmap(u"WndTabCtrl_RoomLogo.bmp");
    if (!m_hClose)
        m_hClose = SkinBitmap(u"WndTabCtrl_TabClose.bmp");
    if (!m_hFull)
        m_hFull = SkinBitmap(u"WndTabCtrl_BtnFull.bmp");
    if (!m_hRefresh)
        m_hRefresh = SkinBitmap(u"WndTabCtrl_BtnRefresh.bmp");
}

void CWndTabCtrl::FreeBitmaps()
{
    for (HBITMAP* b : {&m_hBack, &m_hTab, &m_hClose, &m_hLogo, &m_hFull, &m_hRefresh})
        if (*b) {
            ::DeleteObject(*b);
            *b = nullptr;
        }
}

int CWndTabCtrl::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The bitmaps come before Layout, which takes the tab and close button sizes from them.
    LoadBitmaps();
    const TabAnnouncement all = m_tabs.Start();
    m_pages[all.key].reset(MakePage(SignUrl(g_GlobalData.GAMELINK)));
    Layout();
    // Posted, not sent, so the owner handles it after this window has been created.
    if (m_pOwner)
        m_pOwner->PostMessage(WM_GAME_TAB_COMMAND, 1, all.key);
    m_full.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, IDC_GAME_TAB_FULL);
    m_full.SetBkColor(g_SkinManager.PanelColor);
    // The bitmap holds 7 rows, one under another, and the refresh bitmap below 4. OnSize divides
    // by the same numbers to get a button's height.
    if (m_hFull)
        m_full.SetBitmap(m_hFull, kKey, 7);
    m_full.m_bExtendedRows = 1;
    m_full.SetToggleMode(1);
    m_full.SetState(1);
    m_refresh.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, IDC_GAME_TAB_REFRESH);
    m_refresh.SetBkColor(g_SkinManager.PanelColor);
    if (m_hRefresh)
        m_refresh.SetBitmap(m_hRefresh, kKey, 4);
    m_refresh.SetToggleMode(1);
    return 0;
}

// Returns a hidden page that is already loading, and the caller takes ownership by storing it in
// m_pages. Null means there is no owner or the control could not be made.
CHtmlCtrl* CWndTabCtrl::MakePage(const CString& url)
{
    auto page = std::make_unique<CHtmlCtrl>();
    if (!m_pOwner || !page->CreateAt(m_pOwner, CRect(0, 0, 0, 0), IDC_GAME_TAB_PAGE))
        return nullptr;
    page->ShowWindow(SW_HIDE);
    page->Navigate(url);
    if (m_pGameOwner)
        m_pGameOwner->PlaceGamePage(page.get());
    return page.release();
}

// Null both for an unknown key and for a tab whose page could not be made, so callers test the
// result.
CHtmlCtrl* CWndTabCtrl::PageOf(int key) const
{
    auto it = m_pages.find(key);
    return it == m_pages.end() ? nullptr : it->second.get();
}

void CWndTabCtrl::Layout()
{
    const CSize close = BitmapSize(m_hClose);
    m_tabs.Layout(BitmapSize(m_hTab).cy, close.cx, close.cy);
}

void CWndTabCtrl::Announce(const TabAnnouncement& told)
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_GAME_TAB_COMMAND, told.game ? 1 : 0, told.key);
}

// Adds a tab for the game or lets m_tabs reuse one. created stays 0 when no tab was added, and the
// existing page is then kept with its contents.
void CWndTabCtrl::AddGameTab(long gameId, const CString& name)
{
    m_nGameId = gameId;
    m_strGameName = name;
    int created = 0;
    const auto told = m_tabs.AddGame(gameId, name, &created);
    if (created)
        m_pages[created].reset(MakePage(SignUrl(GameTabPageUrl(g_GlobalData.GAMELINK, gameId))));
    // The page is stored before the announcements, so it can be found by key when the owner acts
    // on them.
    for (const TabAnnouncement& a : told)
        Announce(a);
    Layout();
    if (GetSafeHwnd())
        Invalidate();
}

// Changes the selection in the strip alone; pages and room panels are left to SelectTab. Returns 1
// only when the selection moved.
int CWndTabCtrl::SelectTabItem(int key)
{
    const int changed = m_tabs.SelectKey(key) ? 1 : 0;
    if (changed && GetSafeHwnd())
        Invalidate();
    return changed;
}

// Shows the page of the given tab and hides the pages of the other game tabs. For a tab that is no
// game the room panels appear and the popup video setting is turned off. The selection in m_tabs
// is not touched.
void CWndTabCtrl::SelectTab(int key)
{
    const GameTab* shown = m_tabs.Find(key);
    for (const GameTab& tab : m_tabs.Tabs()) {
        CHtmlCtrl* page = PageOf(tab.key);
        if (tab.key == key) {
            if (tab.game && page && page->GetSafeHwnd())
                page->ShowWindow(SW_SHOW);
            if (m_pGameOwner) {
                m_pGameOwner->ShowPopupVideo(tab.game);
                m_pGameOwner->ShowRoomPanels(!tab.game);
            }
        } else if (tab.game && page && page->GetSafeHwnd()) {
            page->ShowWindow(SW_HIDE);
        }
    }
    // An unknown key has hidden the game pages by now, but nothing is posted for it. The first
    // parameter is 0 for a game and 1 otherwise.
    if (shown && m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_GAME_SCREEN_START, shown->game ? 0 : 1, 0);
}

// Hidden pages move too, so showing one later needs no new placement.
void CWndTabCtrl::MoveTabPages(const RECT& rect)
{
    for (auto& [key, page] : m_pages)
        if (page && page->GetSafeHwnd())
            page->MoveWindow(&rect);
}

void CWndTabCtrl::ReloadSkin()
{
    ::DeleteObject(m_hTab);
    ::DeleteObject(m_hBack);
    // Cleared so that LoadBitmaps reads these two from the current skin; the other bitmaps stay as
    // they are.
    m_hTab = m_hBack = nullptr;
    LoadBitmaps();
    Layout();
    m_full.SetBkColor(g_SkinManager.PanelColor);
    m_refresh.SetBkColor(g_SkinManager.PanelColor);
    if (m_hFull)
        m_full.SetBitmap(m_hFull, kKey, 7);
    if (m_hRefresh)
        m_refresh.SetBitmap(m_hRefresh, kKey, 4);
    Invalidate();
}

CRect CWndTabCtrl::Client() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

// Puts both buttons at the right end, centred in height. With cx = 400 and bitmaps 20 wide, the
// full-screen button starts at 375 and the refresh button at 350. A full-screen bitmap 70 high
// gives a button 10 high.
void CWndTabCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    const CSize full = BitmapSize(m_hFull), refresh = BitmapSize(m_hRefresh);
    const int fullHeight = full.cy / 7, refreshHeight = refresh.cy / 4;
    const int fullLeft = cx - 5 - full.cx;
    if (m_full.GetSafeHwnd())
        m_full.MoveWindow(fullLeft, (cy - fullHeight) / 2, full.cx, fullHeight);
    if (m_refresh.GetSafeHwnd())
        m_refresh.MoveWindow(fullLeft - 5 - refresh.cx, (cy - refreshHeight) / 2, refresh.cx, refreshHeight);
}

void CWndTabCtrl::DrawTab(CDC* dc, const GameTab& tab, TabLook look)
{
    const RECT& r = tab.rect;
    // The numeric value of look is handed on, so the order of the TabLook values matters.
    if (m_hTab)
        DrawThreePartH(dc, r.left, r.top, r.right, r.bottom, m_hTab, 4, static_cast<int>(look), nullptr);
    CDC source;
    source.CreateCompatibleDC(dc);
    if (!tab.game && m_hLogo) {
        const CSize logo = BitmapSize(m_hLogo);
        HGDIOBJ old = source.SelectObject(m_hLogo);
        dc->TransparentBlt(r.left + 3, r.top + (r.bottom - r.top - logo.cy) / 2, logo.cx, logo.cy, &source, 0, 0,
                           logo.cx, logo.cy, kKey);
        source.SelectObject(old);
    }
    if (tab.game && m_hClose) {
        const CSize close = BitmapSize(m_hClose);
        // The close bitmap stacks 4 states. With a height of 64 a row is 16, and closeState 2 is
        // read from y = 32.
        const int rowHeight = close.cy / 4;
        HGDIOBJ old = source.SelectObject(m_hClose);
        dc->TransparentBlt(tab.closeRect.left, tab.closeRect.top, close.cx, rowHeight, &source, 0,
                           tab.closeState * rowHeight, close.cx, rowHeight, kKey);
        source.SelectObject(old);
    }
    if (!tab.text.IsEmpty()) {
        CDCSaver saved(dc);
        dc->SelectObject(&g_SkinManager.NormalFont);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(look == TabLook::Selected ? kSelectedText : kText);
        CRect text(r);
        // The text keeps clear of the picture in the tab: it starts after the logo, which is inset
        // by 3, or ends where the close button begins.
        if (!tab.game)
            text.left += BitmapSize(m_hLogo).cx + 3;
        if (tab.game)
            text.right = tab.closeRect.left;
        dc->DrawText(tab.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void CWndTabCtrl::OnPaint()
{
    CPaintDC paint(this);
    const CRect client = Client();
    CMemoryDC dc;
    if (!dc.Create(&paint, client.Width(), client.Height(), FALSE))
        return;
    dc.FillSolidRect(&client, m_crBk);
    if (m_hBack)
        DrawThreePartH(&dc, 0, 0, client.right, client.bottom, m_hBack, 1, 0, nullptr);
    // Where tabs overlap, the later ones in this order cover the earlier.
    for (const auto& [key, look] : m_tabs.DrawOrder(client.right))
        if (const GameTab* tab = m_tabs.Find(key))
            DrawTab(&dc, *tab, look);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    dc.Release();
}

void CWndTabCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // An empty result means that the press has nothing to announce, so nothing is posted or
    // redrawn.
    if (const auto told = m_tabs.Press(point, Client())) {
        Announce(*told);
        Invalidate();
    }
    CWnd::OnLButtonDown(flags, point);
}

void CWndTabCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    int closed = 0;
    if (const auto told = m_tabs.Release(point, Client(), &closed)) {
        // The closed tab's page is removed before the announcement, so its key finds no page when
        // the owner handles the message.
        if (auto it = m_pages.find(closed); it != m_pages.end()) {
            if (it->second && it->second->GetSafeHwnd())
                it->second->DestroyWindow();
            m_pages.erase(it);
        }
        Announce(*told);
        Invalidate();
    }
    CWnd::OnLButtonUp(flags, point);
}

void CWndTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_tabs.Hover(point, Client()))
        Invalidate();
    if (!m_bTracking) {
        // Windows reports the mouse leaving only on request, and the request ends with that
        // message, so OnMouseLeave clears the flag for the next visit.
        TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        ::TrackMouseEvent(&track);
        m_bTracking = 1;
    }
    CWnd::OnMouseMove(flags, point);
}

void CWndTabCtrl::OnMouseLeave()
{
    m_tabs.Leave();
    m_bTracking = 0;
    Invalidate();
}

void CWndTabCtrl::OnFullScreen()
{
    // Without an owner to act on it, the button does not change its toggle.
    if (!m_pGameOwner || !m_full.GetSafeHwnd())
        return;
    m_full.SetToggle(m_full.GetToggle() ? 0 : 1);
    m_pGameOwner->SetFullScreen(m_full.GetToggle() != 0);
}

void CWndTabCtrl::OnRefresh()
{
    const GameTab* selected = m_tabs.Selected();
    // Only a selected game tab has a page to reload here; for others the button does nothing.
    CHtmlCtrl* page = selected && selected->game ? PageOf(selected->key) : nullptr;
    if (page && page->GetSafeHwnd() && page->GetView())
        page->GetView()->Reload();
}

void CWndTabCtrl::OnDestroy()
{
    // Destroying the strip would not remove the pages, which are windows in the owner. Clearing
    // the map leaves the destructor none to destroy.
    for (auto& [key, page] : m_pages)
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
    m_pages.clear();
    CWnd::OnDestroy();
}
