// The room's jackpot as the caption bars see it: the last grand-prize
// winner (item 23, 140 bytes) and the pool (item 22), sent after each entry.
#pragma once

#include <cstdint>
#include <string>

namespace fake {

struct JackpotWin {
    int32_t userId = 0;     // 0: nobody has won yet
    int32_t prize = 0;      // coupons
    std::string name;       // UTF-8
    int32_t kindId = 0;     // a partner site's id of the hall's list
    std::string roomName;   // UTF-8
};

// The winner's id at 0, the prize at 4, the name's byte length at 12 and
// the name (UTF-16) at 16, then 4 bytes, the kind id, the room name's byte
// length and the room name; cut to 140 bytes.
std::string WriteJackpotRecord(const JackpotWin& win);
// As it goes on the wire, with any byte length stated (for lengths that lie).
std::string WriteJackpotRecord(const JackpotWin& win, int32_t nameLength, int32_t roomLength);

} // namespace fake
