// The weekly gift tally: one record per (prop, other user) with what the
// viewer sent to and received from that user this week.
#pragma once

#include "user_dat_file.h"

#include <vector>

// UserDatRecord as the tally reads it: propId, the other user's id
// (secondKey), the sent value (valueA) and the received value (valueB).
struct GiftTally {
    LONG weekStamp = 0;
    std::vector<UserDatRecord>* records = nullptr;
};

enum class TallyLookup { Found, Missing, Reset };

// A week that has ended empties the table (the caller clears its file),
// zeroes `out` and starts the week at `now`. Otherwise the stamp moves to
// `now` and the first record of the pair is copied out (Found), or `out` is
// left untouched (Missing).
TallyLookup QueryGiftTally(GiftTally& tally, LONG propId, LONG userId, long long now, UserDatRecord& out);

// Records one successful gift: props whose gifts add up (fireworks,
// spreading, god of wealth) add the amount, all others store it. Returns
// the record and whether it was appended.
struct TallyChange {
    UserDatRecord record;
    bool appended;
};
TallyChange UpdateGiftTally(GiftTally& tally, LONG propId, LONG userId, LONG amount, bool received);
