// Entering the room, the server's answer, re-entry and leaving.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "room_entry_values.h"
#include "room_host.h"
#include "room_message_box.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "settings_program.h"
#include "shared_egg_dialog.h"
#include "stage_bar.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_host_av_bar.h"
#include "wnd_user_bar.h"

#include <mutex>

// Carries a visit from the request to enter, through the server's answer, to leaving. ConnectRoom
// returns 1 when entry was requested, 0 when it could not be, and 2 when the connection already
// holds that room and the user's invisibility is unchanged. The answer arrives later through
// OnEnterResultMsg, and OnEnterRoomResult completes the entry, logs in again or looks for another
// server. That search relies on m_bFoundInList and m_dwLastServer, which ConnectRoom leaves
// behind.
int CPlayerDlg::ConnectRoom(LONG, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                            LONG invisible)
{
    // A reference, so setting the 0x80 bit below changes the shared account and not a copy.
    DWORD& accountRole = g_GlobalData.CurrentUser.roleWord;
    RoomViewerState& viewer = g_RoomViewer();
    const bool invisibleNow = CUserRights::IsInvisible(accountRole) != 0;
    const bool invisibleChanged = invisibleNow != (viewer.InvisibleAtEntry != 0);
    if (static_cast<DWORD>(m_connection.GetRoomId()) == roomId && roomId != 0 && !invisibleChanged)
        return 2;
    ResetRoom(0);
    if (invisible) {
        // EnteredInvisibly records that this visit added the bit, so ResetRoomBars takes it away
        // again without touching an account that was invisible beforehand.
        if (!invisibleNow && MayEnterInvisibly(accountRole)) {
            accountRole |= 0x80;
            viewer.EnteredInvisibly = 1;
        }
        UpdateOnlineState();
    }
    viewer.HornSoundOff = 0;
    bool found = false;
    DWORD dial = address;
    LONG room = static_cast<LONG>(roomId);
    {
        // The entry points into the shared room list, so its values are copied out before the lock
        // is released.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        if (const HallRoomRecord* entry = g_GlobalData.FindRoom(room)) {
            found = true;
            // The record's status field serves as the address to dial and replaces the one the
            // caller passed.
            dial = static_cast<DWORD>(entry->status);
            port = g_GlobalData.GetNetworkArea() == 2 ? entry->areaTwoPort : static_cast<WORD>(entry->tag114);
            room = entry->roomId;
            m_strRoomName = entry->name;
        }
    }
    // A room missing from the list can still be dialled at the caller's address; with neither
    // there is nowhere to connect.
    if (!found && dial == 0) {
        m_bFoundInList = 0;
        return 0;
    }
    port = EntryPort(port);
    m_nPartnerId = partner;
    if (!m_connection.EnterRoom(dial, room, port, partner, password)) {
        m_bFoundInList = 0;
        return 0;
    }
    m_dwLastServer = dial;
    m_nRoomId = room;
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ClearPanes();
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = GetHostAVBar(seat); bar && bar->GetSafeHwnd()) {
            bar->SetVideoEnabled(1);
            bar->SetAudioEnabled(1);
        }
    m_bFoundInList = found ? 1 : 0;
    return 1;
}

int CPlayerDlg::GetEnterResult(int* result)
{
    // The code is the last one received, while the return value is the connection's present state,
    // so the two can differ after leaving.
    if (result)
        *result = m_nLastEnterResult;
    return m_connection.IsInRoom();
}

int CPlayerDlg::ConfirmTicket(LONG programId, LONG, LONG tf, const char16_t*, LONG)
{
    // With either value zero there is nothing to ask, and the answer is yes.
    if (programId == 0 || tf == 0)
        return 1;
    return AskRoomQuestion(u"该节目需要向管理员赠送一张电影票，您同意赠送么？", this) ? 1 : 0;
}

void CPlayerDlg::LeaveRoom()
{
    CloseSharedEggDialog();
    ResetRoom(0);
    m_connection.LeaveRoom();
}

void CPlayerDlg::CloseRoom()
{
    LeaveRoom();
    // Stopping and starting gives the full delay from the latest call. When it runs out, OnTimer
    // tells the main window that the room has closed.
    StopRoomTimer(room_timers::kClose);
    StartRoomTimer(room_timers::kClose, room_timers::kCloseMs);
}

void CPlayerDlg::Reconnect()
{
    CloseSharedEggDialog();
    ResetRoom(1);
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ClearPanes();
    UpdateOnlineState();
    m_connection.ReEnterSameRoom();
}

LRESULT CPlayerDlg::OnReEnter(WPARAM, LPARAM redirect)
{
    if (redirect == 0)
        return 0;
    LONG triple[3] = {};
    m_connection.GetRedirect(triple);
    ResetRoom(1);
    // The triple holds address, port and room in that order, while ReEnterRoom takes the room
    // before the port, hence index 2 ahead of 1.
    m_connection.ReEnterRoom(static_cast<DWORD>(triple[0]), triple[2], triple[1]);
    return 0;
}

LRESULT CPlayerDlg::OnEnterResultMsg(WPARAM code, LPARAM roomId)
{
    m_nMicQueueCollapsed = 0;
    // Narrowing to 32 bits first restores the sign of a negative code: 0xFFFFFFFF becomes -1 in a
    // 64-bit build too.
    OnEnterRoomResult(static_cast<LONG>(static_cast<DWORD>(code)), static_cast<LONG>(roomId));
    return 0;
}

void CPlayerDlg::RefreshPropsOnEntry()
{
    m_gifts.RefreshBalance();
    m_catalogue.Load();
    if (!CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)))
        m_connection.QueryPropVersion(g_GlobalData.CurrentUser.userId);
}

void CPlayerDlg::OnEnterRoomResult(LONG code, LONG roomId)
{
    // Pictures still being fetched for an earlier entry are dropped before RefreshPropsOnEntry
    // loads the catalogue again.
    if (m_catalogue.FetchingPictures())
        m_catalogue.ReleasePictures();
    m_nLastEnterResult = code;
    switch (ClassifyEnterResult(code)) {
    case EnterOutcome::Entered: {
        m_catalogue.ReadStoredVersion(CatalogueVersionKey(m_nPartnerId, g_GlobalData.GetPartnerId(), m_nRoomKind));
        AddRecentRoom(g_GlobalData.RecentRooms, roomId);
        GetRoomHost().ShowRecentRooms();
        m_connection.SetInRoom(1);
        // ConnectRoom compares this with the current role, so a change of invisibility forces a
        // new entry even into the same room.
        g_RoomViewer().InvisibleAtEntry = CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord) ? 1 : 0;
        if (m_pChatView && m_pChatView->GetSafeHwnd())
            m_pChatView->SetOwnUser(1, CString(g_GlobalData.CurrentUser.nickName),
                                    g_GlobalData.CurrentUser.userId);
        RefreshPropsOnEntry();
        break;
    }
    case EnterOutcome::LogInAgain:
        ResetRoom(1);
        m_connection.ReEnterRoom(m_connection.GetServerAddress(), roomId, m_connection.GetServerPort());
        break;
    case EnterOutcome::ChangeServer: {
        IRoomHost& host = GetRoomHost();
        if (!host.MainWindow())
            break;
        // A listed room of the user's own partner gets its other server straight from the host,
        // and an answer of 0 leaves things as they are. Otherwise the host is asked to query for
        // one.
        if (m_bFoundInList && UsesOwnPartner(m_nPartnerId, g_GlobalData.GetPartnerId())) {
            if (DWORD other = host.GetLinkServerIp(roomId, m_dwLastServer))
                m_connection.ChangeServer(roomId, other, kDefaultRoomPort);
        } else {
            host.QueryRoomServer(roomId, m_dwLastServer);
        }
        break;
    }
    case EnterOutcome::Refused:
        if (m_pChatView && m_pChatView->GetSafeHwnd())
            m_pChatView->SetOwnUser(0, CString(), 0);
        break;
    case EnterOutcome::Nothing: break;
    }
}

void CPlayerDlg::ResetRoomBars(int full)
{
    m_av.Servers().Clear();
    if (m_pGiftBar && m_pGiftBar->GetSafeHwnd())
        m_pGiftBar->ResetReceivers();
    if (m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->Reset();
    if (m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->ClearLines();
    // A nonzero flag keeps the title and the invisible bit for a visit that is about to resume.
    if (full)
        return;
    SetRoomTitle(nullptr, 0);
    if (g_RoomViewer().EnteredInvisibly) {
        // Clears one bit and keeps the rest: 0x181 becomes 0x101. Both copies of the role must
        // change together.
        g_GlobalData.CurrentUser.roleWord &= ~0x80u;
        g_GlobalData.OwnRoomUser.roleWord &= ~0x80u;
        g_RoomViewer().EnteredInvisibly = 0;
    }
}

void CPlayerDlg::EndRoomVisit(int full)
{
    g_RoomViewer().OnMic = 0;
    m_connection.SetInRoom(0);
    // The user list and keep-alive values survive a full reset and are dropped when the flag is
    // zero.
    if (!full) {
        m_connection.SetKeepAliveValues(0, 0);
        m_connection.ClearUsers();
    }
    EndSettingsProgram();
}
