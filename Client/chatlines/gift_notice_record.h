// A gift event as the room server reports it: a fixed part of 68 bytes and
// a data area with the names. Little-endian.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)

struct GiftNoticeRecord {
    WORD size;            // 0: 68 in records built here
    SHORT dataLength;     // 2: bytes of the data area at 68
    LONG senderId;        // 4: 0 for a golden-egg prize
    LONG receiverId;      // 8
    LONG propId;          // 12
    LONG directCount;     // 16: the count of the direct line
    LONG reserved20;      // 20
    LONG count;           // 24: summary count, and the queue's unit lines
    BYTE reserved28[8];   // 28
    LONG totalBase;       // 36: base of the "共" figure
    LONG roomId;          // 40
    BYTE awardCount;      // 44
    BYTE serverNumber;    // 45
    BYTE pictureKind;     // 46: 1 or 2, one picture per unit
    BYTE reserved47;      // 47
    LONG time;            // 48: seconds since 1970, UTC
    BYTE reserved52[4];   // 52
    BYTE senderHidden;    // 56
    BYTE receiverHidden;  // 57
    WORD otherRoom;       // 58: the receiver is in another room
    LONG otherRoomNumber; // 60
    DWORD money;          // 64
};
static_assert(sizeof(GiftNoticeRecord) == 68);

#pragma pack(pop)

// A record with its strings read, as the gift lines take it.
struct GiftNotice {
    GiftNoticeRecord record = {};
    CString sender, receiver, note;
};

// Reads the fixed part and up to three strings (each an int32 byte length,
// counted as 0 to 512, then UTF-16 text) while they end inside the data
// area; reading stops at the first that does not. False when the fixed
// part is short.
bool ReadGiftNotice(const void* data, size_t size, GiftNotice& notice);
// A gift record as WM_BROADCAST_LINE carries it: the fixed part and the
// whole data area its length names, zero-filled past the bytes at hand,
// so that the receiving window may read that far. Empty without a fixed part.
std::vector<BYTE> BroadcastLineRecord(const void* gift, size_t size);
// The bytes such a record holds.
size_t BroadcastLineSize(const void* record);
