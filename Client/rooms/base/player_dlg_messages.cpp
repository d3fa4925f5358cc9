// The connection's direct messages: transfers, the password result, a login
// elsewhere, user lookups and server changes; and the relays of the room
// window to its panels.
#include "player_dlg.h"

#include "chat_view.h"
#include "dialog_kick_box.h"
#include "global_data.h"
#include "kick_box_rules.h"
#include "named_mutex.h"
#include "room_host.h"
#include "room_messages.h"
#include "room_window_messages.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>
#include <optional>

LRESULT CPlayerDlg::OnTransferTo(WPARAM wParam, LPARAM)
{
    const LONG roomId = static_cast<LONG>(wParam);
    if (roomId == 0) {
        Lines().ShowSystemText(u"转移房间，房间号码错误");
        return 0;
    }
    IRoomHost& host = GetRoomHost();
    if (!host.MainWindow()) {
        Lines().ShowSystemText(u"转移房间失败");
        return 0;
    }
    BYTE room[CHallRoomList::kRoomInfoSize] = {};
    g_GlobalData.GetRoomInfo(roomId, room);
    DWORD address = 0;
    WORD port = 0;
    LONG value = 0;
    std::memcpy(&address, room + 96, 4);
    std::memcpy(&port, room + 176, 2);
    std::memcpy(&value, room + 88, 4);
    if (address != 0)
        host.MoveToRoom(roomId, address, port, value, CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord));
    else
        host.RequestRoomText(roomId);
    return 0;
}

LRESULT CPlayerDlg::OnTransferResult(WPARAM result, LPARAM)
{
    Lines().ShowSystemText(result == 0 ? u"转移房间成功" : u"转移房间失败");
    return 0;
}

LRESULT CPlayerDlg::OnPasswordResult(WPARAM result, LPARAM)
{
    Lines().ShowSystemText(result == 0 ? u"修改房间密码成功" : u"修改房间密码失败");
    return 0;
}

LRESULT CPlayerDlg::OnLoggedElsewhere(WPARAM, LPARAM)
{
    LeaveRoom();
    CDialogKickBox box(this);
    box.SetMessage(u"该账号在其它地方登陆", 0);
    box.SetAction(kKickBoxBackToHall);
    box.DoModal();
    return 0;
}

// Sent while Quillet's thread waits: the record lives on its stack, and the
// dialog that asked may send a gift, so the copy is handed on once the send
// has returned: to the open cheque dialog, else the open world-prop dialog.
LRESULT CPlayerDlg::OnUserLookupReply(WPARAM error, LPARAM record)
{
    std::optional<RoomUserRecord> found;
    if (record)
        found = *reinterpret_cast<const RoomUserRecord*>(record);
    PostUiTask([found, error = static_cast<LONG>(error)] {
        IUserLookupDialog* open = g_GlobalData.CurrentSendCheckDialog;
        if (!open)
            open = g_GlobalData.CurrentSendAcrossStageDialog;
        if (open)
            open->OnUserInfoReply(found ? &*found : nullptr, error);
    });
    return 0;
}

// Sent while Quillet's thread waits, so nothing here may wait for it: the
// change is posted and carried out once the send has returned.
LRESULT CPlayerDlg::OnConnectError(WPARAM code, LPARAM roomId)
{
    const LONG result = static_cast<LONG>(code);
    if ((result == 4101 || result == 4097) && roomId != 0)
        PostMessage(WM_ROOM_CHANGE_SERVER, code, roomId);
    return 0;
}

LRESULT CPlayerDlg::OnChangeServerLater(WPARAM, LPARAM lParam)
{
    const LONG roomId = static_cast<LONG>(lParam);
    IRoomHost& host = GetRoomHost();
    if (!host.MainWindow())
        return 0;
    if (m_bFoundInList) {
        if (DWORD other = host.GetLinkServerIp(roomId, m_dwLastServer)) {
            m_connection.ChangeServer(roomId, other, kDefaultRoomPort);
            return 0;
        }
    }
    // Without another server from the link the hall is asked, for a listed
    // room too: else the connection comes back to the server that sent it
    // away, and is sent away again, for ever.
    host.QueryRoomServer(roomId, m_dwLastServer);
    return 0;
}

// Relays to the panels.

void CPlayerDlg::SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag)
{
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) || !m_connection.FindUser(userId))
        return;
    if (CChatToolBar* bar = Lines().ChatTargetBar())
        bar->SetTarget(name, static_cast<DWORD>(userId));
    if (giftFlag)
        m_gifts.SelectGiftTarget(name, userId);
    if (listFlag)
        m_users.SelectUserRow(userId);
}

