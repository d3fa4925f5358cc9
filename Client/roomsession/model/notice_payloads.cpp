/*
 * Turns raw notice bytes into plain structures without trusting the lengths and counts inside
 * them. Each reader first checks that the fixed header is present and returns nothing if it is
 * not; the lists are then cut to the entries that really arrived, so a short payload gives a
 * shorter list rather than a failure.
 */
#include "notice_payloads.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD kActivityRewardKind = 278;

// Copies bytes because a field may sit at an unaligned address. It checks no bounds; the caller
// must have done so.
template <typename T>
T Read(const BYTE* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// A count from the wire, cut to the whole entries that fit from offset.
size_t FittingCount(LONG count, size_t size, size_t offset, size_t entrySize)
{
    // The offset test keeps the unsigned subtraction below from wrapping. With size 50, offset 24
    // and 8-byte entries, a count of 10 becomes 26 / 8 = 3.
    if (count <= 0 || offset > size)
        return 0;
    return std::min(static_cast<size_t>(count), (size - offset) / entrySize);
}

} // namespace

std::optional<ActivityReward> ReadActivityReward(const BYTE* record, size_t size)
{
    constexpr size_t kKind = 28, kLength = 30, kTotal = 32, kItems = 36, kItemSize = 12;
    if (!record || size < kItems)
        return std::nullopt;
    const WORD length = Read<WORD>(record, kLength);
    if (Read<WORD>(record, kKind) != kActivityRewardKind || length < 4)
        return std::nullopt;
    const LONG total = Read<LONG>(record, kTotal);
    // The length also covers the 4-byte total itself: length 16 goes with total 12, one full item.
    if (total != static_cast<LONG>(length) - 4)
        return std::nullopt;
    const size_t end = std::min(kItems + static_cast<size_t>(total), size);
    ActivityReward reward;
    // An accepted item length never exceeds end - at, so the subtraction cannot wrap.
    for (size_t at = kItems; end - at >= 4;) {
        const DWORD itemLength = Read<DWORD>(record, at);
        if (itemLength == 0 || itemLength > end - at)
            break;
        // Shorter items hold no complete value and are stepped over. If an id repeats, the last
        // value wins.
        if (itemLength >= kItemSize) {
            const LONG value = Read<LONG>(record, at + 8);
            switch (Read<LONG>(record, at + 4)) {
            case 1: reward.roomId = value; break;
            case 2: reward.effects = std::clamp<LONG>(value, 0, kMaxActivityEffects); break;
            case 4: reward.points = value; break;
            case 5: reward.userId = value; break;
            default: break;
            }
        }
        at += itemLength;
    }
    return reward;
}

std::optional<GrabStarList> ReadGrabStarList(const BYTE* payload, size_t size, size_t countOffset)
{
    constexpr size_t kPairs = 24;
    // The count must lie inside the 24 header bytes: offset 20 just fits, as 20 + 4 = 24.
    if (!payload || size < kPairs || countOffset + 4 > kPairs)
        return std::nullopt;
    GrabStarList list;
    list.value12 = Read<LONG>(payload, 12);
    list.value16 = Read<LONG>(payload, 16);
    list.value20 = Read<LONG>(payload, 20);
    const size_t count = FittingCount(Read<LONG>(payload, countOffset), size, kPairs, 8);
    for (size_t i = 0; i < count; ++i)
        list.pairs.emplace_back(Read<LONG>(payload, kPairs + 8 * i), Read<LONG>(payload, kPairs + 8 * i + 4));
    return list;
}

std::optional<std::vector<LONG>> ReadStarPropIds(const BYTE* payload, size_t size, size_t countOffset)
{
    if (!payload || size < countOffset + 4)
        return std::nullopt;
    const size_t first = countOffset + 4;
    const size_t count = FittingCount(Read<LONG>(payload, countOffset), size, first, 4);
    std::vector<LONG> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(Read<LONG>(payload, first + 4 * i));
    return ids;
}

std::optional<CatalogueChunkHeader> ReadCatalogueChunkHeader(const BYTE* payload, size_t size)
{
    if (!payload || size < kCatalogueChunkTextOffset)
        return std::nullopt;
    return CatalogueChunkHeader{Read<short>(payload, 8), Read<short>(payload, 10), Read<short>(payload, 12)};
}
