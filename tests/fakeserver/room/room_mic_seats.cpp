#include "room_mic_seats.h"

#include "room_rights.h"

namespace fake {

int32_t RoomMicSeats::SeatOf(int32_t userId) const
{
    for (const auto& [seat, user] : m_seats)
        if (user == userId)
            return seat;
    return 0;
}

void RoomMicSeats::Leave(int32_t userId)
{
    if (int32_t seat = SeatOf(userId))
        m_seats.erase(seat);
    m_queue.erase(userId);
}

int32_t RoomMicSeats::Apply(const MicRequest& r, bool mayManage)
{
    if (r.targetId == 0)
        return kNoSuchSeat;
    if (r.targetId != r.ownId && !mayManage)
        return kNoRight;
    switch (r.operation) {
    case 0:
        m_queue.insert(r.targetId);
        return 0;
    case 1:
        Leave(r.targetId);
        return 0;
    case 2: {
        if (r.seat < 1 || r.seat > kMaxMicSeat)
            return kNoSuchSeat;
        auto held = m_seats.find(r.seat);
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
