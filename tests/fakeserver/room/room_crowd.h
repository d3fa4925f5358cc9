// A crowded room for the fake: members of every rank, guests and invisible
// staff, and a churn of arrivals, departures, mic, manager and invisibility
// changes at a steady rate.
#pragma once

#include "room_wire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

// Ids from 40,000,001 (guests from 1,000,000,001), names "成员N" or "游客N".
std::vector<WireUser> MakeCrowd(int32_t roomId, int count);

// The users as item-3 lists: the first frame (the login reply, its other
// items `firstExtra` bytes) and the frames after it, each under the limit.
struct UserListFrames {
    std::string firstItems;
    std::vector<std::string> laterItems; // bodies of 0x2000 frames
};
constexpr size_t kRoomFrameLimit = 512000;
UserListFrames SplitUserList(const std::vector<WireUser>& users, size_t firstExtra);

// One churn event each call, in turn.
struct ChurnStep {
    enum Kind { Enter, Leave, MicJoin, MicLeave, Manager, Invisible } kind = Enter;
    static constexpr int kKinds = 6;
};

struct ChurnGenerator {
    int32_t roomId = 0;
    double perSecond = 0;
};

} // namespace fake
