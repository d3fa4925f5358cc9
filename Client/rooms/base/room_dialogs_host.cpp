/*
 * Serves the manager's dialogs by passing settings, room time, user transfers and the password to
 * the room connection. Storing settings and applying them are two calls: SetRoomSettings hands
 * them to the connection, and ApplyRoomSettings then makes the room act on them.
 */
#include "room_dialogs_host.h"

#include "global_data.h"
#include "player_dlg.h"

RoomChatSettings CRoomDialogsHost::GetRoomSettings() const
{
    // Zeroed, so fields the connection leaves alone read 0.
    RoomChatSettings settings{};
    m_room.GetConnection().GetRoomSettings(&settings);
    return settings;
}

void CRoomDialogsHost::SetRoomSettings(const RoomChatSettings& settings)
{
    m_room.GetConnection().SetRoomSettings(&settings);
}

void CRoomDialogsHost::SetRoomTime(const RoomTimeRecord& record) { m_room.GetConnection().SetRoomTime(&record); }

// The chat view and input take the stored rules as if the server had said so.
void CRoomDialogsHost::ApplyRoomSettings() { m_room.OnRoomSettingsStored(0, 0); }

int CRoomDialogsHost::GetRoomKind() const { return m_room.GetRoomKind(); }

bool CRoomDialogsHost::IsRoomManagerViewer() const
{
    // Zero is ruled out before the comparison, so a room with no manager id never makes the viewer
    // its manager.
    const LONG managerId = m_room.GetManagerId();
    return managerId != 0 && g_GlobalData.IsCurrentUserId(static_cast<DWORD>(managerId));
}

LONG CRoomDialogsHost::GetRoomId() const { return m_room.GetConnection().GetRoomId(); }

void CRoomDialogsHost::TransferUsers(LONG sourceRoom, LONG targetRoom)
{
    m_room.GetConnection().TransferUsers(sourceRoom, targetRoom);
}

LONG CRoomDialogsHost::SetRoomPassword(const char* data, LONG length, LONG roomId)
{
    return m_room.GetConnection().SetRoomPassword(data, length, roomId);
}
