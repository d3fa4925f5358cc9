/*
 * Turns the week-bound records into bytes and back, and decides when a set has run out. Reading
 * and writing both go byte by byte through the little-endian helpers, so the layout does not
 * depend on the machine. A refused record table still leaves the caller the week stamp.
 */
#include "user_dat_file.h"

#include <ctime>

namespace {

constexpr size_t kHeaderSize = 12;
constexpr LONG kRecordSize = 16;

LONG ReadLong(std::string_view bytes, size_t at)
{
    DWORD value = 0;
    // Starts at the highest byte, so 10 00 00 00 gives 16. The caller must make sure four bytes
    // are there.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<LONG>(value);
}

void AppendLong(std::string& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Monday = 0 .. Sunday = 6.
int LocalWeekday(long long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local = {};
    localtime_r(&time, &local);
    // tm_wday counts from Sunday = 0: Sunday becomes 6 and Monday 0.
    return (local.tm_wday + 6) % 7;
}

} // namespace

std::optional<UserDatContents> ParseUserDat(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    UserDatContents contents;
    contents.weekStamp = ReadLong(bytes, 0);
    const LONG count = ReadLong(bytes, 4);
    const LONG recordSize = ReadLong(bytes, 8);
    // The count must fit the bytes that are there: a negative or huge count
    // would otherwise wrap the size check or allocate without bound.
    const size_t room = (bytes.size() - kHeaderSize) / kRecordSize;
    // A 44-byte file has room for (44 - 12) / 16 = 2 records, so a count of 3 is refused; spare
    // bytes after the counted records are ignored.
    if (recordSize != kRecordSize || count < 0 || static_cast<size_t>(count) > room)
        return contents;
    contents.recordsValid = true;
    contents.records.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < contents.records.size(); ++i) {
        const size_t at = kHeaderSize + i * kRecordSize;
        UserDatRecord& record = contents.records[i];
        record.propId = ReadLong(bytes, at);
        record.secondKey = ReadLong(bytes, at + 4);
        record.valueA = static_cast<DWORD>(ReadLong(bytes, at + 8));
        record.valueB = static_cast<DWORD>(ReadLong(bytes, at + 12));
    }
    return contents;
}

std::string SerializeUserDat(LONG weekStamp, const std::vector<UserDatRecord>& records)
{
    std::string out;
    out.reserve(kHeaderSize + records.size() * kRecordSize);
    AppendLong(out, static_cast<DWORD>(weekStamp));
    AppendLong(out, static_cast<DWORD>(records.size()));
    AppendLong(out, kRecordSize);
    for (const UserDatRecord& record : records) {
        AppendLong(out, static_cast<DWORD>(record.propId));
        AppendLong(out, static_cast<DWORD>(record.secondKey));
        AppendLong(out, record.valueA);
        AppendLong(out, record.valueB);
    }
    return out;
}

bool IsUserDatExpired(long long weekStamp, long long now)
{
    if (now < weekStamp)
        return true;
    // Whole hours only: 168 hours and 59 minutes still count as 168.
    const long long hours = (now - weekStamp) / 3600;
    const int today = LocalWeekday(now);
    const int stampDay = LocalWeekday(weekStamp);
    // For a Wednesday stamp (2), the next Monday (0) ends the set. The 168-hour test is needed for
    // later weekdays of a following week, such as Friday (4) nine days on.
    return hours > 168 || today < stampDay || (today == stampDay && hours > 12);
}
