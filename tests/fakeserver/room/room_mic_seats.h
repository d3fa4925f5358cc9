// The fake room server's mic seats of one room: public seats 1 to 3,
// private seats 4 and up, and the queue, whose places count from 14 in the
// order of joining. A request names the one who asks, the operation, the
// seat and the user it is about: 0 queue, 1 leave the mic, 2 take the seat,
// 3 release it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace fake {

constexpr int32_t kMaxMicSeat = 13;
constexpr int32_t kFirstQueuePlace = 14;
// The seat is somebody else's, or the request names no usable seat.
constexpr int32_t kSeatTaken = 21767;
constexpr int32_t kNoSuchSeat = 21768;

struct MicRequest {
    int32_t ownId = 0, operation = 0, seat = 0, targetId = 0;
};

class RoomMicSeats {
public:
    // 0 when done; mayManage: the asker outranks the user the request is
    // about (needed unless he asks for himself).
    int32_t Apply(const MicRequest& request, bool mayManage);
    // Seat → user.
    const std::map<int32_t, int32_t>& Seats() const { return m_seats; }
    int32_t SeatOf(int32_t userId) const;
    // 14 for the first in the queue, 15 for the next; 0 when not queued.
    int32_t QueuePlace(int32_t userId) const;
    // In the order of joining.
    const std::vector<int32_t>& Queue() const { return m_queue; }
    void Leave(int32_t userId);

private:
    std::map<int32_t, int32_t> m_seats;
    std::vector<int32_t> m_queue;
};

} // namespace fake
