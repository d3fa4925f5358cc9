/*
 * Hosts a web page under a strip of toggle buttons and navigates it to the ranking address that
 * fits the bar's kind, the pressed tab and the current room. OnCreate loads the bitmaps, makes the
 * buttons and the page with empty rectangles, and OnSize gives them their places. OnTab switches
 * the pressed button before it navigates, while NavigateRoomPage loads the entry page once a room
 * id is known. The two bitmaps belong to the bar and are shared by its buttons, so replacing them
 * means handing the new handle to each button.
 */
#include "fans_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "html_messages.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CRankingBar, CZWStatic)
IMPLEMENT_DYNAMIC(CWndNewFansBar, CRankingBar)
IMPLEMENT_DYNAMIC(CWndFansBar, CRankingBar)

BEGIN_MESSAGE_MAP(CRankingBar, CZWStatic)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_COMMAND_RANGE(ID_FANS_STAR, ID_FANS_MONTH, OnTab)
    ON_MESSAGE(WM_WEB_PAGE_EVENT, OnPageError)
END_MESSAGE_MAP()

namespace {

// One row per tab, with its caption for either kind of bar. The star row has no tiger caption,
// which works because HasStarTab lets only a Fans bar create that button.
struct Tab {
    UINT id;
    const char16_t* fansText;
    const char16_t* tigerText;
};
constexpr Tab kTabs[] = {
    {ID_FANS_WEEK, u"周粉丝榜", u"吉祥虎周榜"},
    {ID_FANS_DAY, u"日粉丝榜", u"吉祥虎日榜"},
    {ID_FANS_MONTH, u"月粉丝榜", u"吉祥虎月榜"},
    {ID_FANS_STAR, u"明星荣耀", nullptr},
};
constexpr int kStripHeight = 26;

} // namespace

CWndNewFansBar::CWndNewFansBar() : CRankingBar(FansBarKind::Fans, u"FansBarBtn.bmp", u"FansBarBk.bmp") {}

CWndFansBar::CWndFansBar() : CRankingBar(FansBarKind::Tiger, u"UserBarBtn.bmp", u"UserBarBk.bmp") {}

CRankingBar::CRankingBar(FansBarKind kind, const char16_t* buttons, const char16_t* strip)
    : m_kind(kind), m_buttonsFile(buttons), m_stripFile(strip)
{
}

CRankingBar::~CRankingBar()
{
    // OnDestroy frees the same handles and nulls them, so this deletes only what is left, for
    // instance when no window was ever destroyed.
    for (HBITMAP* b : {&m_hButtons, &m_hStrip})
        if (*b) {
            DeleteObject(*b);
            *b = nullptr;
        }
}

BOOL CRankingBar::Create(LPCWSTR text, DWORD style, const RECT& rect, IRankingBarRoom* room, UINT id)
{
    // Has to be set before the window is created: OnCreate runs inside the call below and already
    // asks for the current room id.
    m_pRoom = room;
    return CStatic::Create(text, style, rect, room ? room->RoomWindow() : nullptr, id);
}

// Zero stands for no room; callers navigate only for ids above zero.
LONG CRankingBar::CurrentRoomId() const { return m_pRoom ? m_pRoom->GetCurrentRoomId() : 0; }

// Loads only handles that are null, so a caller wanting fresh bitmaps must delete and null the old
// ones first.
void CRankingBar::LoadBitmaps()
{
    if (!m_hButtons)
        m_hButtons = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + m_buttonsFile, kSkinKey);
    if (!m_hStrip)
        m_hStrip = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + m_stripFile, kSkinKey);
}

// The id must be one of kTabs, since the row found is used without a check. LoadBitmaps has to run
// earlier, because the button is handed m_hButtons here.
void CRankingBar::SetUpButton(CZWDflBtn& button, UINT id, int toggle, int pressed)
{
    const Tab* tab = nullptr;
    for (const Tab& t : kTabs)
        if (t.id == id)
            tab = &t;
    if (!button.Create(u"", 0x5000000B, CRect(0, 0, 0, 0), this, id))
        return;
    if (m_kind == FansBarKind::Fans) {
        button.m_crText = 0xFFFFFF;
        button.m_crPressedText = 0xD214C3;
    } else {
        button.m_crText = g_SkinManager.StaticTextColor;
    }
    button.SetFont(&g_SkinManager.NormalFont);
    button.SetWindowText(m_kind == FansBarKind::Fans ? tab->fansText : tab->tigerText);
    button.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    button.SetBitmap(m_hButtons, kSkinKey, 4);
    button.m_bExtendedRows = 1;
    button.SetToggleMode(1);
    button.SetToggle(toggle);
    button.SetState(pressed);
}

int CRankingBar::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes the window creation fail.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x100);
    LoadBitmaps();
    // Week starts pressed; on a Tiger bar this matches the page loaded below, as kFansRoomEntered
    // leads to the week address there.
    SetUpButton(m_week, ID_FANS_WEEK, 1, 1);
    SetUpButton(m_day, ID_FANS_DAY, 1, 0);
    SetUpButton(m_month, ID_FANS_MONTH, 1, 0);
    if (HasStarTab())
        SetUpButton(m_star, ID_FANS_STAR, 0, 0);
    // The page control is kept even when no room is entered yet, so that NavigateRoomPage can load
    // it later.
    if (m_page.CreateAt(this, CRect(0, 0, 0, 0), IDC_FANS_PAGE) && CurrentRoomId() > 0)
        m_page.Navigate(RankingPageUrl(m_kind, kFansRoomEntered, CurrentRoomId(), g_GlobalData));
    return 0;
}

void CRankingBar::OnDestroy()
{
    // Nulling the handles keeps the destructor from deleting them a second time.
    for (HBITMAP* b : {&m_hButtons, &m_hStrip})
        if (*b) {
            DeleteObject(*b);
            *b = nullptr;
        }
    for (CWnd* child : {static_cast<CWnd*>(&m_week), static_cast<CWnd*>(&m_day), static_cast<CWnd*>(&m_month),
                        static_cast<CWnd*>(&m_star), static_cast<CWnd*>(&m_page)})
        if (child->GetSafeHwnd())
            child->DestroyWindow();
    CZWStatic::OnDestroy();
}

void CRankingBar::NavigateRoomPage()
{
    if (m_page.GetSafeHwnd() && CurrentRoomId() > 0)
        m_page.Navigate(RankingPageUrl(m_kind, kFansRoomEntered, CurrentRoomId(), g_GlobalData));
}

void CRankingBar::OnSize(UINT type, int cx, int cy)
{
    CZWStatic::OnSize(type, cx, cy);
    // A minimized window has no useful client area, so the children keep their last places.
    if (type == SIZE_MINIMIZED) {
        Invalidate(FALSE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (m_kind == FansBarKind::Fans) {
        int x = client.left;
        // With the left edge at 0 the tabs start at 0, 68, 136 and 204. x moves on even if a
        // button is missing, so the others keep their slots.
        for (auto [button, width] : {std::pair{&m_day, 67}, std::pair{&m_week, 67}, std::pair{&m_month, 67},
                                     std::pair{&m_star, 68}}) {
            if (button->GetSafeHwnd())
                button->MoveWindow(x, client.top + 3, width, 23);
            x += width + 1;
        }
        // The page takes what is left below the strip; the clamp keeps its height from going
        // negative in a bar lower than 26 pixels.
        if (m_page.GetSafeHwnd())
            m_page.MoveWindow(client.left, client.top + kStripHeight, client.Width(),
                              std::max(0, client.Height() - kStripHeight));
        return;
    }
    CRect inner = client;
    // Leaves room for the one-pixel border that OnPaint draws around a Tiger bar.
    inner.DeflateRect(1, 1);
    int x = inner.left + 4;
    for (CZWDflBtn* button : {&m_day, &m_week, &m_month}) {
        if (button->GetSafeHwnd()) {
            CRect r;
            // These are screen coordinates, but only the height is used. The button keeps its
            // height and sits on the strip's lower edge: one 20 high starts 6 below inner.top.
            // With client.left 0 the columns are 5, 83 and 161.
            button->GetWindowRect(&r);
            button->MoveWindow(x, inner.top + kStripHeight - r.Height(), 76, r.Height());
        }
        x += 76 + 2;
    }
    if (m_page.GetSafeHwnd())
        m_page.MoveWindow(inner.left, inner.top + kStripHeight, inner.Width(),
                          std::max(0, inner.Height() - kStripHeight));
}

void CRankingBar::DrawStrip(CDC* dc, int left, int top, int width)
{
    CPictureDC strip(dc, m_hStrip);
    if (!strip.IsReady())
        return;
    // The bitmap holds a left end, a middle piece and a right end of equal width. Under three
    // pixels a third would be 0 and the loop below would never advance, hence the return.
    const int third = strip.Width() / 3, h = strip.Height();
    if (third <= 0)
        return;
    dc->BitBlt(left, top, third, h, &strip, 0, 0, SRCCOPY);
    for (int x = third; x < width - 2 * third; x += third)
        dc->BitBlt(left + x, top, third, h, &strip, third, 0, SRCCOPY);
    dc->BitBlt(left + width - third, top, third, h, &strip, strip.Width() - third, 0, SRCCOPY);
}

void CRankingBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_kind == FansBarKind::Fans) {
        dc.FillSolidRect(&client, g_SkinManager.PanelColor);
        DrawStrip(&dc, 0, 0, client.Width());
        return;
    }
    CRect inner = client;
    inner.DeflateRect(1, 1);
    dc.FillSolidRect(&inner, g_SkinManager.PanelColor);
    DrawStrip(&dc, inner.left, inner.top, inner.Width());
    // The frames come after the fill and the strip, which would otherwise paint over them.
    dc.Draw3dRect(&client, g_SkinManager.GreyBorderColor, g_SkinManager.GreyBorderColor);
    // The upper edge of this frame lies at 26, one pixel above the page, which OnSize places at
    // inner.top + 26, so the line stays visible.
    CRect below(client.left, client.top + kStripHeight, client.right, client.bottom);
    dc.Draw3dRect(&below, g_SkinManager.GreyBorderColor, g_SkinManager.GreyBorderColor);
}

void CRankingBar::ReloadSkin()
{
    for (HBITMAP* b : {&m_hButtons, &m_hStrip})
        if (*b) {
            DeleteObject(*b);
            *b = nullptr;
        }
    // Works only because the handles were nulled above. The buttons still refer to the deleted
    // bitmap until SetBitmap gives them the new one.
    LoadBitmaps();
    for (CZWDflBtn* button : {&m_week, &m_day, &m_month, &m_star})
        if (button->GetSafeHwnd()) {
            button->m_crText = g_SkinManager.StaticTextColor;
            button->SetBitmap(m_hButtons, kSkinKey, 4);
        }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

CZWDflBtn* CRankingBar::ButtonOf(UINT id)
{
    switch (id) {
    case ID_FANS_WEEK: return &m_week;
    case ID_FANS_DAY: return &m_day;
    case ID_FANS_MONTH: return &m_month;
    case ID_FANS_STAR: return HasStarTab() ? &m_star : nullptr;
    }
    return nullptr;
}

// Reached through a command range from ID_FANS_STAR to ID_FANS_MONTH, so a new tab id must lie
// within it to arrive here. Clicking the tab already pressed does nothing and does not reload its
// page.
void CRankingBar::OnTab(UINT id)
{
    CZWDflBtn* clicked = ButtonOf(id);
    if (!clicked || !clicked->GetSafeHwnd() || clicked->GetState() != 0)
        return;
    clicked->SetState(1);
    for (CZWDflBtn* other : {&m_week, &m_day, &m_month, &m_star})
        if (other != clicked && other->GetSafeHwnd()) {
            other->SetState(0);
            other->Invalidate(FALSE);
        }
    // Read after the buttons have switched: without a room the tab still changes, but no page is
    // loaded.
    const LONG roomId = CurrentRoomId();
    if (roomId <= 0)
        return;
    if (id != ID_FANS_WEEK && !m_page.GetSafeHwnd())
        return;
    m_page.Navigate(RankingPageUrl(m_kind, id, roomId, g_GlobalData));
}

LRESULT CRankingBar::OnPageError(WPARAM, LPARAM)
{
    // A failing error page is not loaded again and again.
    if (m_page.GetSafeHwnd() && m_page.m_strUrl != g_GlobalData.StageFansErrorLink)
        m_page.Navigate(g_GlobalData.StageFansErrorLink);
    return 0;
}
