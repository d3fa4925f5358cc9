// The main window's hall: the user panel, the left pane with the download
// bar under it, the splitter, the page tabs and the hall view, the tool
// buttons, the hall's navigation, the channel list and online counts, the
// game popup and the relays of the pages' script calls to the room window.
#include "main_frame_dlg.h"

#include "dialog_game.h"
#include "player_dlg.h"
#include "global_data.h"
#include "hall_messages.h"
#include "html_external.h"
#include "language_table.h"
#include "hall_page_links.h"
#include "room_search_rule.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "text_utils.h"
#include "textconv.h"
#include "web_links.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kUserPanelWidth = 225, kUserPanelHeight = 77, kTabHeight = 24, kPhoneBarHeight = 46;
constexpr UINT WM_SWITCH_ACCOUNT = WM_USER + 520;
constexpr int kCaptionLineTop = 40, kCaptionLineHeight = 22, kSettingsLinkWidth = 60;
constexpr COLORREF kCaptionLineText = 0xFFFFFF;
constexpr int kBannerWidth = 430, kBannerHeight = 45, kBannerTop = 6, kBannerGap = 8;
// COLORREF holds blue, green, red from the high byte down: 0x3DADF5 is red F5, green AD, blue 3D.
constexpr COLORREF kBannerBackground = 0x3DADF5;

// One tool button: the command it sends, its picture file in the skin folder and its tip.
struct ToolButtonSpec {
    UINT id;
    const char16_t* picture;
    const char16_t* tip;
};
// Right to left: help, phone, forum, center, recharge, web.
constexpr ToolButtonSpec kToolButtons[] = {{IDC_TOOL_HELP, u"main_tools_help.bmp", u"帮助"},
                                           {IDC_TOOL_PHONE, u"main_tools_center_ph.bmp", u"手机版"},
                                           {IDC_TOOL_FORUM, u"main_tools_bbs.bmp", u"论坛"},
                                           {IDC_TOOL_CENTER, u"main_tools_center.bmp", u"个人中心"},
                                           {IDC_TOOL_RECHARGE, u"main_tools_chongzhi.bmp", u"充值"},
                                           {IDC_TOOL_WEB, u"main_tools_web.bmp", u"官网"}};

// Size of one cell in a picture whose states stand one under another: 40 x 80 with 4 rows gives 40
// x 20. A missing picture gives 0 x 0. The division drops a remainder, and rows must not be 0.
SIZE PictureCell(HBITMAP bitmap, int rows)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight / rows};
}

// A link that is not configured makes the command do nothing.
void Open(HWND owner, const CString& link)
{
    if (!link.IsEmpty())
        OpenUrl(owner, link, SW_SHOWNORMAL);
}

} // namespace

// The client area inside the borders and below the caption, in client coordinates. The hall's
// layout is measured from it.
CRect CMainFrameDlg::HallBody() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return CRect(GetLeftBorder(), GetCaptionHeight(), client.right - GetRightBorder(), client.bottom - GetBottomBorder());
}

void CMainFrameDlg::CreateUserPanel()
{
    m_userInfo.Create(this);
    // Pages' Login and Register reach the user panel.
    CHtmlExternal::s_findUserPanel = [this]() -> CWnd* { return &m_userInfo; };
    // The handler reads m_pCarrow when it runs, not when it is set, so it works with whatever
    // Carrow the window then holds.
    m_userInfo.SetGoLiveHandler([this] {
        if (m_pCarrow)
            m_pCarrow->RequestText2(g_GlobalData.CurrentUser.userId, m_nAreaInUse);
    });
    // A change of the current user is passed on only while the panel shows a user; before that
    // there is no name to replace.
    m_userChanged = g_GlobalData.Notices.CurrentUserChanged.Subscribe([this] {
        if (m_userInfo.HasUser())
            m_userInfo.ShowUser(CString(g_GlobalData.CurrentUser.userName), 0);
    });
    m_balanceChanged = g_GlobalData.Notices.BalanceChanged.Subscribe([this] { m_userInfo.OnMoneyChanged(); });
    // From here on the first message that NeedsHallPanes accepts makes the remaining panes.
    m_bHallPanesDue = true;
}

void CMainFrameDlg::EnsureHallPanes()
{
    if (!m_bHallPanesDue)
        return;
    // Cleared before the panes are made: creating child windows sends messages back through
    // WindowProc, which would otherwise come here again and create the panes twice.
    m_bHallPanesDue = false;
    CreateHallPanes();
    // A hidden or minimised frame is not laid out here; OnSize does it at the next size that is
    // not a minimise.
    if (IsWindowVisible() && !IsIconic())
        LayoutHall();
}

// Messages from the servers, the timers, the user and other processes are
// what the hall answers; the window's own set-up and focus changes are not.
bool CMainFrameDlg::NeedsHallPanes(UINT message, WPARAM wParam)
{
    // The range from WM_USER up also takes in WM_APP and registered messages. WM_SHOWWINDOW counts
    // only when the window is being shown, not when it hides.
    return message >= WM_USER || message == WM_TIMER || message == WM_COMMAND || message == WM_SYSCOMMAND ||
           message == WM_HOTKEY || message == WM_COPYDATA || (message == WM_SHOWWINDOW && wParam);
}

// Creates the panes with provisional rectangles, since LayoutHall and MoveSplitter give them their
// places later. The first page is opened last, because ShowHallPage touches the hall view, the
// advert pane, both page tabs and the splitter, which must all exist by then.
void CMainFrameDlg::CreateHallPanes()
{
    m_banner.CreateAt(this, CRect(0, kBannerTop, kBannerWidth, kBannerTop + kBannerHeight), IDC_MAIN_BANNER);
    m_leftView.Create(this, &m_paneLink);
    m_leftView.ShowWindow(SW_SHOW);
    m_phoneBar.Create(this, IDC_MAIN_PHONE_BAR);
    m_adPane.CreateAt(this, CRect(0, 0, 150, 150), IDC_MAIN_AD_PANE);
    m_adPane.ShowWindow(SW_HIDE);
    m_splitter.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 3, 10), this, IDC_MAIN_SPLITTER, CSplitterBar::kVertical);
    m_splitter.SetBkColor(g_SkinManager.DialogColor);
    m_hallView.Create(this, &m_paneLink);
    m_hallView.ShowWindow(SW_SHOW);
    for (CZWDflBtn* tab : {&m_titleTab, &m_helpTab}) {
        const UINT id = tab == &m_titleTab ? IDC_MAIN_TITLE_TAB : IDC_MAIN_HELP_TAB;
        tab->Create(id == IDC_MAIN_TITLE_TAB ? g_GlobalData.FrameName.GetString() : u"新手帮助",
                    WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 100, kTabHeight), this, id);
        tab->SetFont(&g_SkinManager.NormalFont);
        tab->SetToggleMode(1);
        tab->m_crText = g_SkinManager.ThemeColor;
        tab->m_crBk = g_SkinManager.DialogColor;
        // The button keeps a share; the loaded picture is ours to free.
        HBITMAP face = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"tabctrl_item.bmp", kSkinKey);
        tab->SetBitmap(face, kSkinKey, 4);
        if (face)
            DeleteObject(face);
    }
    // The title tab starts as the selected one; ShowHallPage and the tab commands keep the pair in
    // step afterwards.
    m_titleTab.SetState(1);
    // Loaded once for both hidden tabs, so it may be freed only after the loop has given it to the
    // second one.
    HBITMAP tabs = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"tab_btns.bmp", kSkinKey);
    for (CZWDflBtn* tab : {&m_hallTab, &m_roomTab}) {
        const UINT id = tab == &m_hallTab ? kHallTabId : kRoomTabId;
        tab->Create(id == kHallTabId ? g_LanguageTable.GetString(u"STRINGS", u"IDS_HALL_NAME").GetString() : u"",
                    WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 100, kTabHeight), this, id);
        tab->SetFont(&g_SkinManager.NormalFont);
        tab->SetToggleMode(1);
        tab->m_crText = g_SkinManager.ThemeColor;
        tab->SetBitmap(tabs, kSkinKey, 7);
    }
    if (tabs)
        DeleteObject(tabs);
    // The tool buttons stand on the caption band: their key colour shows it.
    m_captionBand.DeleteObject();
    if (g_SkinManager.Bitmap(SkinImage::MainTopMid))
        m_captionBand.Attach(ShareBitmap(g_SkinManager.Bitmap(SkinImage::MainTopMid)));
    for (int i = 0; i < 6; ++i) {
        CSkinButtonEx& button = m_toolButtons[i];
        // Without a caption picture the pointer must be null, not the address of an empty bitmap.
        button.m_pParentBk = m_captionBand.m_hObject ? &m_captionBand : nullptr;
        // The forum button is created even when SHOWBBS is off, only without WS_VISIBLE.
        // LayoutHall tests that style and leaves no gap for it.
        const bool shown = kToolButtons[i].id != IDC_TOOL_FORUM || g_GlobalData.SHOWBBS;
        button.Create(u"", WS_CHILD | BS_OWNERDRAW | (shown ? WS_VISIBLE : 0), CRect(0, 0, 10, 10), this,
                      kToolButtons[i].id);
        HBITMAP picture = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + kToolButtons[i].picture, kSkinKey);
        // The picture holds four states one under another, so the button becomes as large as one
        // of them. LayoutHall moves the buttons but keeps this size.
        const SIZE cell = PictureCell(picture, 4);
        button.MoveWindow(0, 0, cell.cx, cell.cy, FALSE);
        button.SetBitmap(picture, kSkinKey, 4);
        button.SetToolTipText(kToolButtons[i].tip);
    }
    ShowHallPage(&m_hallView, g_GlobalData.FrameName, g_GlobalData.PeldraLink, 0, 0);
}

void CMainFrameDlg::OnSize(UINT type, int cx, int cy)
{
    CDialogBase::OnSize(type, cx, cy);
    // The left view's window tells whether the hall panes have been made; sizes that come earlier
    // have nothing to lay out. A minimised size would squeeze every pane to nothing.
    if (type != SIZE_MINIMIZED && m_leftView.m_hWnd)
        LayoutHall();
}

// Places the hall in an order that matters: the splitter first, since the caption line reads the
// split width, then the caption line, since the banner reads where the settings link has come to
// stand.
void CMainFrameDlg::LayoutHall()
{
    const CRect body = HallBody();
    m_userInfo.MoveWindow(body.left + 1, body.top + 1, kUserPanelWidth, kUserPanelHeight);
    int right = body.right - 40;
    for (CSkinButtonEx& button : m_toolButtons) {
        if (!(button.GetStyle() & WS_VISIBLE))
            continue;
        CRect rc;
        // These are screen coordinates, but only the width and height are used, so no conversion
        // is needed.
        button.GetWindowRect(&rc);
        button.MoveWindow(right - rc.Width(), body.top + 3, rc.Width(), rc.Height());
        // Buttons run leftwards with a gap of 12. With body.right 1000 a button 28 wide stands at
        // 932 to 960 and the next one ends at 920.
        right -= rc.Width() + 12;
    }
    MoveSplitter(TRUE, 0);
    // Adding 12 takes back the gap after the last button, which gives the left edge of the
    // leftmost visible one.
    LayoutCaptionLine(right + 12);
    LayoutBanner();
}

// The banner stands centred, but never over the user panel, the settings
// link or the tool buttons; with too little room between them it goes.
void CMainFrameDlg::LayoutBanner()
{
    CRect client, link;
    GetClientRect(&client);
    m_settingsLink.GetWindowRect(&link);
    ScreenToClient(&link);
    const int from = HallBody().left + 1 + kUserPanelWidth + kBannerGap, to = link.left - kBannerGap;
    // Example with the body at 0 and a client width of 1200: the banner starts at 385 to 815. A
    // link at 600 sets the limit to 592, so it moves to 162 to 592, and the user panel's limit of
    // 234 then cuts it to 358 wide.
    CRect banner((client.Width() - kBannerWidth) / 2, kBannerTop, 0, kBannerTop + kBannerHeight);
    banner.right = banner.left + kBannerWidth;
    if (banner.right > to)
        banner.OffsetRect(to - banner.right, 0);
    banner.left = std::max<int>(banner.left, from);
    banner.right = std::min<int>(banner.right, to);
    // Down to half its width, 215, a cut banner still shows; below that it is hidden and not
    // moved.
    const bool fits = banner.Width() >= kBannerWidth / 2;
    if (fits)
        m_banner.MoveWindow(banner.left, banner.top, banner.Width(), banner.Height());
    m_banner.ShowWindow(fits ? SW_SHOWNA : SW_HIDE);
}

// Both links must already carry a query, since the background colour is added with an ampersand.
// Each colour matches what surrounds the pane, the banner's own constant or the theme's.
void CMainFrameDlg::OpenHallAdverts()
{
    // No advert link configured: the strip stays blank.
    if (m_banner.m_hWnd && !g_GlobalData.Ad3.IsEmpty())
        m_banner.Navigate(g_GlobalData.Ad3 + u"&bgcolor=" + ColorToHex(kBannerBackground));
    if (m_adPane.m_hWnd && !g_GlobalData.Ad2.IsEmpty())
        m_adPane.Navigate(g_GlobalData.Ad2 + u"&bgcolor=" + ColorToHex(g_SkinManager.ThemeColor));
}

void CMainFrameDlg::RefreshAdPane()
{
    // Reloads only a pane that has a view and an address, so one without an advert link stays
    // blank.
    if (web::IWebView* view = m_adPane.GetView(); view && !m_adPane.m_strUrl.IsEmpty())
        view->Reload();
}

void CMainFrameDlg::RefreshBanner()
{
    if (web::IWebView* view = m_banner.GetView(); view && !m_banner.m_strUrl.IsEmpty())
        view->Reload();
}

void CMainFrameDlg::LayoutCaptionLine(int toolsLeft)
{
    // The settings link ends before the tool buttons, the bulletin runs from
    // the left pane's width to the link; both on the caption band's picture
    // (a single theme colour would leave a box on its gradient).
    const CRect body = HallBody();
    // With the leftmost tool button at 700 the settings link runs from 628 to 688 and m_link1135
    // from 558 to 618.
    const int linkRight = toolsLeft - 12, linkLeft = linkRight - kSettingsLinkWidth;
    m_settingsLink.MoveWindow(linkLeft, kCaptionLineTop, kSettingsLinkWidth, kCaptionLineHeight);
    m_link1135.MoveWindow(linkLeft - 70, kCaptionLineTop, 60, kCaptionLineHeight);
    const int bulletinLeft = body.left + m_split.width;
    // In a narrow window the link can stand left of the bulletin's start; the width then stays 0
    // instead of going negative.
    m_bulletin.MoveWindow(bulletinLeft, kCaptionLineTop + 5, std::max(0, linkLeft - 10 - bulletinLeft),
                          kCaptionLineHeight - 2);
    HBITMAP band = g_SkinManager.Bitmap(SkinImage::MainTopMid);
    // The last value follows the top of each line, 40 for the links and 45 for the bulletin, so
    // the band behind the text meets the band around it.
    m_settingsLink.SetBackground(band, 0, 0, kCaptionLineTop);
    m_link1135.SetBackground(band, 0, 0, kCaptionLineTop);
    m_bulletin.SetBackground(band, 0, 0, kCaptionLineTop + 5);
    for (CZWStatic* line : {static_cast<CZWStatic*>(&m_bulletin), static_cast<CZWStatic*>(&m_settingsLink),
                            static_cast<CZWStatic*>(&m_link1135)}) {
        line->SetTextColor(kCaptionLineText);
        line->Invalidate(FALSE);
    }
}

void CMainFrameDlg::MoveSplitter(BOOL force, int delta)
{
    const CRect body = HallBody();
    // Move stands first in the test so that it runs even when force is set; with the operands
    // swapped a forced call would skip it. Force lays the panes out even when the split did not
    // change, as after a resize or a new title.
    if (!m_split.Move(delta, body.Width()) && !force)
        return;
    const int width = m_split.width;
    const int top = body.top + kUserPanelHeight + 2;
    const int left = body.left;
    // The split width covers the left column and the splitter together, so both left panes are
    // narrower by the splitter's width.
    m_leftView.MoveWindow(left, top, width - HallSplitter::kSplitterWidth, body.bottom - kPhoneBarHeight - top);
    m_phoneBar.MoveWindow(left, body.bottom - kPhoneBarHeight, width - HallSplitter::kSplitterWidth, kPhoneBarHeight);
    m_splitter.MoveWindow(left + width - HallSplitter::kSplitterWidth, top, HallSplitter::kSplitterWidth,
                          body.bottom - top);
    CString title;
    m_titleTab.GetWindowText(title);
    int textWidth = 0;
    // Tells TitleTabWidth whether textWidth was really measured; without a device context it is 0
    // and says nothing about the title.
    bool measured = false;
    if (CDC* dc = GetDC()) {
        CFont* old = dc->SelectObject(&g_SkinManager.NormalFont);
        textWidth = dc->GetTextExtent(title).cx;
        // The old font goes back in before the context is released, as GDI expects of a borrowed
        // one.
        dc->SelectObject(old);
        ReleaseDC(dc);
        measured = true;
    }
    const int tabWidth = TitleTabWidth(textWidth, measured);
    // The tabs stand beside the user panel, just above the page: from 54 to 78 below the body's
    // top, with the page starting at 79.
    const int tabTop = top - kTabHeight - 1;
    m_titleTab.MoveWindow(left + width + 5, tabTop, tabWidth, kTabHeight);
    m_helpTab.MoveWindow(left + width + 5 + tabWidth, tabTop, 100, kTabHeight);
    // The hall view and the advert pane get the same rectangle; ShowHallPage decides which of them
    // is seen.
    m_hallView.MoveWindow(left + width, top, body.right - left - width, body.bottom - top);
    m_adPane.MoveWindow(left + width, top, body.right - left - width, body.bottom - top);
    Invalidate(FALSE);
}

// Sizes the title tab to a new text and moves the help tab along. When ShowHallPage is the caller,
// its closing MoveSplitter measures the tab again with TitleTabWidth.
void CMainFrameDlg::SetTitleButtonText(const CString& text)
{
    if (!m_titleTab.m_hWnd)
        return;
    m_titleTab.SetWindowText(text);
    int textWidth = 0;
    if (CDC* dc = GetDC()) {
        CFont* old = dc->SelectObject(&g_SkinManager.NormalFont);
        textWidth = dc->GetTextExtent(text).cx;
        dc->SelectObject(old);
        ReleaseDC(dc);
    }
    CRect rc;
    m_titleTab.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates, while MoveWindow takes a child's place in the
    // parent's client coordinates.
    ScreenToClient(&rc);
    const int width = TitleButtonWidth(textWidth);
    m_titleTab.MoveWindow(rc.left, rc.top, width, rc.Height());
    m_helpTab.MoveWindow(rc.left + width, rc.top, 100, rc.Height());
    m_titleTab.Invalidate(FALSE);
}

// Brings a pane to the front of the hall and, when there is a link, opens it there. An empty link
// leaves the loaded page alone and changes only the title. A target without a window is ignored.
void CMainFrameDlg::ShowHallPage(CWndBase* target, const CString& title, const CString& link, int value1, int value2)
{
    if (!target || !target->m_hWnd)
        return;
    target->ShowWindow(SW_SHOW);
    // The hall view and the advert pane share the hall's place.
    const bool hallView = target == &m_hallView;
    if (!hallView)
        m_hallView.ShowWindow(SW_HIDE);
    if (m_adPane.m_hWnd)
        m_adPane.ShowWindow(hallView ? SW_HIDE : SW_SHOW);
    // A new page belongs to the title tab, so the selection leaves the help tab.
    if (m_helpTab.GetState()) {
        m_titleTab.SetState(1);
        m_helpTab.SetState(0);
    }
    if (!link.IsEmpty()) {
        CString url = link;
        const CString& temp = g_GlobalData.RoomTempLink;
        // Only a logged-in user's pages are signed, and neither the blank page nor an address
        // containing RoomTempLink is. An empty RoomTempLink is tested apart, so it never keeps a
        // page from being signed.
        if (url != u"about:blank" && m_userInfo.HasUser() && (temp.IsEmpty() || url.Find(temp) < 0))
            url = SignUrl(url);
        if (!title.IsEmpty())
            SetTitleButtonText(title);
        target->OpenPage(url, title, value1, value2);
    } else if (!title.IsEmpty()) {
        SetTitleButtonText(title);
    }
    // Laid out again because the width of the title tab follows the title just set.
    MoveSplitter(TRUE, 0);
}

void CMainFrameDlg::OnTreeItemAction(HTREEITEM, DWORD_PTR data, const CString& text)
{
    // The tree item's note is its link, extended according to the user's role; an item that yields
    // no link does nothing.
    const CString link = WithManagerFlag(m_leftView.GetItemNote(data), static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord));
    if (link.IsEmpty())
        return;
    ShowHallPage(&m_hallView, text, link, 2, 1);
}

LRESULT CMainFrameDlg::OnGameDialogClosed(WPARAM, LPARAM)
{
    m_cardGames.Close();
    return 0;
}

void CMainFrameDlg::SetRoomRelayTarget(IRoomRelayTarget* room, bool open)
{
    // If a new room registers before the old one reports its close, the old one no longer matches
    // and the new target stays.
    if (open)
        m_pRoomRelay = room;
    else if (m_pRoomRelay == room)
        m_pRoomRelay = nullptr;
}

RelayViewer CMainFrameDlg::Viewer() const
{
    // Filled anew for each relayed call, so a change of user or of the role in the room counts
    // from the next call on.
    RelayViewer viewer;
    viewer.ownId = g_GlobalData.CurrentUser.userId;
    viewer.roomRole = static_cast<DWORD>(g_GlobalData.OwnRoomUser.roleWord);
    viewer.roomWordB = g_GlobalData.OwnRoomUser.eventWordB;
    viewer.cardGame = g_GlobalData.CardGames[0];
    return viewer;
}

LRESULT CMainFrameDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs before the message is handed on, so its handler already finds the panes.
    if (m_bHallPanesDue && NeedsHallPanes(message, wParam))
        EnsureHallPanes();
    if (message >= kRelayFirst && message <= kRelayLast) {
        // Only the message at kRelayFirst + 7 carries a text pointer in lParam. For the others
        // lParam is passed on as it came, because reading it as text could touch memory that is no
        // string.
        const CString text = message == kRelayFirst + 7 && lParam ? CString(reinterpret_cast<const char16_t*>(lParam))
                                                                   : CString();
        RelayPageCall(message, wParam, lParam, text, Viewer(), m_pRoomRelay, &m_cardGames);
        // Relay messages end here and do not reach the message map.
        return 0;
    }
    return CDialogBase::WindowProc(message, wParam, lParam);
}

BOOL CMainFrameDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The hall's own commands come first; the base class sees only those that OnHallCommand does
    // not know.
    if (OnHallCommand(LOWORD(wParam)))
        return TRUE;
    return CDialogBase::OnCommand(wParam, lParam);
}

bool CMainFrameDlg::OnHallCommand(UINT id)
{
    const HWND self = m_hWnd;
    switch (id) {
    case 32824:
    case IDC_TOOL_HELP:
        Open(self, g_GlobalData.HelpLink);
        return true;
    case 32826:
        Open(self, g_GlobalData.Feedback);
        return true;
    case 32944:
    case IDC_TOOL_FORUM:
        Open(self, g_GlobalData.BBSLink);
        return true;
    case 32945:
    case IDC_TOOL_WEB:
        OpenInIExplore(self, g_GlobalData.HomePage, SW_SHOWNORMAL);
        return true;
    case IDC_TOOL_CENTER:
        Open(self, g_GlobalData.UserCenter);
        return true;
    case IDC_TOOL_RECHARGE:
        // The partner id opens the query of the link, so BuyDotmoney must not hold a query of its
        // own.
        Open(self, g_GlobalData.BuyDotmoney + CString(FormatText(u"?parterid=%d&roomid=0", g_GlobalData.GetPartnerId())));
        return true;
    case IDC_TOOL_PHONE:
        Open(self, g_GlobalData.TopExLink);
        return true;
    case IDC_MAIN_TITLE_TAB:
        // Both tabs are set by hand so that exactly one is selected, whatever a click did to the
        // pressed button. Page 0 belongs to the title tab and page 1 to the help tab.
        m_titleTab.SetState(1);
        m_helpTab.SetState(0);
        m_hallView.ShowPage(0);
        return true;
    case IDC_MAIN_HELP_TAB:
        m_helpTab.SetState(1);
        m_titleTab.SetState(0);
        m_hallView.ShowPage(1);
        return true;
    case 32907:
        // Taken without any action, so the base class does not get it either.
        return true;
    case kHallTabId:
    case kRoomHallCommand:
        OnHideRoomWindow();
        return true;
    case kRoomTabId:
        ShowRoomTab();
        return true;
    case kRoomMenuCommand:
        OnRoomHeaderMenu(0, 0);
        return true;
    case ID_MAIN_SETTING:
        OnShowSettings(0, 0);
        return true;
    case ID_MAIN_SKIN_COLOR: {
        const COLORREF before = g_SkinManager.ThemeColor;
        CDialogColor dialog(this);
        dialog.DoModal();
        // The colour is compared after the dialog has closed, whatever it returned, and saved only
        // when it differs from the one before.
        if (dialog.GetColor() != before)
            g_GlobalData.SaveFrameColor();
        return true;
    }
    default:
        return false;
    }
}

LRESULT CMainFrameDlg::OnHallDataReady(WPARAM count, LPARAM block)
{
    // The sender hands over an array made with new[]. Taking it at once frees it on return, even
    // when there is no left view to fill.
    std::unique_ptr<HallChannelRecord[]> records(reinterpret_cast<HallChannelRecord*>(block));
    if (m_leftView.m_hWnd) {
        m_leftView.SetChannels(static_cast<int>(count), records.get(), FALSE, TRUE);
        m_leftView.SetChannels(0, nullptr, TRUE, FALSE);
        m_leftView.UpdateOnlineCounts();
    }
    m_bHallListReceived = 1;
    // Told last, when the channels are in place and the list is marked as received.
    m_rooms.OnRoomListArrived();
    return 0;
}

LRESULT CMainFrameDlg::OnOnlineCounts(WPARAM, LPARAM)
{
    if (m_leftView.m_hWnd)
        m_leftView.UpdateOnlineCounts();
    return 0;
}

LRESULT CMainFrameDlg::OnSplitterMoved(WPARAM, LPARAM notify)
{
    const auto* record = reinterpret_cast<const SplitterNotify*>(notify);
    if (!record)
        return 0;
    if (record->id == IDC_MAIN_SPLITTER) {
        const int before = m_split.width;
        // An unforced move returns early when the split refuses the distance, so dragging past a
        // limit lays out nothing.
        MoveSplitter(FALSE, record->distance);
        if (before != m_split.width)
            Invalidate(FALSE);
    } else if (record->id == IDC_MAIN_SPLITTER_LOWER) {
        // The other splitter does not change the split width; the panes are only laid out again.
        MoveSplitter(TRUE, 0);
    }
    return 0;
}

void CMainFrameDlg::ReloadSkin()
{
    // The tool buttons stand on a share of the caption band: take the new one.
    m_captionBand.DeleteObject();
    // Attach needs an empty CBitmap, so the old share has been deleted first. A skin without the
    // picture leaves the bitmap empty, and the buttons then get a null background.
    if (g_SkinManager.Bitmap(SkinImage::MainTopMid))
        m_captionBand.Attach(ShareBitmap(g_SkinManager.Bitmap(SkinImage::MainTopMid)));
    for (CSkinButtonEx& button : m_toolButtons)
        button.m_pParentBk = m_captionBand.m_hObject ? &m_captionBand : nullptr;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd()) {
        // The room takes the new colours before it is redrawn; the other way round it would paint
        // the old ones once more.
        GetRoomWindow()->OnSkinChanged(); // its panels and user lists take the new colour
        GetRoomWindow()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

LRESULT CMainFrameDlg::OnThemeQuery(WPARAM which, LPARAM)
{
    // Query 1 gets the theme colour; any other value gets 1.
    return which == 1 ? static_cast<LRESULT>(g_SkinManager.ThemeColor) : 1;
}

LRESULT CMainFrameDlg::OnSwitchAccount(WPARAM, LPARAM)
{
    if (!m_pCarrow)
        return 0;
    m_pCarrow->Uninit();
    CCarrow* carrow = std::exchange(m_pCarrow, nullptr);
    m_pCarrow = carrow;
    m_pCarrow->Init();
    HallUserRecord guest{};
    // Read after Init, because the guest number in the caption comes from the restarted Carrow;
    // guest 123 gives the frame name followed by (游客123).
    m_pCarrow->GetUserRecord(&guest);
    const CString caption = g_GlobalData.FrameName + CString(FormatText(u"(游客%d)", static_cast<int>(guest.userId)));
    SetWindowText(caption);
    SetTitleText(caption);
    // The login host, machine values, builder ids and notice interval are given again after Init,
    // then the sink, and the login starts only when all of that is set.
    m_pCarrow->SetLoginHost(WideToAnsi(g_GlobalData.LoginUrl.GetString()).c_str());
    m_pCarrow->SetUserId(static_cast<LONG>(g_GlobalData.MachineId), static_cast<LONG>(g_GlobalData.DiskChecksum));
    m_pCarrow->SetClientValue2(g_GlobalData.StageBuilderId);
    m_pCarrow->SetClientValue1(g_GlobalData.GameBuilderId);
    m_pCarrow->SetNoticeInterval(20);
    m_pCarrow->SetNotify(&m_sink);
    // The previous account's data is cleared before the login dialog can read it.
    g_GlobalData.AccountInfo = {};
    StartLogin();
    return 0;
}

void CMainFrameDlg::OnHallAccountLogin()
{
    if (!m_userInfo.m_hWnd)
        return;
    m_userInfo.OnAccountLogin();
    m_leftView.UpdateFavouritesPage();
    m_leftView.UpdateRecentPage();
    // The favourite and recent pages are brought up to date before the selected page is opened
    // again.
    m_leftView.ReopenSelectedPage(TRUE);
    // Pages opened before the login were not signed, since ShowHallPage signs only for a known
    // user; a community page gets its turn here.
    m_hallView.ResignIfCommunityPage();
}
