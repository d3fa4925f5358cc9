#include "room_user_info_link.h"

#include "player_dlg.h"

int CRoomUserInfoLink::HasServerAddress() const { return m_room.Visit().HasServerAddress(); }
void CRoomUserInfoLink::OnInvisible() { m_room.OnInvisible(); }
