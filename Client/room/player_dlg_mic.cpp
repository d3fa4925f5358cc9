// The room window's private mic seats: asking for a seat, leaving one, and
// the rules on watching a seat.
#include "player_dlg.h"

#include "global_data.h"
#include "room_viewer_state.h"

// Asks for a seat (operation 2, with the seat number FreeSeat picks from the list consent selects)
// or gives one up (operation 3, seat 0). Consent plays no part in leaving, because both lists are
// searched.
int CPlayerDlg::RequestPrivateMic(LONG userId, int up, int consent)
{
    const LONG own = g_GlobalData.CurrentUser.userId;
    if (up) {
        const MicRequestRecord record{own, 2, m_micSeats.FreeSeat(consent != 0), userId};
        return m_connection.MicRequest(&record);
    }
    bool seated;
    {
        // One hold covers both lookups, so the lists can't change between them; it ends before the
        // request goes out.
        std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
        seated = m_micSeats.Find(true, userId) || m_micSeats.Find(false, userId);
    }
    if (!seated)
        return 0;
    if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)))
        g_RoomViewer().OwnMicSeatFlag = 0;
    const MicRequestRecord record{own, 3, 0, userId};
    return m_connection.MicRequest(&record);
}

int CPlayerDlg::FindMicSeat(LONG userId)
{
    // An empty seat reports user 0, so without this check id 0 would match the first free seat.
    if (userId == 0)
        return 0;
    // Seats 1 to 3 are asked first; the private lists are searched only for a user on none of
    // them, the consent list before the other.
    for (int seat = 1; seat <= 3; ++seat)
        if (GetMicUserId(seat) == userId)
            return seat;
    std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
    if (auto e = m_micSeats.Find(true, userId))
        return e->seat;
    if (auto e = m_micSeats.Find(false, userId))
        return e->seat;
    return 0;
}

int CPlayerDlg::NeedsWatchRequest(const RoomUserRecord* record)
{
    const bool popupOpen = record && IsPrivateMicPopupOpen(record->userId);
    return ::NeedsWatchRequest(g_GlobalData.OwnRoomUser.roleWord, record, popupOpen, m_micSeats) ? 1 : 0;
}

int CPlayerDlg::IsConsentMicUser(const RoomUserRecord* record)
{
    return record && m_micSeats.Find(true, record->userId) ? 1 : 0;
}

void CPlayerDlg::OnMicDown()
{
    const LONG target = m_menuTarget.userId;
    if (target == 0)
        return;
    MicRequestRecord record{g_GlobalData.CurrentUser.userId, 1, 0, target};
    // In these kinds only seat 1 counts here: with kind 4, a target on seat 2 goes on to the
    // stateBits test instead of being taken down at once.
    const bool fansSeats = m_nRoomKind == 4 || m_nRoomKind == 6 || m_nRoomKind == 10 || m_nRoomKind == 11;
    if (GetMicUserId(1) == target || (!fansSeats && (GetMicUserId(2) == target || GetMicUserId(3) == target))) {
        g_RoomViewer().OwnMicSeatFlag = 0;
        record.operation = 3;
        m_connection.MicRequest(&record);
        StopAutoMicTimer();
    } else if (m_menuTarget.stateBits & 0x4) {
        RequestPrivateMic(target, 0, 0);
    } else {
        m_connection.MicRequest(&record);
        StopAutoMicTimer();
    }
}

bool CPlayerDlg::IsPrivateMicPopupOpen(LONG) const { return false; }

void CPlayerDlg::ResetMicState()
{
    m_micSeats.Clear();
    m_watchers.clear();
}

void CPlayerDlg::OnPrivateMicVideo(int op, LONG userId)
{
    // Cleared on every call, so it is nonzero afterwards only if operation 1 removed an entry.
    m_nLastReleasedSeat = 0;
    RoomUserRecord record{};
    if (op == 1 || op == 2 || op == 3) {
        if (!m_connection.GetUser(userId, &record))
            return;
        const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
        bool consentEntry = false, vipEntry = false;
        {
            std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
            if (op == 1) {
                // Both lists are emptied of the user; if both held one, the seat from the second
                // list is the one remembered.
                for (bool consent : {true, false})
                    if (auto seat = m_micSeats.Remove(consent, userId))
                        m_nLastReleasedSeat = *seat;
            } else {
                consentEntry = m_micSeats.Find(true, userId).has_value();
                // A consent entry takes precedence, so at most one of the two flags is set and the
                // later calls address a single list.
                vipEntry = !consentEntry && m_micSeats.Find(false, userId).has_value();
            }
        }
        if (op == 3 && (consentEntry || vipEntry))
            m_micSeats.SetWatchPermitted(consentEntry, userId, 0);
        // The close call stands first so that it runs for all three operations; only operation 2
        // that really closed a popup permits watching again.
        if (ClosePrivateMicPopup(userId) && op == 2 && (consentEntry || vipEntry))
            m_micSeats.SetWatchPermitted(consentEntry, userId, 1);
        if (self) {
            g_RoomViewer().OwnMicSeatFlag = 1;
            m_watchers.clear();
        }
    }
}

bool CPlayerDlg::ClosePrivateMicPopup(LONG) { return false; }
