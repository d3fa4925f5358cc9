// The main window's side of the logins: the client-login result, the
// account-login result and the hall's showing after a login.
#include "main_frame_dlg.h"

#include "dialog_about.h"
#include "dialog_close.h"
#include "dialog_login.h"
#include "dialog_show_update.h"
#include "global_data.h"
#include "hall_messages.h"
#include "language_table.h"
#include "player_dlg.h"
#include "recv_msg_store.h"
#include "skin_manager.h"
#include "threadqueue.h"
#include "tray_functions.h"

// Takes a login from the request to the shown hall. The login calls record the asking window
// before m_connector gets the request, so OnAccountLogin can offer the result to the requesters
// and show the window itself only when nobody took it. OnLoginState handles the client's own login
// and may start one for the saved account. A closed login dialog leads to ShowAfterLogin, which
// posts the later steps. The hall's notices and the system commands are handled here too.
int CMainFrameDlg::LoginByName(const CString& name, const CString& password, CWnd* requester)
{
    m_loginRequesters.SetRequester(requester);
    return m_connector.LoginByName(name, password);
}

int CMainFrameDlg::LoginById(LONG id, const CString& password, CWnd* requester)
{
    m_loginRequesters.SetRequester(requester);
    return m_connector.LoginById(id, password);
}

LRESULT CMainFrameDlg::OnLoginState(WPARAM wParam, LPARAM)
{
    const int result = static_cast<int>(wParam);
    // Stopped for every result; only the last branch below starts it again, so no retry stays
    // pending after a login that succeeded.
    StopTimer(kTimerLoginRetry);
    m_connector.OnLoginResult(result);
    if (result == 0 || result == 1) {
        m_trayIcon.SetTipText(g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_SUCCEED"));
    } else if (result == 2) {
        // The visible updater replaces the client.
        m_updaters.ShowUpdateContents = 1;
        OnMainQuit();
    } else if (result == 3 || result == 4) {
        m_trayIcon.SetTipText(g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_SUCCEED"));
        ShowTrayBalloon(g_LanguageTable.GetString(u"STRINGS", u"IDS_UPDATE_VERSION"), 3, ID_MAIN_UPDATE);
    } else {
        m_trayIcon.SetTipText(g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_TRYING"));
        StartTimer(kTimerLoginRetry, kLoginRetryMs);
    }
    // The steps below need both the connector's fetched flag and the hall client, whatever the
    // result was.
    if (!m_connector.m_nFetched || !m_pCarrow)
        return 0;
    m_pCarrow->EnableChannelKeepAlive(1);
    m_pCarrow->SetNoticePeriod(0, 200);
    m_pCarrow->EnableBulletins(g_GlobalData.HaveAdvs ? 3 : 1);
    StartWebCommandTimer(false);
    const LoginAccount& saved = g_GlobalData.LastAccount;
    if (g_GlobalData.UserInfo && saved.AutoLogin && !saved.name.IsEmpty()) {
        DestroyLoginDialog();
        LoginByName(saved.name, saved.password, nullptr);
    }
    return 0;
}

void CMainFrameDlg::OpenStreamsOnce()
{
    if (!m_pCarrow)
        return;
    if (!m_bStreamsOpened) {
        // Set only once m_pCarrow exists, so a call made too early does not use up the single
        // opening. The account stream below is opened on every call, because it depends on the
        // current user.
        m_bStreamsOpened = 1;
        m_pCarrow->OpenPackageStream(0);
        m_pCarrow->QueryActivities();
    }
    m_pCarrow->OpenAccountStream(g_GlobalData.CurrentUser.userId, g_GlobalData.CurrentUser.signText);
}

void CMainFrameDlg::AddTrayIcon()
{
    if (m_bTrayIconAdded)
        return;
    // The flag keeps AddIcon's result, so a failed add is tried again on the next call.
    m_bTrayIconAdded = m_trayIcon.AddIcon(this, WM_TRAY_NOTIFY, g_SkinManager.m_hFrameIcon, ID_TRAY_ICON);
}

LRESULT CMainFrameDlg::OnAccountLogin(WPARAM wParam, LPARAM)
{
    const int result = static_cast<int>(wParam);
    // The flag swallows one result and is cleared here; the next result is handled as usual.
    if (g_GlobalData.SkipNextLoginFinished) {
        g_GlobalData.SkipNextLoginFinished = 0;
        return 0;
    }
    if (result == 0) {
        // With the frame name "Hall" and the nickname "Ann" the caption becomes "Hall(Ann)".
        const CString caption = g_GlobalData.FrameName + u"(" + CString(g_GlobalData.CurrentUser.nickName) + u")";
        SetWindowText(caption);
        SetTitleText(caption);
        InvalidateCaptionBand();
        OnHallAccountLogin();
        if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
            GetRoomWindow()->UncheckChatInput();
    }
    // The caption and the hall are already updated by now, whoever hears the result. The code
    // after the switch runs only when nobody took it.
    switch (m_loginRequesters.Tell(result)) {
    case LoginHeardBy::Requester: OpenStreamsOnce(); return 0;
    case LoginHeardBy::WaitingBox: return 0;
    case LoginHeardBy::Nobody: break;
    }
    if (result == 0) {
        SetForegroundWindow();
        if (m_pCarrow)
            m_pCarrow->SetClientPair(g_GlobalData.CurrentUser.userId, static_cast<LONG>(g_GlobalData.CurrentUser.roleWord));
        OpenStreamsOnce();
    }
    // A failed login still shows the frame and gets the tray icon.
    if (result == 0)
        ReconnectRoomOrShowHall();
    else
        ShowFrame();
    AddTrayIcon();
    // wParam 1 keeps OnRoomAfterLogin to a link or a named room, so a plain login enters no room
    // by itself.
    if (result == 0 && (g_GlobalData.RoomToEnter != 0 || m_rooms.HasLinkAfterLogin()))
        PostMessage(WM_ROOM_AFTER_LOGIN, 1, 0);
    return 0;
}

// The open room takes the new account by entering again; else the hall shows.
void CMainFrameDlg::ReconnectRoomOrShowHall()
{
    // An entry still waiting for its answer is left to finish: breaking it
    // off to enter again would lose it.
    if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd() && GetRoomWindow()->Visit().HasServerAddress() && !m_rooms.IsWaiting())
        GetRoomWindow()->Visit().Reconnect();
    else
        ShowFrame();
}

// Kind 1 brings the window forward and sets the client pair before the room or hall shows; kind 2
// only shows the frame. Other kinds leave the window as it was.
void CMainFrameDlg::ShowAfterLogin(int kind)
{
    EnsureHallPanes();
    if (kind == 1) {
        SetForegroundWindow();
        if (m_pCarrow)
            m_pCarrow->SetClientPair(g_GlobalData.CurrentUser.userId, static_cast<LONG>(g_GlobalData.CurrentUser.roleWord));
        ReconnectRoomOrShowHall();
    } else if (kind == 2) {
        ShowFrame();
    }
    // A window still hidden here gets a posted close, and the requesters, tray icon and room entry
    // below are skipped. OnSysCommand then quits without asking if the login dialog still exists.
    if (!IsWindowVisible()) {
        PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    m_loginRequesters.Forget();
    // The login dialog is closed from the queue, after its own handler.
    PostMessage(WM_AFTER_LOGIN_SHOWN, 0, 0);
    AddTrayIcon();
    if (m_updaters.ShowUpdateContents) {
        // The notes of the update just installed, once.
        CDialogShowUpdate notes(this);
        notes.DoModal();
        m_updaters.ShowUpdateContents = 0;
        ClearUpdateContents();
    }
    // Posted after the modal notes have closed. wParam 0 lets OnRoomAfterLogin go on to
    // EnterAfterLogin even when RoomToEnter is 0.
    PostMessage(WM_ROOM_AFTER_LOGIN, 0, 0);
}

LRESULT CMainFrameDlg::OnLoginDialogClosed(WPARAM, LPARAM)
{
    ShowAfterLogin(1);
    return 0;
}

LRESULT CMainFrameDlg::OnAfterLoginShown(WPARAM, LPARAM)
{
    DestroyLoginDialog();
    return 0;
}

LRESULT CMainFrameDlg::OnHallNotice(WPARAM sequence, LPARAM popUp)
{
    CString text;
    // The message carries only the key of the stored text; an unknown key or a nonzero popUp
    // leaves the bulletin unchanged.
    if (!g_RecvMsgStore.Find(static_cast<int>(sequence), text) || popUp != 0)
        return 0;
    AdvNoticeRecord item{};
    FillNoticeItem(text, &item);
    m_bulletin.SetItems(&item, 1);
    return 0;
}

LRESULT CMainFrameDlg::OnHallBulletin(WPARAM kind, LPARAM)
{
    if (kind == 2)
        RefreshAdPane();
    else if (kind == 3)
        RefreshBanner();
    return 0;
}

void CMainFrameDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of the id itself, so they are masked off: 0xF062 still
    // compares equal to SC_CLOSE, 0xF060.
    if ((id & 0xFFF0) == SC_CLOSE) {
        // With a room shown, close ends only the room. OnHideRoomWindow clears m_bRoomShown, so
        // the next close reaches the hall's own handling below.
        if (m_bRoomShown && GetRoomWindow()) {
            HideRoomButton();
            m_rooms.CloseRoomWindow();
            OnHideRoomWindow();
            return;
        }
        if (m_pLoginDlg) {
            OnMainQuit();
            return;
        }
        CDialogClose close(this);
        close.SetTitleText(u"系统提示");
        if (close.DoModal() == IDOK)
            OnMainQuit();
        else if (close.IsSwitchUser() && m_userInfo.GetSafeHwnd())
            m_userInfo.PostMessage(WM_COMMAND, IDC_USER_LOGIN, 0);
        return;
    }
    // Returning before the base call keeps the default handling from starting the screen saver.
    if ((id & 0xFFF0) == SC_SCREENSAVE)
        return;
    CDialogBase::OnSysCommand(id, lParam);
    // Runs after the base class has restored the window. The card games are raised last and so end
    // up above the chat popup.
    if ((id & 0xFFF0) == SC_RESTORE && m_bRoomShown) {
        if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
            GetRoomWindow()->Lines().BringChatPopupToTop();
        m_cardGames.BringToTop();
    }
}

void CMainFrameDlg::OnAbout()
{
    CDialogAbout about(this);
    about.DoModal();
}
