// The records the room connection keeps or builds for Quillet, besides those
// Quillet declares. Little-endian, packed.
#pragma once

#include "cstring.h"
#include "room_records.h"
#include "room_user_record.h"

#include <array>

#pragma pack(push, 1)

// The room's chat settings as the room server reports them.
struct RoomChatSettings {
    BYTE head[8];  // 0, carried as received
    DWORD options; // 8, bit 1 << k for option kind k
    LONG interval; // 12, minimum speaking interval in seconds
};
static_assert(sizeof(RoomChatSettings) == 16);

#pragma pack(pop)

// The own extra record (76 bytes): own id, the account's validity value, its
// two narrow texts widened and cut to 16 and 18 units.
RoomUserExtra BuildUserExtra(LONG userId, LONG valid, const char* firstText, size_t firstSize, const char* secondText,
                             size_t secondSize);

// The user-info record (140 bytes): size, 0, own id, room id, then the items
// nick name, partner byte, room name (0 without a window) and room id, each
// an int32 length and its bytes, never past byte 124 of the item area.
std::array<BYTE, 140> BuildUserInfo(LONG userId, LONG roomId, const char16_t* nick, BYTE partner,
                                    const CString* roomName);

// The temporary-manager record (20 bytes).
std::array<BYTE, 20> BuildTempManager(WORD operation, LONG userId, LONG targetId, LONG roomId);

// The AV report: 28 bytes of values, zero to the 32 that Quillet sends.
RoomAVReport BuildAVReport(LONG first, LONG second, LONG third, LONG roomId);
