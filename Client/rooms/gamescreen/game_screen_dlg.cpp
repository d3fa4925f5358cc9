/*
 * Runs the game room's window: it builds the child bars, lays them out and passes user and mic
 * events to m_micEvents and the bars. A start message arms a short timer, and its tick moves the
 * host's video between the docked bar and the popup, in the direction m_panelsHidden gives, so
 * ShowRoomPanels has to set that flag before the tick. Placing, painting and banner hit tests take
 * their rectangles from CurrentLayout, which depends on the full-screen state, the folded mic
 * queue and m_panes. A bar may have no window, so the getters return null then and callers test
 * for it.
 */
#include "game_screen_dlg.h"

#include "room_bars.h"
#include "room_frame_paint.h"
#include "room_reset_steps.h"
#include "room_user_steps.h"
#include "room_header_steps.h"
#include "settings_program.h"
#include "shared_egg_dialog.h"

#include "global_data.h"
#include "horn_line_builder.h"
#include "html_messages.h"
#include "paths.h"
#include "room_messages.h"
#include "room_viewer_state.h"
#include "skin_manager.h"
#include "state_bar.h"
#include "std_room_mic_events.h"
#include "stage_bar.h"
#include "new_stage_bar.h"
#include "room_host.h"
#include "textconv.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_new_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kUserBarId = 1276, kGiftBarId = 1277, kHornBarId = 1278;
const COLORREF kHostBarTheme = 0xF3E9D7, kSplitterColour = 0xF9C180;

bool IsViewerId(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

} // namespace

// Messages without an entry here go on to CBigScreenDlg's map. Several handlers below call
// CPlayerDlg directly instead, which skips the big-screen room's own version of that step.
BEGIN_MESSAGE_MAP(CGameScreenDlg, CBigScreenDlg)
    ON_MESSAGE(WM_GAME_TAB_COMMAND, OnGameTabCommand)
    ON_MESSAGE(WM_ROOM_RECORD_STORED, OnRoomChatSettings)
    ON_MESSAGE(WM_WEB_PAGE_CLICK, OnWebPageClick)
    ON_MESSAGE(WM_GAME_SCREEN_START, OnGameScreenStart)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_MOUSELEAVE, OnBannerMouseLeave)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_MOVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGameScreenDlg::~CGameScreenDlg()
{
    // The popup's window goes first, while the other members still exist; it may already be gone,
    // hence the handle test.
    if (m_popup && m_popup->GetSafeHwnd())
        m_popup->DestroyWindow();
    for (HBITMAP bitmap : {m_hBanner, m_hBannerHover})
        if (bitmap)
            ::DeleteObject(bitmap);
}

// The room window base's set-up, then this room's own children; none of the
// big-screen room's.
BOOL CGameScreenDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    CreateChildren();
    // The layout comes last because it places the children made just above.
    RecalcLayout(1, 0);
    return TRUE;
}

void CGameScreenDlg::CreateChildren()
{
    m_roomHeader = MakeRoomHeader<CWndNewRoomHeader>(m_links.header, GetPartnerId());

    m_pUserBar = MakeUserBar(new CWndNewUserBar, this, kUserBarId, &m_gameUserBarLink, GetRoomHost().UserEvents(),
                             IsFullMode() != 0);
    PlaceGiftBar(new CWndNewStageBar, kGiftBarId);
    m_pHornBar = MakeHornBar(new CWndNewHornMsgBar, &m_links.hornBar, this, kHornBarId);

    // The bar stays in a local until its window exists. If Create fails, m_hostBar remains null
    // and GetGameHostBar reports no bar.
    auto host = std::make_unique<CWndGameAvBar>();
    if (host->Create(this, 1)) {
        host->SetAVEngine(m_av.Engine());
        host->SetThemeColor(g_SkinManager.TintColor(kHostBarTheme));
        host->SetOwnerWnd(AVBarRoom());
        m_hostBar = std::move(host);
    }

    if (m_managerBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kBarId))
        m_managerBar.SetFont(&g_SkinManager.NormalFont, FALSE);
    MakeChatBars(kBarId, false, 0x50000100);
    if (m_splitter.Create(WS_CHILD | WS_VISIBLE, CRect(), this, IDC_ROOM_CHAT_SPLITTER, CSplitterBar::kHorizontal)) {
        m_splitter.SetBkColor(g_SkinManager.TintColor(kSplitterColour));
        m_splitter.SetBorder(g_SkinManager.LineColor, TRUE);
    }
    m_fansBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), &m_links.header, kBarId);
    LoadBanners();
    m_tabCtrl.Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabCtrlId);
    m_micListBar.Create(u"", 0x50000100, CRect(), this, kBarId);

    // Kept back like the host bar until Create succeeds. It starts hidden and appears through
    // ShowPopupVideo or a click on a game page.
    auto popup = std::make_unique<CWndPopGameAvBar>();
    popup->SetOwnerWnd(AVBarRoom());
    if (popup->Create(this, 1)) {
        popup->SetAVEngine(m_av.Engine());
        popup->ShowWindow(SW_HIDE);
        m_popup = std::move(popup);
    }
    MakeChatInput(std::make_unique<CNewInputChatEdit>(), 0x56000000);
}

void CGameScreenDlg::LoadBanners()
{
    for (auto [bitmap, name] :
         {std::pair{&m_hBanner, u"GameScreen_bk.bmp"}, std::pair{&m_hBannerHover, u"GameScreen_bk1.bmp"}}) {
        // This also runs again on a skin change, so the previous bitmap is deleted before its
        // handle is overwritten.
        if (*bitmap)
            ::DeleteObject(*bitmap);
        *bitmap = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, 0xFF00FF);
    }
}

CWndGameAvBar* CGameScreenDlg::GetGameHostBar() const { return ::HasWindow(m_hostBar.get()) ? m_hostBar.get() : nullptr; }
CWndPopGameAvBar* CGameScreenDlg::GetPopupVideo() const { return ::HasWindow(m_popup.get()) ? m_popup.get() : nullptr; }
CWndTabCtrl* CGameScreenDlg::GetTabCtrl() const
{
    // The getter is const but callers need to change the control, hence the cast. Before the
    // control has a window the answer is null.
    return m_tabCtrl.GetSafeHwnd() ? const_cast<CWndTabCtrl*>(&m_tabCtrl) : nullptr;
}

BigScreenMicMenuState CGameScreenDlg::MicMenuState() const
{
    BigScreenMicMenuState s = CBigScreenDlg::MicMenuState();
    s.gameScreen = true;
    return s;
}

CWndHostAVBar* CGameScreenDlg::GetHostAVBar(int seat) const { return seat == 1 ? GetGameHostBar() : nullptr; }

LONG CGameScreenDlg::GetMicUserId(int seat) const
{
    // Seat 1 is answered by the bar for the current view, the popup while the panels are hidden
    // and the docked bar otherwise, with 0 when that bar has no window. Other seats come from the
    // mic events.
    if (seat == 1) {
        if (const CWndHostAVBar* bar = m_panelsHidden ? static_cast<CWndHostAVBar*>(GetPopupVideo())
                                                      : static_cast<CWndHostAVBar*>(GetGameHostBar()))
            return static_cast<LONG>(bar->GetUserId());
        return 0;
    }
    return m_micEvents.GetMicUserId(seat);
}

// ---- the game and the tabs

void CGameScreenDlg::SetCurrentGame(LONG gameId, const CString& name)
{
    // The game is stored before the tab control is looked up, so it is remembered even without one
    // and SwitchGameTab(1) can add its tab later. For game 0 the passed name is ignored.
    m_gameId = gameId;
    m_gameName = gameId == 0 ? CString(u"所有游戏") : name;
    if (CWndTabCtrl* tabs = GetTabCtrl())
        tabs->AddGameTab(gameId, m_gameName);
}

// 1 goes to the game tab added last, 0 to the room's tab; other values do nothing.
void CGameScreenDlg::SwitchGameTab(int which)
{
    CWndTabCtrl* tabs = GetTabCtrl();
    if (!tabs)
        return;
    if (which == 1) {
        const int key = tabs->Tabs().LastAddedKey();
        if (key > 0 && tabs->Tabs().Find(key)) {
            tabs->SelectTabItem(key);
            tabs->SelectTab(key);
        } else {
            // The last game tab is gone or there never was one, so the current game gets its tab
            // again.
            SetCurrentGame(m_gameId, m_gameName);
        }
    } else if (which == 0) {
        const int key = tabs->Tabs().RoomKey();
        if (tabs->Tabs().Find(key)) {
            tabs->SelectTabItem(key);
            tabs->SelectTab(key);
        }
    }
}

LRESULT CGameScreenDlg::OnGameTabCommand(WPARAM, LPARAM key)
{
    if (CWndTabCtrl* tabs = GetTabCtrl())
        tabs->SelectTab(static_cast<int>(key));
    return 0;
}

void CGameScreenDlg::SetFullScreen(bool on)
{
    // Maximising depends on what Set reports, but the layout is redone in either case, since
    // CurrentLayout reads the full-screen state.
    if (m_fullScreen.Set(on ? 1 : 0) && GetSafeHwnd())
        ShowWindow(SW_MAXIMIZE);
    RecalcLayout(1, 0);
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CGameScreenDlg::ShowRoomPanels(bool show)
{
    const int cmd = show ? SW_SHOW : SW_HIDE;
    // The tab control is not in this list: it must stay usable while a game page covers the room,
    // or there would be no tab to come back with.
    for (CWnd* panel : {static_cast<CWnd*>(m_pUserBar), static_cast<CWnd*>(m_hostBar.get()), m_upperChat.Wnd(),
                        static_cast<CWnd*>(m_pGiftBar), static_cast<CWnd*>(m_pHornBar), static_cast<CWnd*>(m_pMsgBar),
                        static_cast<CWnd*>(&m_managerBar), static_cast<CWnd*>(m_pChatInput.get()), m_lowerChat.Wnd(),
                        static_cast<CWnd*>(&m_fansBar), static_cast<CWnd*>(&m_splitter)})
        if (::HasWindow(panel))
            panel->ShowWindow(cmd);
    Lines().ShowChatFloatWnd(cmd);
    // GetMicUserId and the move timer read this flag to tell which place the host's video belongs
    // to.
    m_panelsHidden = !show;
}

void CGameScreenDlg::ShowPopupVideo(bool show)
{
    if (CWndPopGameAvBar* popup = GetPopupVideo()) {
        popup->ShowWindow(show ? SW_SHOW : SW_HIDE);
        // The flag is set on showing alone; hiding leaves it as it was.
        if (show)
            popup->SetShownFlag(1);
    }
}

void CGameScreenDlg::PlaceGamePage(CWnd* page)
{
    if (!::HasWindow(page))
        return;
    CRect client, content;
    GetClientRect(&client);
    GetInnerArea(&content);
    // The page keeps the content area's sides and bottom, but its top goes to the end of the strip
    // above it. With a strip bottom of 80 and a content bottom of 700 the page is 620 high.
    content.top = client.top + GameScreenTopsFor(m_fullScreen.IsOn()).stripBottom;
    page->MoveWindow(content.left, content.top, content.Width(), content.Height());
}

LRESULT CGameScreenDlg::OnGameScreenStart(WPARAM, LPARAM)
{
    // The video moves on the timer's tick, 100 ms later, and not inside this message.
    StartRoomTimer(kMoveVideoTimer, kVideoDelayMs);
    return 0;
}

// A click on a game page brings back the popup the mouse hid.
LRESULT CGameScreenDlg::OnWebPageClick(WPARAM, LPARAM)
{
    CWndPopGameAvBar* popup = GetPopupVideo();
    if (!popup || popup->IsWindowVisible())
        return 0;
    // A hidden window still has its rectangle. The popup returns only for a click outside that
    // area, so it does not appear right under the cursor.
    CRect r;
    popup->GetWindowRect(&r);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (!r.PtInRect(cursor)) {
        popup->ShowWindow(SW_SHOW);
        popup->SetShownFlag(1);
    }
    return 0;
}

// Whoever the place left shows moves to the other one; the engine takes the
// configuration of the place he moves to.
void CGameScreenDlg::MoveHostVideo(bool toHostBar)
{
    // The user is read from the old place before that place is cleared, then the engine's
    // configuration changes, and only then does the new place take him. Keep this order, or the id
    // and name are lost or the new place starts under the old configuration. With nobody in the
    // old place the configuration still changes.
    CWndHostAVBar* from = toHostBar ? static_cast<CWndHostAVBar*>(GetPopupVideo())
                                    : static_cast<CWndHostAVBar*>(GetGameHostBar());
    CWndHostAVBar* to = toHostBar ? static_cast<CWndHostAVBar*>(GetGameHostBar())
                                  : static_cast<CWndHostAVBar*>(GetPopupVideo());
    LONG id = 0;
    CString name;
    if (from && from->GetUserId() != 0) {
        id = static_cast<LONG>(from->GetUserId());
        name = from->GetUserName();
        from->SetPendingUser(static_cast<DWORD>(id), name, 0);
    }
    if (toHostBar) {
        if (m_av.Engine())
            m_av.Engine()->LoadConfig(GetAppPath() + CBigScreenDlg::kAVConfigFile);
    } else {
        ApplyViewModeConfig(m_view.Mode());
    }
    if (to && id != 0 && !name.IsEmpty()) {
        const bool viewer = IsViewerId(id);
        // Mode 1 is for the viewer's own video and 2 for somebody else's: when another user, 500,
        // is host, the new place gets 500, his name and 2. Only the viewer's own video also has
        // its audio switched on here.
        to->SetPendingUser(static_cast<DWORD>(id), name, viewer ? 1 : 2);
        if (viewer)
            to->SetAudioEnabled(TRUE);
    }
}

void CGameScreenDlg::OnTimer(UINT_PTR id)
{
    if (id == kMoveVideoTimer) {
        // A window timer repeats until it is stopped, and this move must happen once.
        StopRoomTimer(kMoveVideoTimer);
        // Visible panels mean the room tab, so the video goes to the host bar; hidden ones send it
        // to the popup.
        MoveHostVideo(!m_panelsHidden);
    } else if (id == kRestartVideoTimer) {
        m_view.OnRestartTimer();
    }
    CPlayerDlg::OnTimer(id);
}

// ---- view modes of the popup

void CGameScreenDlg::SetViewMode(int mode) { m_view.SetViewMode(mode); }

// Takes a client point and converts it, because the popup is placed in screen coordinates. The
// size comes from the current view mode; a mode without a known size leaves the popup as it is.
void CGameScreenDlg::PlacePopupVideo(POINT point)
{
    CWndPopGameAvBar* popup = GetPopupVideo();
    bool known = false;
    const SIZE size = GameScreenPopupSize(m_view.Mode(), known);
    if (!popup || !known)
        return;
    ClientToScreen(&point);
    popup->MoveWindow(point.x, point.y, size.cx, size.cy);
}

void CGameScreenDlg::ApplyViewModeConfig(int mode)
{
    if (!m_popup || !m_av.Engine())
        return;
    // A mode without a configuration file gives null, and the engine then keeps what it has
    // loaded.
    if (const char16_t* config = GameScreenViewModeConfig(mode))
        m_av.Engine()->LoadConfig(GetAppPath() + config);
}

LONG CGameScreenDlg::UserId() const
{
    // Without a popup window the view model sees user 0 and an empty name.
    const CWndPopGameAvBar* popup = GetPopupVideo();
    return popup ? static_cast<LONG>(popup->GetUserId()) : 0;
}

CString CGameScreenDlg::UserName() const
{
    const CWndPopGameAvBar* popup = GetPopupVideo();
    return popup ? popup->GetUserName() : CString();
}

void CGameScreenDlg::SetPendingUser(LONG userId, const CString& name, int mode)
{
    if (CWndPopGameAvBar* popup = GetPopupVideo())
        popup->SetPendingUser(static_cast<DWORD>(userId), name, mode);
}

void CGameScreenDlg::SetAudioEnabled(bool on)
{
    if (CWndPopGameAvBar* popup = GetPopupVideo())
        popup->SetAudioEnabled(on ? TRUE : FALSE);
}

// Applies the current mode's size while the popup's top left corner stays where it is. The corner
// goes from screen to client coordinates because PlacePopupVideo converts it back. The mode
// argument is not needed, as the size is read from m_view.
void CGameScreenDlg::PlaceAtOwnTopLeft(int)
{
    CWndPopGameAvBar* popup = GetPopupVideo();
    if (!popup)
        return;
    CRect r;
    popup->GetWindowRect(&r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(&topLeft);
    PlacePopupVideo(topLeft);
}

bool CGameScreenDlg::IsViewer(LONG userId) const { return IsViewerId(userId); }
void CGameScreenDlg::StartRestartTimer() { StartRoomTimer(kRestartVideoTimer, kVideoDelayMs); }
void CGameScreenDlg::KillRestartTimer() { StopRoomTimer(kRestartVideoTimer); }

// ---- layout and painting

GameScreenLayout CGameScreenDlg::CurrentLayout()
{
    CRect client, content;
    GetClientRect(&client);
    GetInnerArea(&content);
    return LayoutGameScreen(client, content, m_fullScreen.IsOn(), GetMicQueueCollapsed() != 0, m_panes);
}

void CGameScreenDlg::PlaceChildren()
{
    const GameScreenLayout l = CurrentLayout();
    // Without a usable layout the children keep their places.
    if (!l.laidOut)
        return;
    PlaceSideBars(l.header, l.left, l.right);
    PlaceChild(&m_tabCtrl, l.tabCtrl);
    if (m_tabCtrl.GetSafeHwnd())
        m_tabCtrl.MoveTabPages(l.tabPages);
    PlacePopupVideo(l.popup);
    PlaceChild(m_hostBar.get(), l.centre.hostVideo);
    PlaceChild(m_upperChat.Wnd(), l.centre.panes.upper);
    PlaceChild(&m_splitter, l.centre.panes.splitter);
    PlaceChild(m_lowerChat.Wnd(), l.centre.panes.lower);
    PlaceChild(m_pChatInput.get(), l.centre.inputBar);
    NoteWindowRect();
    Invalidate(FALSE);
}

void CGameScreenDlg::SetMicQueueCollapsed(int folded)
{
    // The base takes the new state first. Then only the left column is placed again, from the
    // folded argument itself, so the chat, the host's video and the popup do not move.
    CPlayerDlg::SetMicQueueCollapsed(folded);
    CRect client, content;
    GetClientRect(&client);
    GetInnerArea(&content);
    const BigScreenLeftColumn l = RelayoutGameScreenLeftColumn(client, content, m_fullScreen.IsOn(), folded != 0);
    PlaceChild(m_pUserBar, l.userBar);
    PlaceChild(&m_micListBar, l.micList);
    PlaceChild(&m_managerBar, l.managerBar);
}

LRESULT CGameScreenDlg::OnSplitterMoved(WPARAM id, LPARAM data)
{
    // The second parameter carries a pointer to the splitter's notice, so a zero is refused before
    // the cast below.
    if (id != IDC_ROOM_CHAT_SPLITTER || !data)
        return 0;
    m_panes.lowerHeight = DragLowerPane(m_panes.lowerHeight, reinterpret_cast<const SplitterNotify*>(data)->distance,
                                        m_panes.chatAreaHeight);
    const GameScreenLayout l = CurrentLayout();
    // Only the two chat panes and the splitter are placed. PlaceChildren would also put the popup
    // back at its layout position, undoing wherever it had been moved.
    if (l.laidOut) {
        PlaceChild(m_upperChat.Wnd(), l.centre.panes.upper);
        PlaceChild(&m_splitter, l.centre.panes.splitter);
        PlaceChild(m_lowerChat.Wnd(), l.centre.panes.lower);
    }
    return 0;
}

void CGameScreenDlg::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    PaintPlainRoomFrame(dc, {left, top, right, bottom}, g_SkinManager.TintColor(0xFFD9AD), 0x85631F);
    // Painted after the frame, since it fills the inner area and draws the banner on top.
    OnPaintBackground(dc);
}

// The banner behind the host bar: centred when narrower than its frame,
// its middle part when wider.
void CGameScreenDlg::OnPaintBackground(CDC* dc)
{
    CRect content;
    GetInnerArea(&content);
    dc->FillSolidRect(&content, g_SkinManager.TintColor(0xFFD9AD));
    const GameScreenLayout l = CurrentLayout();
    if (!l.laidOut)
        return;
    const CRect frame(l.bannerFrame);
    dc->FillSolidRect(&frame, 0xFFF7EF);
    const COLORREF border = g_SkinManager.LineColor;
    if (HBITMAP banner = m_bannerHover ? m_hBannerHover : m_hBanner) {
        BITMAP bm{};
        ::GetObjectW(banner, sizeof bm, &bm);
        // One pixel at each side is left for the border. In a frame 502 wide the inner width is
        // 500: a 300-pixel banner starts 100 pixels in and is drawn whole, while one of 700 is
        // drawn 500 wide from its column 100.
        const int inner = frame.Width() - 2;
        const int width = std::min<int>(bm.bmWidth, inner);
        const int x = frame.left + 1 + (inner - width) / 2;
        const int from = bm.bmWidth > inner ? (bm.bmWidth - inner) / 2 : 0;
        CDC source;
        source.CreateCompatibleDC(dc);
        // The previous object is selected back after the copy, because a bitmap still selected
        // into a device context cannot be deleted, and LoadBanners deletes this one on a skin
        // change.
        HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), banner);
        dc->BitBlt(x, frame.top + 1, width, std::min<int>(bm.bmHeight, frame.Height() - 1), &source, from, 0, SRCCOPY);
        ::SelectObject(source.GetSafeHdc(), old);
    }
    // Drawn last, because a tall banner reaches into the frame's bottom row and would cover the
    // border there.
    dc->Draw3dRect(&frame, border, border);
}

void CGameScreenDlg::SetBannerHover(bool hover)
{
    // Mouse moves arrive constantly, so an unchanged state must not cause a repaint.
    if ((m_bannerHover != 0) == hover)
        return;
    m_bannerHover = hover ? 1 : 0;
    if (GetSafeHwnd()) {
        const CRect r(CurrentLayout().bannerHit);
        InvalidateRect(&r, FALSE);
    }
}

void CGameScreenDlg::OnBannerMouseMove(UINT flags, CPoint point)
{
    const CRect hit(CurrentLayout().bannerHit);
    const bool inside = hit.PtInRect(point) != 0;
    SetBannerHover(inside);
    ::SetCursor(::LoadCursorW(nullptr, inside ? IDC_HAND : IDC_ARROW));
    // Windows reports the mouse leaving only after a request, and each request serves once. If the
    // request fails, the flag stays 0 and the next move tries again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        m_bTracking = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    CPlayerDlg::OnMouseMove(flags, point);
}

LRESULT CGameScreenDlg::OnBannerMouseLeave(WPARAM, LPARAM)
{
    if (m_bannerHover) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        SetBannerHover(false);
    }
    // The request ended with this message, so the next mouse move has to make a new one.
    m_bTracking = 0;
    return 0;
}

void CGameScreenDlg::OnBannerClick(UINT flags, CPoint point)
{
    const CRect hit(CurrentLayout().bannerHit);
    // A click on the banner opens the game tab, and the base handles the click wherever it fell.
    if (hit.PtInRect(point))
        SwitchGameTab(1);
    CPlayerDlg::OnLButtonUp(flags, point);
}

void CGameScreenDlg::OnMove(int x, int y)
{
    CPlayerDlg::OnMove(x, y);
    const std::optional<POINT> moved = MoveChatBarsWithWindow();
    // No known offset, or an offset of zero, leaves nothing to carry along.
    if (!moved || (moved->x == 0 && moved->y == 0))
        return;
    // These popups are placed in screen coordinates and do not follow the room by themselves, so
    // each is shifted by the same offset. When the room moves by 20 and -10, a popup at 300, 400
    // goes to 320, 390. Size, stacking order and activation stay untouched.
    for (CWnd* popup : {static_cast<CWnd*>(m_fansPopups[0].get()), static_cast<CWnd*>(m_fansPopups[1].get()),
                        static_cast<CWnd*>(m_popup.get())})
        if (::HasWindow(popup)) {
            CRect r;
            popup->GetWindowRect(&r);
            popup->SetWindowPos(nullptr, r.left + moved->x, r.top + moved->y, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
}

void CGameScreenDlg::OnSkinChanged()
{
    // The base changes first, then each bar that has a window.
    CPlayerDlg::OnSkinChanged();
    if (::HasWindow(m_pMsgBar))
        m_pMsgBar->Redraw();
    ReloadSkins(GetRoomHeader());
    ReskinChatBars();
    ReloadSkins(ManagerBar(), FansBar(), &m_tabCtrl);
    if (::HasWindow(m_pGiftBar))
        m_pGiftBar->LoadSkin(1);
    if (CWndPopGameAvBar* popup = GetPopupVideo())
        popup->ApplyThemeColor();
    ReskinHornBar(m_pHornBar);
    if (CWndGameAvBar* bar = GetGameHostBar()) {
        // The tint depends on the skin, so it is worked out again from the base colour.
        bar->SetThemeColor(g_SkinManager.TintColor(kHostBarTheme));
        bar->ReloadSkin();
    }
    // Banners are reloaded only if at least one had been loaded before.
    if (m_hBanner || m_hBannerHover)
        LoadBanners();
    for (auto& popup : m_fansPopups)
        if (::HasWindow(popup.get()))
            popup->ApplyThemeColor();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CGameScreenDlg::OnRoomTitleChanged()
{
    // The new caption bar also shows the room's information: its name over its id.
    if (const auto parts = ShowRoomTitle(GetRoomTitle(), m_pMsgBar, GetRoomHeader()))
        GetRoomHeader()->SetRoomInfo(parts->name, static_cast<int>(parts->roomId));
}

void CGameScreenDlg::AfterRoomEntered()
{
    CBigScreenDlg::AfterRoomEntered();
    if (CInputChatEdit* input = ChatInput())
        input->ReapplyTextFormat();
    if (CWndNewSScreenManangerBar* bar = ManagerBar())
        bar->ResetMicButton();
}

// ---- the engine

// This layout's configuration with the room's settings, left unapplied. The
// popup gives the engine back first: it still shows the host's video on a
// game page, and its destruction would stop that video on a released object.
CGameScreenDlg::CGameScreenDlg()
{
    // The callback captures this window and tests the pointers themselves, not GetPopupVideo or
    // GetGameHostBar: a bar whose window is already gone must let go of the engine too.
    m_av.SetLayout({.configFile = u"Sorvane\\AVModule-6.xml", .applyOnConnect = false, .releaseBars = [this] {
                        if (m_popup)
                            m_popup->SetAVEngine(nullptr);
                        if (m_hostBar)
                            m_hostBar->SetAVEngine(nullptr);
                    }});
}

void CGameScreenDlg::OnDestroy()
{
    // This has to come before the base's handling, for the reason given at the constructor.
    if (m_popup)
        m_popup->SetAVEngine(nullptr);
    CPlayerDlg::OnDestroy();
}

// ---- chat routing

// The room's speaking rules go to the chat input bar, which speaks here.
LRESULT CGameScreenDlg::OnRoomChatSettings(WPARAM, LPARAM)
{
    // Starts from zeros, so whatever the connection does not fill in reaches the input bar as 0.
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    if (CInputChatEdit* input = ChatInput())
        input->ApplyRoomChatSettings(settings.options, static_cast<int>(settings.interval));
    return 0;
}

// ---- room events

void CGameScreenDlg::OnHostMicEvent(const MicRequestRecord& record, int flag)
{
    // Open prompts about this user are closed before the mic events act on the record.
    if (record.operation == 1)
        CloseMicPrompts(record.targetId);
    m_micEvents.OnHostMicEvent(record, flag);
}

void CGameScreenDlg::OnFansMicLeft(WPARAM seat, LPARAM target)
{
    // The second parameter is a pointer to the user's record, or zero when there is nobody to
    // watch.
    if (target)
        m_micEvents.WatchFansMic(static_cast<int>(seat), *reinterpret_cast<const RoomUserRecord*>(target));
}

void CGameScreenDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    // The user has to be in the list before anything else happens; if he is not listed, the
    // greeting, the enter line and the seat handling are all skipped.
    if (!ListEnteredUser(m_pUserBar, record, m_users.GetViewerExtraFlags()))
        return;
    const bool self = IsViewerId(record.userId);
    // A user the table knew already (a re-entry's list) is not announced again.
    GreetEnteredUser(*this, record, mark, isNew != 0);
    if (isNew)
        m_upperChat.ShowEnterLine(EnterLineCode(mark), record);
    // The manager bar keeps its own flag here.
    if (CUserRights::GetHostLevel(record.roleWord, nullptr) != 0)
        OpenPrivateMics(true, nullptr);
    // The viewer's own entry starts his session: the mic events learn of it, the popup returns to
    // view mode 0 and the input line gets its text format again.
    if (self) {
        m_micEvents.OnViewerEntered();
        SetViewMode(0);
        if (CInputChatEdit* input = ChatInput())
            input->ReapplyTextFormat();
        EnableForceOffButtons(GetGameHostBar());
    }
    // Old seats of this user are dropped before the call at the end notes the seat he is listed on
    // now.
    if (mark != 0) {
        m_micEvents.DropStaleSeats(record);
        NoteListedStaff(record, self);
    }
    // Seats listed before the viewer's own entry always wait for it.
    m_micEvents.OnUserListedOnMic(record, false);
}

void CGameScreenDlg::OnUserLeft(WPARAM, LONG userId)
{
    // The role is looked up at the start, before the calls below forget the user; afterwards the
    // record might no longer be found.
    RoomUserRecord leaving{};
    if (m_connection.GetUser(userId, &leaving) && CUserRights::GetHostLevel(leaving.roleWord, nullptr) != 0)
        OpenPrivateMics(false, nullptr);
    m_managersPresent.NoteLeft(userId);
    m_micEvents.OnUserLeft(userId);
    // If the popup is showing the user who left, a mic record is made up for him, so his departure
    // takes the same path through the mic events as a real record.
    if (CWndPopGameAvBar* popup = GetPopupVideo(); popup && popup->GetUserId() == static_cast<DWORD>(userId)) {
        const MicRequestRecord leave{userId, 3, 1, userId};
        m_micEvents.OnHostMicEvent(leave, 1);
    }
    ForgetLeftUser(*this, userId);
    if (::HasWindow(m_pUserBar) && m_upperChat.Wnd())
        m_pUserBar->RemoveUser(userId, true);
    m_lowerChat.UnblockAutoReply(userId);
    ForgetLeavingUser(userId, false);
}

void CGameScreenDlg::ClearChatLines()
{
    m_upperChat.ClearChat();
    m_lowerChat.ClearChat();
}

// Both places are cleared, since either may hold the host depending on the tab. As in
// MoveHostVideo, mode 0 releases the user, here with his own id and an empty name.
void CGameScreenDlg::ClearHostVideos()
{
    if (CWndGameAvBar* bar = GetGameHostBar())
        bar->SetPendingUser(bar->GetUserId(), CString(), 0);
    if (CWndPopGameAvBar* popup = GetPopupVideo())
        popup->SetPendingUser(popup->GetUserId(), CString(), 0);
}
