// The room window's mic seats: finding a user's seat and taking a user off
// his mic; the private seats are the room's private-mic part.
#include "player_dlg.h"

#include "global_data.h"
#include "room_viewer_state.h"

int CPlayerDlg::FindMicSeat(LONG userId)
{
    if (userId == 0)
        return 0;
    for (int seat = 1; seat <= 3; ++seat)
        if (GetMicUserId(seat) == userId)
            return seat;
    return m_privateMics.FindSeat(userId);
}

void CPlayerDlg::OnMicDown()
{
    const LONG target = m_userMenu.GetMenuTarget().userId;
    if (target == 0)
        return;
    MicRequestRecord record{g_GlobalData.CurrentUser.userId, 1, 0, target};
    const bool fansSeats = m_nRoomKind == 4 || m_nRoomKind == 6 || m_nRoomKind == 10 || m_nRoomKind == 11;
    if (GetMicUserId(1) == target || (!fansSeats && (GetMicUserId(2) == target || GetMicUserId(3) == target))) {
        g_RoomViewer().OwnMicSeatFlag = 0;
        record.operation = 3;
        m_connection.MicRequest(&record);
        m_visit.StopAutoMicTimer();
    } else if (m_userMenu.GetMenuTarget().stateBits & 0x4) {
        m_privateMics.Request(target, 0, 0);
    } else {
        m_connection.MicRequest(&record);
        m_visit.StopAutoMicTimer();
    }
}
