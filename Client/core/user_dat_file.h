// The per-user record file Config\<user id>.DAT: small counters of the gift
// subsystem that hold for one calendar week. Little-endian: the week stamp,
// the record count, the record size (16) and the records.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)
struct UserDatRecord {
    LONG propId;
    LONG secondKey; // the gift subsystem selects records by it too
    DWORD valueA;
    DWORD valueB;
};
#pragma pack(pop)
static_assert(sizeof(UserDatRecord) == 16);

struct UserDatContents {
    LONG weekStamp = 0; // seconds since 1970 when the set was started
    // False when the header's record size or count does not fit the file;
    // the records are then left out.
    bool recordsValid = false;
    std::vector<UserDatRecord> records;
};

// Nothing when the bytes are too short to hold a header.
std::optional<UserDatContents> ParseUserDat(std::string_view bytes);
std::string SerializeUserDat(LONG weekStamp, const std::vector<UserDatRecord>& records);

// The week rule, in local time (weekdays Monday to Sunday): a set is over
// after 168 hours, when the weekday has gone back past Sunday, when the same
// weekday comes round more than 12 hours later, or when the clock is earlier
// than the stamp.
bool IsUserDatExpired(long long weekStamp, long long now);
