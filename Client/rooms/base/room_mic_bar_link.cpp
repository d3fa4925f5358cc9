/*
 * Hands the mic bars' calls on to the room window and keeps no state but the reference to it. User
 * lookups, position changes and mic requests go to the room's connection, private-mic calls to its
 * private mics, the timer to its visit.
 */
#include "room_mic_bar_link.h"

#include "player_dlg.h"

int CRoomMicBarLink::GetRoomKind() { return m_room.GetRoomKind(); }

LONG CRoomMicBarLink::GetMicUserId(int seat) { return m_room.GetMicUserId(seat); }

bool CRoomMicBarLink::GetUser(LONG userId, RoomUserRecord& out)
{
    return m_room.GetConnection().GetUser(userId, &out) != 0;
}

void CRoomMicBarLink::MicRequest(const MicRequestRecord& record) { m_room.GetConnection().MicRequest(&record); }

void CRoomMicBarLink::StopAutoMicTimer() { m_room.Visit().StopAutoMicTimer(); }

void CRoomMicBarLink::RequestPrivateMic(LONG userId, int up, int consent)
{
    m_room.PrivateMics().Request(userId, up, consent);
}

void CRoomMicBarLink::ShowPrivateMicManager() { m_room.PrivateMics().ShowManager(); }

// The lock is held only while counting; the number can be out of date as soon as it is returned,
// since the lists are free to change again.
size_t CRoomMicBarLink::PrivateMicSeatCount(bool consent)
{
    std::lock_guard<std::recursive_mutex> hold(m_room.PrivateMics().Seats().Lock());
    return m_room.PrivateMics().Seats().Count(consent);
}

void CRoomMicBarLink::OnMicQueueFolded(int folded) { m_room.SetMicQueueCollapsed(folded); }

std::optional<RoomUserRecord> CRoomMicBarLink::FindUser(LONG userId)
{
    return m_room.GetConnection().FindUser(userId);
}

std::optional<RoomUserRecord> CRoomMicBarLink::SetMicPosition(LONG userId, LONG position)
{
    return m_room.GetConnection().SetUserMicPosition(userId, position);
}
