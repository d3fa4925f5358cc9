// What the room window puts into the room and sends for its panels: chat
// records posted to it, rank changes and the automatic mic.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "room_host.h"
#include "room_greeting.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "text_utils.h"
#include "user_rights.h"
#include "wnd_host_av_bar.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstring>

// Carries chat records, outgoing data and rank changes between the connection and the room's
// panels. SendRoomData picks the route by type, through the chat view or straight to the
// connection, and echoes gifts and horns locally only once they are sent. OnUserRankChanged works
// outward: the connection's user record first, then the rank line and the bars, and last the
// viewer's own global records, followed by a new account login.
LRESULT CPlayerDlg::OnAddChatRecord(WPARAM, LPARAM record)
{
    if (record)
        Lines().AddChatMessage(reinterpret_cast<const ChatMsgRecord*>(record), 0);
    return 0;
}

void CPlayerDlg::FlashIfInactive()
{
    if (!GetSafeHwnd())
        return;
    HWND foreground = ::GetForegroundWindow();
    // An embedded room is not a top-level window, so its parent is both compared with the
    // foreground window and flashed. The host is told of activity in that case only.
    if (!m_frame.embedded) {
        if (foreground != GetSafeHwnd())
            ::FlashWindow(GetSafeHwnd(), TRUE);
    } else if (CWnd* parent = GetParent(); parent && foreground != parent->GetSafeHwnd()) {
        ::FlashWindow(parent->GetSafeHwnd(), TRUE);
        GetRoomHost().NotifyRoomActivity();
    }
}

void CPlayerDlg::RequestLogin() { GetRoomHost().ShowLoginDialog(); }

// Types 0, 1 and 4 return the chat view's own result. The other routes return 1 whether or not the
// data went out, as does a missing chat view, so 1 is no proof of sending.
int CPlayerDlg::SendRoomData(const void* data, LONG length, LONG type)
{
    const bool chat = m_pChatView && m_pChatView->GetSafeHwnd();
    if (type < 0 || type > 5) {
        if (chat)
            m_pChatView->SendChatRecord(data, length, static_cast<DWORD>(type), 0);
        return 1;
    }
    if (type == 0 || type == 1 || type == 4)
        return chat ? m_pChatView->SendRawData(data, length, type) : 1;
    if (type == 2) {
        // The gift line is added only after SendData succeeds, so a failed send leaves no trace in
        // the chat.
        if (m_connection.SendData(static_cast<const WCHAR*>(data), length, 2))
            AddGiftLine(static_cast<const BYTE*>(data), static_cast<size_t>(length), 0);
        return 1;
    }
    if (type == 3 || type == 5) {
        const bool sent = m_connection.SendData(static_cast<const WCHAR*>(data), length, type);
        // The length is clamped at 0 because a negative LONG cast to size_t would become a huge
        // size.
        if (sent && m_pHornBar && m_pHornBar->GetSafeHwnd())
            m_pHornBar->AddHornRecord(static_cast<const BYTE*>(data), static_cast<size_t>(std::max<LONG>(length, 0)),
                                      type, 0, 0, 0);
        return 1;
    }
    return 1;
}

void CPlayerDlg::OnUserRankChanged(const RoomUserRecord& record, int kind)
{
    if (!Lines().HasRankLinePane())
        return;
    // Bits 24 to 28 of the role word; all other bits belong to something else and must survive a
    // change.
    constexpr DWORD kHostLevelBits = 0x1F000000;
    if (kind == 1) {
        m_connection.SetUserFlags(record.userId, kHostLevelBits, record.roleWord & kHostLevelBits);
        if (CWndHostAVBar* bar = GetHostAVBar(1); bar && bar->GetSafeHwnd())
            bar->OnUserUpdated(&record);
    } else {
        // The value arrives in tenths and is stored whole, the fraction dropped: 1239 becomes 123.
        // The viewer's own records below use the same division, so both stay in step.
        m_connection.SetUserValues(record.userId, record.value1 / 10, record.value2);
    }
    // The user is read back after the update, so the rank line shows the new values, and a user
    // the connection does not know gets no line.
    if (auto updated = m_connection.FindUser(record.userId))
        Lines().AddRankLine(*updated, kind);
    if (m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->UpdateUserField(record, kind);
    if (!g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)))
        return;
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    RoomUserRecord& own = g_GlobalData.OwnRoomUser;
    hall.tag5 = own.value2 = record.value2; // the level follows the role word by eight bytes
    hall.experience = own.value1 = record.value1 / 10;
    if (kind == 1) {
        // Clears the five bits and takes them from the record: 0x01000007 with an incoming
        // 0x03000010 becomes 0x03000007.
        hall.roleWord = (hall.roleWord & ~kHostLevelBits) | (record.roleWord & kHostLevelBits);
        own.roleWord = (own.roleWord & ~kHostLevelBits) | (record.roleWord & kHostLevelBits);
    }
    GetRoomHost().LoginAccountAgain();
    g_RoomViewer().AccountRefreshDue = 1;
}
