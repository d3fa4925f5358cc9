/*
 * Lets the mic bar reach its room through a narrow interface: each call is passed on to the room
 * object, or to the connection or seat list that the room hands out. The methods store nothing
 * themselves, so an answer reflects the room at the time of the call.
 */
#include "mic_bar_room.h"

#include "player_dlg.h"

int CPlayerDlgMicBarRoom::GetRoomKind() { return m_room.GetRoomKind(); }

LONG CPlayerDlgMicBarRoom::GetMicUserId(int seat) { return m_room.GetMicUserId(seat); }

bool CPlayerDlgMicBarRoom::GetUser(LONG userId, RoomUserRecord& out)
{
    return m_room.GetConnection().GetUser(userId, &out) != 0;
}

void CPlayerDlgMicBarRoom::MicRequest(const MicRequestRecord& record) { m_room.GetConnection().MicRequest(&record); }

void CPlayerDlgMicBarRoom::StopAutoMicTimer() { m_room.StopAutoMicTimer(); }

void CPlayerDlgMicBarRoom::RequestPrivateMic(LONG userId, int up, int consent)
{
    m_room.RequestPrivateMic(userId, up, consent);
}

void CPlayerDlgMicBarRoom::ShowPrivateMicManager() { m_room.ShowPrivateMicManager(); }

size_t CPlayerDlgMicBarRoom::PrivateMicSeatCount(bool consent)
{
    // The lock is held until the count has been taken; being recursive, it may already belong to
    // the calling thread.
    std::lock_guard<std::recursive_mutex> hold(m_room.MicSeats().Lock());
    return m_room.MicSeats().Count(consent);
}

void CPlayerDlgMicBarRoom::OnMicQueueFolded(int folded) { m_room.SetMicQueueCollapsed(folded); }

std::optional<RoomUserRecord> CPlayerDlgMicBarRoom::FindUser(LONG userId)
{
    return m_room.GetConnection().FindUser(userId);
}

std::optional<RoomUserRecord> CPlayerDlgMicBarRoom::SetMicPosition(LONG userId, LONG position)
{
    return m_room.GetConnection().SetUserMicPosition(userId, position);
}
