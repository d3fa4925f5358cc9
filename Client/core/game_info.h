// One game page: the card-game pages of the global data object and the games
// of the game list share this record.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

struct GameInfo {
    LONG ID;                  // 0
    LONG COLOR;               // 4
    LONG CATEGORY;            // 8
    LONG height;              // 12
    LONG width;               // 16
    LONG TYPE;                // 20
    WCHAR name[64];           // 24
    // The card-game pages keep their whole link here; the game list reads
    // the same bytes as URL, CONTEXT and PICPATH of 512 characters each.
    WCHAR url[1536];          // 152
};
static_assert(sizeof(GameInfo) == 3224);
static_assert(offsetof(GameInfo, name) == 24 && offsetof(GameInfo, url) == 152);

#pragma pack(pop)
