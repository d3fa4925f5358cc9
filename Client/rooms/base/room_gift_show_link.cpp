/*
 * Forwards the gift show's lookups to the room window, which owns the catalogue and the user list.
 */
#include "room_gift_show_link.h"

#include "player_dlg.h"

int CRoomGiftShowLink::GetPropInfo(LONG propId, PropInfo& out) const { return m_room.Catalogue().GetPropInfo(propId, out); }
int CRoomGiftShowLink::GetRoomKind() const { return m_room.GetRoomKind(); }
CString CRoomGiftShowLink::GetRoomUserName(LONG userId) const { return m_room.Users().GetRoomUserName(userId); }
