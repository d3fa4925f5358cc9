// One request to enter a room, whatever asked for it (hall page, web link,
// command line, hall text reply, the automatic room, the room window).
#pragma once

#include "wintypes.h"

struct RoomEntryRequest {
    LONG reserved = 0;
    DWORD roomId = 0;                 // 0: the room is busy
    DWORD address = 0;                // network order; 0: look it up
    LONG port = 0;                    // 0: the default
    LONG roomKind = 0;
    const char16_t* streamUrl = nullptr;
    const char16_t* ticketText = nullptr;
    LONG noStream = 0;
    LONG reserved2 = 0;
    LONG invisible = 0;               // honoured for managers only
    const char16_t* gameName = nullptr;
    LONG gameId = 0;
    LONG partnerCode = 0;             // 0: the client's own partner id
};
