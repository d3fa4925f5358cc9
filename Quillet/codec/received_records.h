// The received records whose texts arrive as UTF-8 in fixed fields: where
// the fields lie, and the copy that hands them over as UTF-16.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <span>

struct TextField {
    size_t offset;
    size_t width;
};

// The user record (second text first, then the name).
inline constexpr TextField kUserTexts[] = {{76, 44}, {12, 64}};
inline constexpr TextField kRoomInfoTexts[] = {{12, 64}};
// Room data of kinds 15, 3 and 5 keeps the bytes behind the sender's name as
// the sending client gave them (room_data_kinds.h); so does item 26, whose
// chat record at 80 every reader takes as it was sent.
inline constexpr TextField kRoomTextName[] = {{16, 64}};
inline constexpr TextField kHornName[] = {{16, 48}};
inline constexpr TextField kBroadcastTexts[] = {{16, 64}, {80, 1024}};
inline constexpr TextField kRecord368Texts[] = {{24, 64}, {88, 280}};
inline constexpr TextField kItem10Texts[] = {{8, 64}};
inline constexpr TextField kItem12Texts[] = {{16, 64}};
inline constexpr TextField kCarTexts[] = {{8, 32}};
// A record of the record list of notification 3, and the data of notification 4.
inline constexpr TextField kNotify3Texts[] = {{12, 64}};
inline constexpr TextField kNotify4Texts[] = {{20, 64}};

// The end of the last field: a record shorter than this cannot hold its texts.
size_t TextsEnd(std::span<const TextField> fields);

// `out` becomes a copy of the `size` bytes of `source` with every field
// that lies inside them converted from UTF-8 to UTF-16. The two must not overlap.
void CopyWithWideTexts(BYTE* out, const BYTE* source, size_t size, std::span<const TextField> fields);
