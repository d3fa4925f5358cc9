// One user of a room as Quillet reports it and the room windows
// keep it; the global data object holds the viewer's own. Texts are UTF-16
// in memory (the wire form carries UTF-8 in the same places).
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

struct RoomUserRecord {
    LONG firstValue;          // 0, replaced by the user-update notice
    LONG stateBits;           // 4: 0x1 capture device / muted, 0x2 and 0x4 seats
    LONG userId;              // 8
    WCHAR name[32];           // 12
    WCHAR secondText[28];     // 76, up to byte 131 (the avatar file name)
    LONG eventWordA;          // 132
    LONG eventWordB;          // 136, 0x2 marks a temporary room manager
    DWORD roleWord;           // 140
    LONG value1;              // 144, points
    LONG value2;              // 148, wealth level
    LONG reserved152;         // 152
    LONG value156;            // 156, replaced by the user-update notice
    LONG balance;             // 160
    LONG seatValue;           // 164
    WORD pairValue1;          // 168
    WORD pairValue2;          // 170
};
static_assert(sizeof(RoomUserRecord) == 172);
static_assert(offsetof(RoomUserRecord, stateBits) == 4 && offsetof(RoomUserRecord, userId) == 8);
static_assert(offsetof(RoomUserRecord, name) == 12 && offsetof(RoomUserRecord, secondText) == 76);
static_assert(offsetof(RoomUserRecord, eventWordA) == 132 && offsetof(RoomUserRecord, eventWordB) == 136);
static_assert(offsetof(RoomUserRecord, roleWord) == 140 && offsetof(RoomUserRecord, value1) == 144);
static_assert(offsetof(RoomUserRecord, value2) == 148 && offsetof(RoomUserRecord, balance) == 160);
static_assert(offsetof(RoomUserRecord, pairValue1) == 168 && offsetof(RoomUserRecord, pairValue2) == 170);

#pragma pack(pop)
