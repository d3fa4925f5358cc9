/*
 * Passes what the room's header and ranking bar ask for on to the room window and keeps no state
 * of its own besides the reference to it. The invisibility switch goes through the window's user
 * info room, and the request for user info through its connection.
 */
#include "room_header_link.h"

#include "player_dlg.h"

CWnd* CRoomHeaderLink::RoomWindow() { return &m_room; }
LONG CRoomHeaderLink::GetCurrentRoomId() const { return m_room.GetCurrentRoomId(); }
int CRoomHeaderLink::GetRoomKind() const { return m_room.GetRoomKind(); }

int CRoomHeaderLink::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    return m_room.GetUserInfo(userId, name, flags, word2);
}

void CRoomHeaderLink::ShowSystemMessage(const CString& text, int kind) { m_room.ShowSystemMessage(text, kind); }
// The same switch as the main window's user panel.
void CRoomHeaderLink::OnInvisible() { m_room.UserInfoRoom().OnInvisible(); }
void CRoomHeaderLink::RequestOwnUserInfo() { m_room.GetConnection().UpdateUserInfo(); }
