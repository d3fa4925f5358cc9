// The main window's side of the rooms: the messages that ask for a room
// go to its room entry, the room window's messages and the hall's answers
// reach the open room, and the hall and room tabs decide which is shown.
#include "main_frame_dlg.h"

#include "badge_drawer.h"
#include "dialog_login.h"
#include "global_data.h"
#include "hall_messages.h"
#include "language_table.h"
#include "main_room_host.h"
#include "player_dlg.h"
#include "room_messages.h"
#include "stage_bar.h"

#include <memory>
#include <utility>

void CMainFrameDlg::SetRoomRandomSource(std::function<unsigned()> random) { CRoomEntry::SetRandomSource(std::move(random)); }

void CMainFrameDlg::InstallRoomHost(bool install)
{
    InstallMainRoomHost(install ? this : nullptr);
    // The user lists animate the event logos of the main window's table.
    if (install)
        SetEventLogoSource([this](int n) { return m_eventTables.GetEventLogo(n); });
    else
        SetEventLogoSource(nullptr);
    InstallGameServices(install);
}

// wParam 1: only the "roomid=" room (a login no window asked for).
LRESULT CMainFrameDlg::OnRoomAfterLogin(WPARAM onlyNamedRoom, LPARAM)
{
    if (m_rooms.FollowLinkAfterLogin())
        return 0;
    if (onlyNamedRoom && g_GlobalData.RoomToEnter == 0)
        return 0;
    m_rooms.EnterAfterLogin();
    return 0;
}

LRESULT CMainFrameDlg::OnRoomHeaderMenu(WPARAM, LPARAM)
{
    m_rooms.ShowMenu();
    return 0;
}

LRESULT CMainFrameDlg::OnExternalEnterRoom(WPARAM roomId, LPARAM)
{
    m_rooms.EnterListedRoom(static_cast<DWORD>(roomId));
    return 0;
}

LRESULT CMainFrameDlg::OnEnterRoomIdMsg(WPARAM roomId, LPARAM)
{
    if (roomId == 0)
        return 0;
    g_GlobalData.RoomToEnter = static_cast<int>(roomId);
    if (!IsLoginDialogOpen())
        m_rooms.EnterById(static_cast<DWORD>(roomId));
    return 0;
}

LRESULT CMainFrameDlg::OnRoomWindowClosed(WPARAM, LPARAM)
{
    m_rooms.CloseRoomWindow();
    ShowWindow(SW_RESTORE);
    SetForegroundWindow();
    return 0;
}

// The hall answers a text query for a room it did not list with where the
// room is: the hall's own word, so its address is dialled. A query of the
// gift bar's (a kind of its own) is answered to the open room's gift bar.
LRESULT CMainFrameDlg::OnHallTextNotice(WPARAM kind, LPARAM text)
{
    std::unique_ptr<CString> owned(reinterpret_cast<CString*>(text));
    if (!owned)
        return 0;
    if (kind != 0) {
        constexpr int kBarTextLength = 63;
        CPlayerDlg* room = GetRoomWindow();
        CWndStageBar* bar = room && room->GetSafeHwnd() ? room->GetGiftBar() : nullptr;
        if (bar && bar->GetSafeHwnd()) {
            const CString shown = owned->Left(kBarTextLength);
            bar->SendMessage(WM_STAGE_BAR_TEXT, 0, reinterpret_cast<LPARAM>(shown.GetString()));
        }
        return 0;
    }
    m_rooms.EnterTextNoticeRoom(*owned, false);
    return 0;
}

LRESULT CMainFrameDlg::OnHallTextNotice2(WPARAM, LPARAM text)
{
    std::unique_ptr<CString> owned(reinterpret_cast<CString*>(text));
    if (owned)
        m_rooms.EnterTextNoticeRoom(*owned, true);
    return 0;
}

// Sent while Carrow's thread holds the text.
LRESULT CMainFrameDlg::OnProgramUrl(WPARAM wParam, LPARAM record)
{
    if (CPlayerDlg* room = GetRoomWindow(); room && room->GetSafeHwnd())
        return room->SendMessage(WM_PROGRAM_URL, wParam, record);
    return 0;
}

// Sent while Carrow's thread waits: the record lives on its side. The room
// connection acts only when the record names its room.
LRESULT CMainFrameDlg::OnRoomSessionUpdate(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const RoomServerRecord*>(lParam);
    if (CPlayerDlg* room = GetRoomWindow(); record && room && room->GetSafeHwnd())
        room->GetConnection().ChangeServer(record->roomId, record->address, record->port);
    return 0;
}

// Other windows (the kick box) make the room the shown one, so that the
// close that follows closes the room.
LRESULT CMainFrameDlg::OnShowRoomTab(WPARAM, LPARAM)
{
    ShowRoomTab();
    return 0;
}

void CMainFrameDlg::ShowRoomTab()
{
    if (m_bRoomShown)
        return;
    m_bRoomShown = true;
    ShowRoomWindow(SW_SHOW);
    SetCloseTipText(u"关闭房间返回大厅");
}

void CMainFrameDlg::OnHideRoomWindow()
{
    if (m_userInfo.GetSafeHwnd())
        m_userInfo.RefreshBalances();
    if (!m_bRoomShown)
        return;
    m_bRoomShown = false;
    ShowRoomWindow(SW_HIDE);
    SetCloseTipText(g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_CLOSE"));
}

void CMainFrameDlg::RestoreWindow()
{
    if (m_userInfo.GetSafeHwnd())
        m_userInfo.RefreshBalances();
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
}

void CMainFrameDlg::HideRoomButton()
{
    if (m_roomTab.GetSafeHwnd())
        m_roomTab.ShowWindow(SW_HIDE);
}

void CMainFrameDlg::ShowRoomWindow(int show)
{
    CPlayerDlg* room = GetRoomWindow();
    if (!room || !room->GetSafeHwnd())
        return;
    room->Lines().ShowChatFloatWnd(show);
    room->ShowPrivateMicPopups(show);
    room->ShowWindow(show);
    room->Lines().BringChatPopupToTop();
    if (show != SW_HIDE)
        m_cardGames.BringToTop(); // the game dialog stays over the room window it came from
}

// The room window had something new: a visible room tab not pressed lights up.
LRESULT CMainFrameDlg::OnRoomActivity(WPARAM, LPARAM)
{
    if (GetRoomWindow() && m_roomTab.GetSafeHwnd() && m_roomTab.IsWindowVisible() && m_roomTab.GetState() != 1)
        m_roomTab.SetState(1);
    return 0;
}

bool CMainFrameDlg::IsLoginDialogOpen() const
{
    if (m_pLoginDlg && m_pLoginDlg->GetSafeHwnd())
        return true;
    CDialogLogin* current = CDialogLogin::GetCurrent();
    return current && current->GetSafeHwnd();
}
