// The binary gift request the room connection sends: a 44-byte head and a
// block of length-prefixed UTF-16 names, in a zeroed 1,024-byte buffer.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <array>
#include <cstddef>
#include <vector>

constexpr size_t kGiftRequestHead = 44;
constexpr size_t kGiftRequestBuffer = 1024;

struct GiftRequestFields {
    LONG senderId = 0;
    LONG receiverId = 0;
    LONG propId = 0;
    LONG count = 0;
    LONG money = 0;        // the sender's dot-money balance
    LONG value = 0;        // the sent value of the weekly tally
    WORD receiverClass = 0;
    BYTE flag = 0;
    LONG amount = 0;
    std::vector<CString> names; // sender, receiver or room, and a message
};

using GiftRequestBytes = std::array<BYTE, kGiftRequestBuffer>;

// Names that would pass the buffer are cut to what fits (whole characters);
// names after a full buffer are left out.
GiftRequestBytes BuildGiftRequest(const GiftRequestFields& fields);
