// Web commands: a page or another program hands the main window a room link
// or a user command through WM_COPYDATA; it is stored as the pending command
// and carried out at once (or by the hall timers), on the UI thread.
#include "main_frame_dlg.h"

#include "client_app.h"
#include "dialog_login.h"
#include "dialog_waitting.h"
#include "global_data.h"
#include "hall_messages.h"
#include "player_dlg.h"
#include "room_entry_rules.h"
#include "third_login_reply.h"
#include "ticks.h"
#include "web_command_inbox.h"

#include <cstring>

namespace {
constexpr UINT kWebCommandTimerMs = 1000;
}

BOOL CMainFrameDlg::OnCopyData(CWnd*, COPYDATASTRUCT* data)
{
    CClientApp* app = GetClientApp();
    if (!app || !data)
        return FALSE;
    CopyDataStep step = StoreWebCommand(app->m_webCommand, *data, m_bHallPagesPending, GetTickCount());
    // The sender waits for the dispatch, a modal login wait included.
    if (step.dispatchCode)
        SendMessage(WM_WEB_COMMAND, step.dispatchCode, 0);
    return step.accepted;
}

void CMainFrameDlg::StartWebCommandTimer(bool atStartup)
{
    CClientApp* app = GetClientApp();
    if (m_bWebCommandTimer || !app || !IsFreshWebCommand(app->m_webCommand, GetTickCount()))
        return;
    if (atStartup && app->m_webCommand.code != kWebCommandStartup)
        return;
    m_bWebCommandTimer = true;
    SetTimer(kTimerWebCommand, kWebCommandTimerMs, nullptr);
}

void CMainFrameDlg::DispatchPendingWebCommand()
{
    CClientApp* app = GetClientApp();
    if (app && !app->m_webCommand.IsEmpty())
        SendMessage(WM_WEB_COMMAND, DispatchCodeOf(app->m_webCommand), 0);
}

LRESULT CMainFrameDlg::OnWebCommand(WPARAM code, LPARAM)
{
    CClientApp* app = GetClientApp();
    if (!app || app->m_webCommand.IsEmpty())
        return 1;
    // Taken before it runs: a command may open a modal loop that lets the next one in.
    CString text = app->m_webCommand.text;
    app->m_webCommand.Clear();
    if (code == kWebCommandRoomLink)
        m_rooms.RunLink(text);
    else if (code == kWebCommandUser)
        RunUserCommand(text);
    return 1;
}

bool CMainFrameDlg::OnThirdLoginReply(const CString& json)
{
    HallUserRecord user = g_GlobalData.CurrentUser;
    bool filled = ReadThirdLoginReply(json, user);
    // A reply that lacks a member still leaves what it read, as the record shows.
    if (std::memcmp(&user, &g_GlobalData.CurrentUser, sizeof user) != 0)
        g_GlobalData.SetCurrentUser(user);
    return filled;
}

void CMainFrameDlg::RefreshRoomBalance()
{
    if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
        GetRoomWindow()->Gifts().RefreshBalance();
}

void CMainFrameDlg::RunUserCommand(const CString& text)
{
    UserCommand command = ParseUserCommand(text);
    HallUserRecord user = g_GlobalData.CurrentUser;
    switch (command.kind) {
    case UserCommandKind::Login:
        // Whichever login dialog is open (the start one or the user panel's) takes it.
        if (CDialogLogin* login = CDialogLogin::GetCurrent(); !login) {
            m_userInfo.CloseRegisterPopup();
            CDialogWaitting waiting(this, CDialogWaitting::kWebLogin);
            m_loginRequesters.SetWaitingBox(&waiting);
            waiting.SetAccount(command.name, command.password);
            waiting.DoModal();
            m_loginRequesters.SetWaitingBox(nullptr);
        } else if (login->GetSafeHwnd()) {
            login->LoginWithCredentials(command.name, command.password);
        }
        break;
    case UserCommandKind::ThirdLogin:
        if (command.json.IsEmpty() || !OnThirdLoginReply(command.json))
            break;
        PostMessage(WM_LOGIN_FINISHED, 0, 0);
        // The user panel's own modal login dialog takes the result, which ends it.
        if (g_bLoginFromUserPanel)
            if (CDialogLogin* panelLogin = CDialogLogin::GetCurrent())
                m_loginRequesters.SetRequester(panelLogin);
        if (m_pCarrow)
            m_pCarrow->RefreshAccount(g_GlobalData.CurrentUser.userId);
        DestroyLoginDialog();
        break;
    case UserCommandKind::StoreMoney:
        user.dotMoney = command.dotMoney;
        user.lockedMoney = command.storeMoney;
        g_GlobalData.SetCurrentUser(user);
        m_userInfo.OnMoneyChanged();
        RefreshRoomBalance();
        break;
    case UserCommandKind::ExchangePean:
        if (command.goldenPean != 0) {
            user.money = command.goldenPean;
            user.dotMoney = command.dotMoney;
            g_GlobalData.SetCurrentUser(user);
        }
        m_userInfo.OnMoneyChanged();
        RefreshRoomBalance();
        break;
    case UserCommandKind::ChangeRoom:
        if (command.result > 0 && GetRoomWindow() && GetRoomWindow()->GetSafeHwnd()) {
            LONG roomId = GetRoomWindow()->GetConnection().GetRoomId();
            g_GlobalData.SetRoomName(roomId, command.name);
            GetRoomWindow()->SetRoomTitle(command.name, roomId);
        }
        break;
    case UserCommandKind::UserInfo:
        if (m_userInfo.GetSafeHwnd()) {
            m_userInfo.UpdateUserInfo(command.result, command.userId, command.sex, command.nick, command.image);
            // A new name or picture is shown in the room too, by entering it again.
            if (command.result && command.userId == g_GlobalData.CurrentUser.userId && GetRoomWindow() &&
                GetRoomWindow()->Visit().HasServerAddress())
                GetRoomWindow()->Visit().Reconnect();
        }
        break;
    case UserCommandKind::None:
        break;
    }
}
