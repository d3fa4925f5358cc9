/*
 * Keeps one room's mic seats and queue, and answers each request with 0 or an error code. Apply
 * checks the target and the asker's right before it changes anything. A user holds at most one
 * place, seat or queue, because taking a seat goes through Leave first and queueing is refused to
 * the seated.
 */
#include "room_mic_seats.h"

#include "room_rights.h"

#include <algorithm>

namespace fake {

int32_t RoomMicSeats::SeatOf(int32_t userId) const
{
    for (const auto& [seat, user] : m_seats)
        if (user == userId)
            return seat;
    // 0 can mean no seat because Apply hands out seats from 1.
    return 0;
}

int32_t RoomMicSeats::QueuePlace(int32_t userId) const
{
    auto it = std::find(m_queue.begin(), m_queue.end(), userId);
    return it == m_queue.end() ? 0 : kFirstQueuePlace + static_cast<int32_t>(it - m_queue.begin());
}

void RoomMicSeats::Leave(int32_t userId)
{
    if (int32_t seat = SeatOf(userId))
        m_seats.erase(seat);
    std::erase(m_queue, userId);
}

int32_t RoomMicSeats::Apply(const MicRequest& r, bool mayManage)
{
    if (r.targetId == 0)
        return kNoSuchSeat;
    if (r.targetId != r.ownId && !mayManage)
        return kNoRight;
    switch (r.operation) {
    case 0:
        if (!QueuePlace(r.targetId) && !SeatOf(r.targetId))
            m_queue.push_back(r.targetId);
        // Queueing twice succeeds and keeps the old place; a seated user gets kNoSuchSeat.
        return QueuePlace(r.targetId) ? 0 : kNoSuchSeat;
    case 1:
        Leave(r.targetId);
        return 0;
    case 2: {
        if (r.seat < 1 || r.seat > kMaxMicSeat)
            return kNoSuchSeat;
        auto held = m_seats.find(r.seat);
        // Tested before Leave, so a refused user keeps the place he had.
        if (held != m_seats.end() && held->second != r.targetId)
            return kSeatTaken;
        Leave(r.targetId);
        m_seats[r.seat] = r.targetId;
        return 0;
    }
    case 3:
        if (!SeatOf(r.targetId))
            return kNoSuchSeat;
        Leave(r.targetId);
        return 0;
    default:
        return kNoSuchSeat;
    }
}

} // namespace fake
