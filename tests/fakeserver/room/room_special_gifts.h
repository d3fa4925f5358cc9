// The special gifts' records the fake writes with its own code: a lucky
// gift's award notice (a gift notice with its award block) and the
// star-grab and point-exchange answers.
#pragma once

#include "room_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct LuckyAward {
    int32_t amount = 0;
    int16_t multiplier = 0;
};

// The gift notice with byte 44 set, then a 68-byte head whose word at 2 is
// the award list's length, then 8 bytes an award (amount, multiplier, 2 zero).
std::string WriteLuckyAwardNotice(const GiftNotice& gift, const std::vector<LuckyAward>& awards);

// The wins of a lucky package prop, as its result's "wininfo" carries them.
struct LuckyWins {
    int32_t times[3] = {}; // 10x, 50x, 500x
    int32_t wins[3] = {};
};
std::string LuckyWinsJson(const LuckyWins& wins);

// What the room's others hear of a lucky package prop: a room chat record
// (540 bytes) from the sender (12) of kind 277 (28) whose text (its length
// at 30, from 32) is the sender's answer with its "wininfo".
std::string WriteLuckyBoxSummary(int32_t senderId, const std::string& answer);

// The point exchange's answer: source and destination user, the new points
// at 16, the new dot money at 20, the result at 24.
std::string WritePointsResult(int32_t userId, int32_t points, int32_t dotMoney, int32_t result);

} // namespace fake
