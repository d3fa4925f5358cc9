#include "room_user_info_link.h"

#include "global_data.h"
#include "player_dlg.h"
#include "user_rights.h"

int CRoomUserInfoLink::HasServerAddress() const { return m_room.Visit().HasServerAddress(); }

// The viewer's status switch: the server answers with the new state.
void CRoomUserInfoLink::OnInvisible()
{
    m_room.GetConnection().SetInvisible(CUserRights::IsInvisible(g_GlobalData.CurrentUser.roleWord) ? 0 : 1);
}
