// Entering the room, the server's answer, re-entry, transfers, leaving.
#include "room_visit.h"

#include "chat_view.h"
#include "dialog_kick_box.h"
#include "global_data.h"
#include "kick_box_rules.h"
#include "management_records.h"
#include "player_dlg.h"
#include "room_entry_values.h"
#include "room_host.h"
#include "room_message_box.h"
#include "room_timers.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "settings_program.h"
#include "shared_egg_dialog.h"
#include "stage_bar.h"
#include "user_menu_model.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_host_av_bar.h"
#include "wnd_user_bar.h"

#include <cstring>
#include <mutex>

// Returns 2 if the room is already the current one, 0 if no attempt could be made or the
// connection refused it, and 1 once entry is under way. A 1 does not mean the viewer is inside:
// the server's verdict comes later through OnEnterResultMsg.
int CRoomVisit::ConnectRoom(LONG, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                            LONG invisible)
{
    DWORD& accountRole = g_GlobalData.CurrentUser.roleWord;
    RoomViewerState& viewer = g_RoomViewer();
    const bool invisibleNow = CUserRights::IsInvisible(accountRole) != 0;
    // Going to the same room again counts as a new entry if the viewer's invisibility has changed
    // since he came in.
    const bool invisibleChanged = invisibleNow != (viewer.InvisibleAtEntry != 0);
    if (static_cast<DWORD>(m_room.m_connection.GetRoomId()) == roomId && roomId != 0 && !invisibleChanged)
        return 2;
    m_room.ResetRoom(0);
    if (invisible) {
        if (!invisibleNow && MayEnterInvisibly(accountRole)) {
            // EnteredInvisibly records that the 0x80 bit was added for this visit, so
            // ResetRoomBars later removes it without touching a bit the account already had.
            accountRole |= 0x80;
            viewer.EnteredInvisibly = 1;
        }
        m_room.UpdateOnlineState();
    }
    viewer.HornSoundOff = 0;
    bool found = false;
    DWORD dial = address;
    LONG room = static_cast<LONG>(roomId);
    {
        // The entry points into the shared room list, so its fields are copied out while the lock
        // is held.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        if (const HallRoomRecord* entry = g_GlobalData.FindRoom(room)) {
            found = true;
            // For a listed room the list overrides the caller's address, port and id. The address
            // to dial is read from the entry's status field, and the port depends on the network
            // area.
            dial = static_cast<DWORD>(entry->status);
            port = g_GlobalData.GetNetworkArea() == 2 ? entry->areaTwoPort : static_cast<WORD>(entry->tag114);
            room = entry->roomId;
            m_room.m_strRoomName = entry->name;
        }
    }
    // The caller's own address serves only for a room that is not listed; with neither there is
    // nothing to dial.
    if (!found && dial == 0) {
        m_bFoundInList = 0;
        return 0;
    }
    port = EntryPort(port);
    m_room.m_nPartnerId = partner;
    if (!m_room.m_connection.EnterRoom(dial, room, port, partner, password)) {
        m_bFoundInList = 0;
        return 0;
    }
    // The server is remembered once EnterRoom has accepted the call. OnEnterRoomResult and
    // OnChangeServerLater pass it on when they ask for a different one.
    m_dwLastServer = dial;
    m_room.m_nRoomId = room;
    if (m_room.m_pChatView && m_room.m_pChatView->GetSafeHwnd())
        m_room.m_pChatView->ClearPanes();
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = m_room.GetHostAVBar(seat); bar && bar->GetSafeHwnd()) {
            bar->SetVideoEnabled(1);
            bar->SetAudioEnabled(1);
        }
    // This decides later whether a change of server may be looked up through the link or has to go
    // to the hall.
    m_bFoundInList = found ? 1 : 0;
    return 1;
}

// The return value says whether the viewer is in the room now; the last result code goes through
// the pointer, which may be null.
int CRoomVisit::GetEnterResult(int* result) const
{
    if (result)
        *result = m_nLastEnterResult;
    return m_room.m_connection.IsInRoom();
}

int CRoomVisit::ConfirmTicket(LONG programId, LONG, LONG tf, const char16_t*, LONG)
{
    // Without a program or a ticket there is nothing to agree to, so the answer is yes without a
    // question.
    if (programId == 0 || tf == 0)
        return 1;
    return AskRoomQuestion(u"该节目需要向管理员赠送一张电影票，您同意赠送么？", &m_room) ? 1 : 0;
}

void CRoomVisit::LeaveRoom()
{
    CloseSharedEggDialog();
    // The room is reset while the connection is still up, and the connection leaves last.
    m_room.ResetRoom(0);
    m_room.m_connection.LeaveRoom();
}

void CRoomVisit::CloseRoom()
{
    LeaveRoom();
    // The timer is stopped and started again, so a repeated call begins the 100 ms anew. The
    // deletion waits for that tick, which lets the current call finish on a living window.
    m_room.StopRoomTimer(room_timers::kClose);
    m_room.StartRoomTimer(room_timers::kClose, room_timers::kCloseMs);
}

void CRoomVisit::Reconnect()
{
    CloseSharedEggDialog();
    // The argument 1 marks a re-entry to the same visit, where 0 in LeaveRoom ends it.
    m_room.ResetRoom(1);
    if (m_room.m_pChatView && m_room.m_pChatView->GetSafeHwnd())
        m_room.m_pChatView->ClearPanes();
    m_room.UpdateOnlineState();
    m_room.m_connection.ReEnterSameRoom();
}

LRESULT CRoomVisit::OnReEnter(WPARAM, LPARAM redirect)
{
    if (redirect == 0)
        return 0;
    LONG triple[3] = {};
    m_room.m_connection.GetRedirect(triple);
    m_room.ResetRoom(1);
    // The triple holds address, port and room id in that order, while ReEnterRoom takes the room
    // before the port, hence the swapped indices. It is fetched before the reset.
    m_room.m_connection.ReEnterRoom(static_cast<DWORD>(triple[0]), triple[2], triple[1]);
    return 0;
}

LRESULT CRoomVisit::OnEnterResultMsg(WPARAM code, LPARAM roomId)
{
    m_room.m_nMicQueueCollapsed = 0;
    // The code is cut to its low 32 bits and then read as signed, so 0xFFFFFFFF arrives as -1.
    const LONG result = static_cast<LONG>(static_cast<DWORD>(code));
    // A layout receives the result in place of the default handling, so the steps in
    // OnEnterRoomResult run only if the layout calls for them.
    if (m_layout)
        m_layout->OnEnterRoomResult(result, static_cast<LONG>(roomId));
    else
        OnEnterRoomResult(result, static_cast<LONG>(roomId));
    return 0;
}

void CRoomVisit::RefreshPropsOnEntry()
{
    m_room.m_gifts.RefreshBalance();
    m_room.m_catalogue.Load();
    // Guests are left out of the version query, which is made under the user's id.
    if (!CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)))
        m_room.m_connection.QueryPropVersion(g_GlobalData.CurrentUser.userId);
}

void CRoomVisit::OnEnterRoomResult(LONG code, LONG roomId)
{
    // Picture fetching from before is ended first, ahead of the catalogue load that a successful
    // entry starts below.
    if (m_room.m_catalogue.FetchingPictures())
        m_room.m_catalogue.ReleasePictures();
    m_nLastEnterResult = code;
    switch (ClassifyEnterResult(code)) {
    case EnterOutcome::Entered: {
        // The stored version is read before RefreshPropsOnEntry loads the catalogue and queries
        // the server's version.
        m_room.m_catalogue.ReadStoredVersion(
            CatalogueVersionKey(m_room.m_nPartnerId, g_GlobalData.GetPartnerId(), m_room.m_nRoomKind));
        AddRecentRoom(g_GlobalData.RecentRooms, roomId);
        GetRoomHost().ShowRecentRooms();
        m_room.m_connection.SetInRoom(1);
        // ConnectRoom compares against this value to notice a change of invisibility between two
        // entries.
        g_RoomViewer().InvisibleAtEntry = CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord) ? 1 : 0;
        if (m_room.m_pChatView && m_room.m_pChatView->GetSafeHwnd())
            m_room.m_pChatView->SetOwnUser(1, CString(g_GlobalData.CurrentUser.nickName),
                                           g_GlobalData.CurrentUser.userId);
        RefreshPropsOnEntry();
        break;
    }
    case EnterOutcome::LogInAgain: {
        m_room.ResetRoom(1);
        CRoomConnection& connection = m_room.m_connection;
        // The same server and port are dialled again; only the room id is taken from the result.
        connection.ReEnterRoom(connection.GetServerAddress(), roomId, connection.GetServerPort());
        break;
    }
    case EnterOutcome::ChangeServer: {
        IRoomHost& host = GetRoomHost();
        if (!host.MainWindow())
            break;
        // The link is asked for another server only if the room was listed and the partner check
        // passes. Otherwise the hall is asked, and nothing changes here until it answers.
        if (m_bFoundInList && UsesOwnPartner(m_room.m_nPartnerId, g_GlobalData.GetPartnerId())) {
            if (DWORD other = host.GetLinkServerIp(roomId, m_dwLastServer))
                m_room.m_connection.ChangeServer(roomId, other, kDefaultRoomPort);
        } else {
            host.QueryRoomServer(roomId, m_dwLastServer);
        }
        break;
    }
    case EnterOutcome::Refused:
        if (m_room.m_pChatView && m_room.m_pChatView->GetSafeHwnd())
            m_room.m_pChatView->SetOwnUser(0, CString(), 0);
        break;
    case EnterOutcome::Nothing: break;
    }
}

// Clears what the bars show of the room. A nonzero full means the viewer is coming back, so the
// title and the borrowed invisibility stay; with 0 both are undone.
void CRoomVisit::ResetRoomBars(int full)
{
    m_room.m_av.Servers().Clear();
    if (m_room.m_pGiftBar && m_room.m_pGiftBar->GetSafeHwnd())
        m_room.m_pGiftBar->ResetReceivers();
    if (m_room.m_pUserBar && m_room.m_pUserBar->GetSafeHwnd())
        m_room.m_pUserBar->Reset();
    if (m_room.m_pHornBar && m_room.m_pHornBar->GetSafeHwnd())
        m_room.m_pHornBar->ClearLines();
    if (full)
        return;
    m_room.SetRoomTitle(nullptr, 0);
    if (g_RoomViewer().EnteredInvisibly) {
        // The bit is taken from the account and the room record alike, as both are read as the
        // viewer's role: 0x85 becomes 0x05.
        g_GlobalData.CurrentUser.roleWord &= ~0x80u;
        g_GlobalData.OwnRoomUser.roleWord &= ~0x80u;
        g_RoomViewer().EnteredInvisibly = 0;
    }
}

void CRoomVisit::EndRoomVisit(int full)
{
    g_RoomViewer().OnMic = 0;
    m_room.m_connection.SetInRoom(0);
    // On a re-entry the user table and the keep-alive values are kept for the connection to go on
    // with.
    if (!full) {
        m_room.m_connection.SetKeepAliveValues(0, 0);
        m_room.m_connection.ClearUsers();
    }
    EndSettingsProgram();
}

int CRoomVisit::HasServerAddress() const { return m_room.m_connection.GetServerAddress() != 0; }

void CRoomVisit::KillCloseTimer() { m_room.StopRoomTimer(room_timers::kClose); }

void CRoomVisit::StopAutoMicTimer() { m_room.StopRoomTimer(room_timers::kAutoMic); }

// Takes a free seat for the viewer, or gives back the one he took. Seats 2 and 3 are tried in that
// order, so with 2 occupied and 3 free he asks for 3. Big-screen rooms are left out, since those
// seats are fans mics there.
void CRoomVisit::AutoOnMic(int on)
{
    if (IsBigScreenKind(m_room.m_nRoomKind))
        return;
    RoomViewerState& viewer = g_RoomViewer();
    const LONG own = g_GlobalData.CurrentUser.userId;
    for (int seat : {2, 3}) {
        if (on) {
            if (m_room.GetMicUserId(seat) != 0 || viewer.OwnMicSeatFlag != 0)
                continue;
            const MicRequestRecord request{own, kMicOpSeat, seat, own};
            m_room.m_connection.MicRequest(&request);
            m_room.StartRoomTimer(room_timers::kAutoMic, room_timers::kAutoMicMs);
            m_room.Lines().ShowSystemMessage(u"您已经自动上麦了，限时5分钟", -1);
            // The flag is set with the request, without waiting for the server. It keeps the loop
            // from asking for seat 3 as well, and a second call from asking again.
            viewer.OwnMicSeatFlag = 1;
        } else if (m_room.GetMicUserId(seat) == own && viewer.OwnMicSeatFlag == 1) {
            // Taking off names the user and leaves the seat at 0.
            const MicRequestRecord request{own, kMicOpTakeOff, 0, own};
            m_room.m_connection.MicRequest(&request);
            viewer.OwnMicSeatFlag = 0;
        }
    }
}

LRESULT CRoomVisit::OnTransferTo(WPARAM wParam, LPARAM)
{
    const LONG roomId = static_cast<LONG>(wParam);
    if (roomId == 0) {
        m_room.Lines().ShowSystemText(u"转移房间，房间号码错误");
        return 0;
    }
    IRoomHost& host = GetRoomHost();
    if (!host.MainWindow()) {
        m_room.Lines().ShowSystemText(u"转移房间失败");
        return 0;
    }
    // The buffer starts zeroed, so fields that GetRoomInfo does not fill read as 0.
    BYTE room[CHallRoomList::kRoomInfoSize] = {};
    g_GlobalData.GetRoomInfo(roomId, room);
    DWORD address = 0;
    WORD port = 0;
    LONG value = 0;
    // The fields are copied from fixed byte offsets, which avoids misaligned reads. The furthest
    // one ends at byte 178, so kRoomInfoSize may not be smaller than that.
    std::memcpy(&address, room + 96, 4);
    std::memcpy(&port, room + 176, 2);
    std::memcpy(&value, room + 88, 4);
    // With an address the move starts at once; without one the room's text has to be requested
    // from the host first.
    if (address != 0)
        host.MoveToRoom(roomId, address, port, value, CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord));
    else
        host.RequestRoomText(roomId);
    return 0;
}

LRESULT CRoomVisit::OnTransferResult(WPARAM result, LPARAM)
{
    m_room.Lines().ShowSystemText(result == 0 ? u"转移房间成功" : u"转移房间失败");
    return 0;
}

LRESULT CRoomVisit::OnPasswordResult(WPARAM result, LPARAM)
{
    m_room.Lines().ShowSystemText(result == 0 ? u"修改房间密码成功" : u"修改房间密码失败");
    return 0;
}

LRESULT CRoomVisit::OnLoggedElsewhere(WPARAM, LPARAM)
{
    // The room is left before the box opens, because DoModal does not return until the user
    // answers and the connection should not stay up meanwhile.
    LeaveRoom();
    CDialogKickBox box(&m_room);
    box.SetMessage(u"该账号在其它地方登陆", 0);
    box.SetAction(kKickBoxBackToHall);
    box.DoModal();
    return 0;
}

// Sent while Quillet's thread waits, so nothing here may wait for it: the
// change is posted and carried out once the send has returned.
LRESULT CRoomVisit::OnConnectError(WPARAM code, LPARAM roomId)
{
    const LONG result = static_cast<LONG>(code);
    // Just these two codes lead to a change of server, and only with a room to change for; other
    // errors end here.
    if ((result == 4101 || result == 4097) && roomId != 0)
        m_room.PostMessage(WM_ROOM_CHANGE_SERVER, code, roomId);
    return 0;
}

LRESULT CRoomVisit::OnChangeServerLater(WPARAM, LPARAM lParam)
{
    const LONG roomId = static_cast<LONG>(lParam);
    IRoomHost& host = GetRoomHost();
    if (!host.MainWindow())
        return 0;
    if (m_bFoundInList) {
        // An address of 0 from the link means it has no other server, and control falls through to
        // the hall.
        if (DWORD other = host.GetLinkServerIp(roomId, m_dwLastServer)) {
            m_room.m_connection.ChangeServer(roomId, other, kDefaultRoomPort);
            return 0;
        }
    }
    // Without another server from the link the hall is asked, for a listed
    // room too: else the connection comes back to the server that sent it
    // away, and is sent away again, for ever.
    host.QueryRoomServer(roomId, m_dwLastServer);
    return 0;
}
