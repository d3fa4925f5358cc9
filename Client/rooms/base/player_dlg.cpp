// The room window's life: creation, docking, the full/mini toggle, the
// timers and the order of teardown.
#include "player_dlg.h"

#include "room_host.h"

#include "chat_view.h"
#include "chat_rich_edit.h"
#include "client_app.h"
#include "room_menus.h"
#include "room_frame_geometry.h"
#include "room_messages.h"
#include "room_timers.h"
#include "room_window_messages.h"
#include "splitter_bar.h"
#include "stage_bar.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

// Runs the room window from creation to teardown: it routes messages to the member objects that
// own them, sizes and docks the window, switches between full and mini mode, and keeps a table of
// running timers. OnCreate opens the link before OnInitDialog hands it to the connection, and
// OnDestroy undoes this while the window handle still exists. Size, mode and docking changes lead
// to RecalcLayout, which re-cuts the window's outline and retiles the private mic popups. These
// paths share m_frame, whose embedded flag decides whether the window may size, place and shape
// itself.
IMPLEMENT_DYNAMIC(CPlayerDlg, CDialogPopup)

const DialogResource CPlayerDlg::kTemplate({IDD_PLAYER, CPlayerDlg::kMinTrackWidth, CPlayerDlg::kMinTrackHeight,
                                            WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, u"房间", {}});

// The messages about the room's people and state go to its notice handlers.
BEGIN_MESSAGE_MAP(CPlayerDlg, CDialogPopup)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_USER + 1, OnUser1)
    ON_MESSAGE(WM_ROOM_REENTER, m_visit.OnReEnter)
    ON_MESSAGE(WM_ROOM_CONNECT_STATE, m_visit.OnEnterResultMsg)
    ON_MESSAGE(WM_ROOM_RECORD_STORED, OnRoomSettingsStored)
    ON_MESSAGE(WM_ROOM_USER_UPDATED, m_users.OnUserUpdated)
    ON_MESSAGE(WM_ROOM_USER_LIST_CHANGED, m_users.OnUserListChangedMsg)
    ON_MESSAGE(WM_ROOM_KICK_WARNING, m_notices.OnKickWarning)
    ON_MESSAGE(WM_ROOM_RESULT_781, OnIgnored)
    ON_MESSAGE(WM_ROOM_RESULT_782, OnIgnored)
    ON_MESSAGE(WM_USER + 784, OnIgnored)
    ON_MESSAGE(WM_USER + 797, OnIgnored)
    ON_MESSAGE(WM_ROOM_NOTIFY, OnRoomNotice)
    ON_MESSAGE(WM_ROOM_TEXT_NOTIFY, OnRoomTextNotice)
    ON_MESSAGE(WM_ADD_CHAT_RECORD, OnAddChatRecord)
    ON_MESSAGE(WM_ROOM_MUTED, m_notices.OnMutedMsg)
    ON_MESSAGE(WM_ROOM_TRANSFER_TO, m_visit.OnTransferTo)
    ON_MESSAGE(WM_ROOM_TRANSFER_RESULT, m_visit.OnTransferResult)
    ON_MESSAGE(WM_ROOM_PASSWORD_RESULT, m_visit.OnPasswordResult)
    ON_MESSAGE(WM_ROOM_LOGGED_ELSEWHERE, m_visit.OnLoggedElsewhere)
    ON_MESSAGE(WM_ROOM_SYNC_790, m_lookups.OnUserLookupReply)
    ON_MESSAGE(WM_ROOM_CONNECT_ERROR, m_visit.OnConnectError)
    ON_MESSAGE(WM_ROOM_CHANGE_SERVER, m_visit.OnChangeServerLater)
    ON_MESSAGE(WM_ROOM_TREASURE_POOL, m_notices.OnTreasurePoolMsg)
    ON_MESSAGE(WM_ROOM_NOTIFY_794, m_notices.OnGuestCount)
    ON_MESSAGE(WM_ROOM_USER_795, m_notices.OnUserRankMsg)
    ON_MESSAGE(WM_ROOM_TEXT_796, OnIgnored)
    ON_MESSAGE(WM_ROOM_NOTIFY_798, m_notices.OnServerTimer)
    ON_MESSAGE(WM_CLOSE_ROOM_POPUP, m_notices.OnCloseRoomPopup)
    ON_MESSAGE(WM_AV_PANEL_COMMAND, m_notices.OnAVPanelCommand)
    ON_MESSAGE(WM_MIC_STATE_CHANGED, m_notices.OnMicStateChanged)
    ON_MESSAGE(WM_STAGE_RES_DONE, m_notices.OnStageResDone)
    ON_MESSAGE(WM_STAGE_RES_FAILED, m_notices.OnStageResFailed)
    ON_MESSAGE(WM_IP_LOCATION_FOUND, m_lookups.OnIpLocationFound)
    ON_MESSAGE(WM_IP_LOCATION_FAILED, m_lookups.OnIpLocationFailed)
    ON_MESSAGE(WM_USER_CONTEXT_MENU, m_userMenu.OnUserMenu)
    ON_MESSAGE(WM_USER_MENU_CLOSED, m_userMenu.OnPrivateMicUserMenu)
END_MESSAGE_MAP()

CPlayerDlg::CPlayerDlg() : CDialogPopup(kTemplate, nullptr)
{
    m_nExtraTopInset = 2;
    m_nBottomBarHeight = 0;
    m_bBorderSizing = FALSE; // the room's edges size it, never the top
    SetResizableStyle(TRUE);
    SetMinTrackSize(kMinTrackWidth, kMinTrackHeight);
    // Nine ids are entered as stopped. TimerSlot appends an id missing from this list on first
    // use, so a new timer works without being added here.
    for (UINT_PTR id : {room_timers::kFrameHide, room_timers::kClose, room_timers::kAutoMic, room_timers::kFlashShow,
                        room_timers::kChatFlush, room_timers::kAVCheck, room_timers::kCars, room_timers::kAVFailures,
                        room_timers::kGiftShow})
        m_timers.push_back({id, 0});
    // The id is read when the bar asks for it, so it follows the current room. The captured
    // pointer stays usable because the bar is declared after the connection and is therefore
    // destroyed before it.
    m_userOptionBar.SetRoomIdSource([this] { return m_connection.GetRoomId(); });
}

CPlayerDlg::~CPlayerDlg()
{
    // Deleting a null pointer does nothing, so a layout that builds just some of these panels
    // needs no checks here.
    delete m_pChatView;
    delete m_pUserBar;
    delete m_pHornBar;
    delete m_pMsgBar;
    delete m_pGiftBar;
    if (m_frame.menuButton)
        DeleteObject(m_frame.menuButton);
}

// OnCreate and OnInitDialog run before this returns. A window meant to be docked needs SetEmbedded
// first, or OnInitDialog sizes and centres it as a floating one.
BOOL CPlayerDlg::CreateRoomWindow() { return Create(IDD_PLAYER, nullptr); }

int CPlayerDlg::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes Windows abandon the creation, so a base failure leaves before the link,
    // the relay target and the AV part are set up.
    if (CDialogBase::OnCreate(cs) == -1)
        return -1;
    // The link needs the window handle, and OnInitDialog later passes the link to the connection,
    // so it is opened here first.
    m_link.Open(GetSafeHwnd());
    GetRoomHost().SetRelayTarget(&m_links.relay, true);
    m_av.Create();
    return 0;
}

BOOL CPlayerDlg::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // The embedded flag was recorded by SetEmbedded before the window existed. A floating window
    // is grown, given its z-order and centred while still hidden, so the user doesn't see it jump.
    if (!m_frame.embedded) {
        CRect rc;
        GetWindowRect(&rc);
        CRect grown = GrowToMinimum(rc, kMinTrackWidth, kMinTrackHeight);
        SetWindowPos(m_frame.topMost ? &wndTopMost : &wndNoTopMost, grown.left, grown.top, grown.Width(), grown.Height(),
                     SWP_HIDEWINDOW);
        CenterWindow();
    }
    OnLanguageChanged();
    m_connection.Create(&m_link);
    m_lookups.Open(GetSafeHwnd(), m_links.management);
    return TRUE;
}

void CPlayerDlg::SetEmbedded(CWnd* parent, int embedded)
{
    // Without a window there is nothing to reparent: the flag is just stored for OnInitDialog, and
    // a floating window gets its full-mode limits back.
    if (!GetSafeHwnd()) {
        m_frame.embedded = embedded;
        if (!embedded) {
            SetResizableStyle(TRUE);
            SetMinTrackSize(kMinTrackWidth, kMinTrackHeight);
        }
        return;
    }
    if (embedded == m_frame.embedded && GetParent() == parent)
        return;
    // Set before the window is moved, because SetWindowPos can send WM_SIZE at once and
    // RecalcLayout then reads this flag.
    m_frame.embedded = embedded;
    if (embedded) {
        SetParent(parent);
    } else {
        if (IsIconic())
            return;
        CRect rc;
        GetWindowRect(&rc);
        // Uses the current track limits instead of the constants, since ToggleFullMode lowers them
        // to 240 by 240 for the mini window.
        CRect grown = GrowToMinimum(rc, m_nMinTrackWidth, m_nMinTrackHeight);
        SetParent(parent);
        SetWindowPos(m_frame.topMost ? &wndTopMost : &wndNoTopMost, grown.left, grown.top, grown.Width(), grown.Height(),
                     SWP_SHOWWINDOW);
        // The mini window takes its fixed 400 by 400 size in place of the grown one and hides its
        // frame. A maximized window skips this and goes on to the general layout below.
        if (!m_frame.fullMode && !IsZoomed()) {
            SetWindowPos(nullptr, grown.left, grown.top, 400, 400, SWP_NOZORDER);
            CenterWindow();
            SetFrameVisible(0);
            return;
        }
    }
    UpdateWindowRegion();
    RecalcLayout(1, 0);
    Invalidate(TRUE);
}

BOOL CPlayerDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word of wParam carries the command's source or notification code, so it is cut off
    // before comparing. The lParam tests that follow let through menu and accelerator commands; a
    // control's notification carries its window handle there and goes to the base class.
    const UINT id = LOWORD(wParam);
    if (id == ID_ROOM_FULL_MODE && lParam == 0) {
        ToggleFullMode();
        return TRUE;
    }
    if (lParam == 0 && IsRoomMenuCommandId(id)) {
        m_settingsMenu.Run(id);
        return TRUE;
    }
    if (lParam == 0 && IsUserMenuCommandId(id)) {
        m_userMenu.RunUserMenuCommand(id);
        return TRUE;
    }
    return CDialogPopup::OnCommand(wParam, lParam);
}

void CPlayerDlg::ToggleFullMode()
{
    // Flipped first, since the rest of the method, and the WM_SIZE messages its resizing causes,
    // work from the new mode.
    m_frame.fullMode = !m_frame.fullMode;
    const int show = m_frame.fullMode ? SW_SHOW : SW_HIDE;
    // Either panel may be null or not yet have a window, depending on what the layout has built.
    for (CWnd* panel : {static_cast<CWnd*>(m_pUserBar), static_cast<CWnd*>(m_pChatView)})
        if (panel && panel->GetSafeHwnd())
            panel->ShowWindow(show);
    // A docked window just swaps its panels; its size and track limits are left alone.
    if (!m_frame.embedded) {
        CRect rc;
        GetWindowRect(&rc);
        if (m_frame.fullMode) {
            SetMinTrackSize(kMinTrackWidth, kMinTrackHeight);
            // Each side is raised to its minimum separately: 400 by 400 becomes 1114 by 726, while
            // 1300 by 600 becomes 1300 by 726. A window already large enough keeps its size and
            // place.
            if (rc.Width() < kMinTrackWidth || rc.Height() < kMinTrackHeight) {
                SetWindowPos(nullptr, rc.left, rc.top, std::max<int>(rc.Width(), kMinTrackWidth),
                             std::max<int>(rc.Height(), kMinTrackHeight), SWP_NOZORDER);
                CenterWindow();
            }
        } else {
            // The limits go down before the window shrinks, because 400 by 400 lies below the
            // full-mode minimum of 1114 by 726.
            SetMinTrackSize(240, 240);
            // A maximized window keeps its size and its frame when it enters mini mode.
            if (!IsZoomed()) {
                SetWindowPos(nullptr, rc.left, rc.top, 400, 400, SWP_NOZORDER);
                CenterWindow();
                SetFrameVisible(0);
            }
        }
    }
    RecalcLayout(1, 0);
}

void CPlayerDlg::ResetPanelHeight(int flag)
{
    // The height starts at 268. A zero flag leaves it as it is; a nonzero flag sets 288, and
    // nothing here brings it back.
    if (flag)
        m_nPanelHeight = 288;
}

BOOL CPlayerDlg::RecalcLayout(int, int)
{
    CRect rc;
    GetClientRect(&rc);
    // SetWindowRgn takes over the region when it succeeds, so that branch must not delete or reuse
    // it. A docked or frameless window has no use for the region and has to delete it, or each
    // resize would leak a GDI handle.
    HRGN region = CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom, 5, 5);
    if (region && !m_frame.embedded && m_frame.frameVisible)
        SetWindowRgn(region, TRUE);
    else if (region)
        DeleteObject(region);
    // The popups are placed again even when the outline stays the same, as OnMove does after a
    // move.
    m_privateMics.RetilePopups();
    return TRUE;
}

void CPlayerDlg::OnSize(UINT type, int cx, int cy)
{
    CDialogBase::OnSize(type, cx, cy);
    // Minimizing leaves no useful client area, so the layout is skipped. An override of
    // RecalcLayout can return FALSE to prevent the full repaint.
    if (type != SIZE_MINIMIZED && RecalcLayout(1, 0))
        Invalidate(TRUE);
}

void CPlayerDlg::OnSizing(UINT side, RECT* rect)
{
    // A docked window bypasses the sizing code of CDialogBase and gets the plain dialog behaviour.
    if (m_frame.embedded)
        CDialog::OnSizing(side, rect);
    else
        CDialogBase::OnSizing(side, rect);
}

void CPlayerDlg::OnMove(int x, int y)
{
    CDialogPopup::OnMove(x, y);
    // Read afresh because x and y give the client area's origin, relative to the parent when
    // docked, while this field holds the whole window in screen coordinates.
    GetWindowRect(&m_frame.lastWindowRect);
    m_privateMics.RetilePopups();
}

// The chat splitter tells how far it was dragged.
LRESULT CPlayerDlg::OnUser1(WPARAM code, LPARAM data)
{
    // WM_USER + 1 is a general number, so the control id is checked before the data is cast to a
    // splitter notice. The notice is passed as a pointer and must stay valid until this handler
    // returns.
    if (code != IDC_ROOM_CHAT_SPLITTER || !data)
        return 0;
    const auto* notify = reinterpret_cast<const SplitterNotify*>(data);
    CRect inner, client;
    GetInnerArea(&inner);
    GetClientRect(&client);
    // The top lies 42 + 3 + 56 = 101 pixels below the client top. With the default left offset of
    // 233 and an inner area from 0 to 1114, the chat spans 233 to 869. A layout that moves the
    // popup area shifts the left edge through GetPopupAreaLeft.
    const CRect area(inner.left + GetPopupAreaLeft(), client.top + 42 + 3 + 56, inner.right - 245, inner.bottom);
    if (Lines().LayoutChatArea(area, notify->distance, 0))
        Invalidate(TRUE);
    return 0;
}

// Timers.

UINT_PTR& CPlayerDlg::TimerSlot(UINT_PTR id)
{
    // Finds the entry or appends a stopped one. Appending can move the vector's storage, so a
    // returned reference must not be kept across a call with a new id.
    for (RoomTimer& t : m_timers)
        if (t.id == id)
            return t.running;
    m_timers.push_back({id, 0});
    return m_timers.back().running;
}

bool CPlayerDlg::IsRoomTimerRunning(UINT_PTR id) const
{
    // Unlike TimerSlot this adds nothing: an unknown id simply counts as stopped.
    for (const RoomTimer& t : m_timers)
        if (t.id == id)
            return t.running != 0;
    return false;
}

void CPlayerDlg::StartRoomTimer(UINT_PTR id, UINT ms)
{
    // With a null window SetTimer would create a thread timer under another id, which OnTimer
    // would not receive. Starting a running id again replaces it and restarts its interval; a
    // failed start returns 0 and so reads as stopped.
    if (GetSafeHwnd())
        TimerSlot(id) = SetTimer(id, ms, nullptr);
}

void CPlayerDlg::StopRoomTimer(UINT_PTR id)
{
    UINT_PTR& slot = TimerSlot(id);
    if (slot && GetSafeHwnd())
        KillTimer(id);
    // Cleared even when the window is gone, because Windows removes a window's timers along with
    // it.
    slot = 0;
}

void CPlayerDlg::OnTimer(UINT_PTR id)
{
    using namespace room_timers;
    if (id == kFrameHide) {
        // A Windows timer repeats until killed, so this one-shot is stopped first. The mode is
        // tested when it fires, since the user may have returned to full mode in the meantime.
        StopRoomTimer(kFrameHide);
        if (!m_frame.fullMode)
            SetFrameVisible(0);
        return;
    }
    if (id == kClose) {
        StopRoomTimer(kClose);
        CClientApp* app = GetClientApp();
        IClientMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        // The application, its frame and the frame's window may each be missing, in which case
        // nothing is sent. Posting lets this handler return before the main window acts on the
        // message.
        if (CWnd* main = frame ? frame->FrameWindow() : nullptr)
            main->PostMessage(WM_ROOM_WINDOW_CLOSED, 0, 0);
        return;
    }
    if (id == kAutoMic) {
        // Also a one-shot, but stopped through the visit object. This and the branches below go on
        // to the base handler, unlike the two above.
        m_visit.StopAutoMicTimer();
        m_visit.AutoOnMic(0);
    } else if (id == kChatFlush) {
        m_connection.FlushQueuedChat();
    } else if (id == kCars) {
        m_shows.AgeCars();
    } else if (id == kFlashShow) {
        m_shows.ShowNextFlash();
    } else if (id == kGiftShow) {
        m_shows.AnimateGiftShow();
    } else if (id == kAVCheck) {
        m_av.CheckServerLoss();
    } else if (id == kAVFailures) {
        m_av.ResetServerFailures();
    }
    CDialogPopup::OnTimer(id);
}

// Teardown: shows and lookups first, the AV engine, the timers, then the
// room is left and the session's thread stopped before the panels go.
void CPlayerDlg::OnDestroy()
{
    GetRoomHost().SetRelayTarget(&m_links.relay, false);
    m_horns.DestroyDialog();
    m_shows.CloseCars();
    m_lookups.Close();
    m_privateMics.Reset();
    m_catalogue.ReleasePictures();
    m_shows.CloseFlashes();
    m_shows.ClearGiftShows();
    m_av.Release();
    using namespace room_timers;
    // Must run while the window handle is valid, as StopRoomTimer skips KillTimer without one.
    for (UINT_PTR id : {kFrameHide, kClose, kFlashShow, kGiftShow, kChatFlush, kAVCheck, kAVFailures})
        StopRoomTimer(id);
    m_visit.LeaveRoom();
    // From here Quillet's thread reaches no window; the connection's
    // destructor stops it.
    m_link.Close();
    m_connection.Release(0);
    // The view's window still exists here, as the base class call that ends the teardown comes
    // after it.
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ClearPendingLines();
    CDialogPopup::OnDestroy();
}
