// The room requests (0x200D): the 16-byte request sub-header (its length,
// the data length, the argument in two halves, the session id, the
// sub-command) and the data. Word 4 is the room id given, unless a builder
// says the session's. An empty packet means refused: the data would not fit
// the request buffer (1988 data bytes, 4036 for sub-commands 4 and 5).
#pragma once

#include "room_packet.h"

constexpr size_t kMaxRoomRequestData = 2048 - 60;
constexpr size_t kMaxLargeRoomRequestData = 4096 - 60;

// Sub-command 1 (flag 0) or 10; the gift record's size is the sum of its first two uint16.
std::vector<BYTE> BuildGift(const RoomPacketContext& context, LONG roomId, const void* gift, LONG flag);
// Sub-command 2: 32 bytes of data.
std::vector<BYTE> BuildRequest2(const RoomPacketContext& context, LONG roomId, LONG a, LONG b, LONG c);
// Sub-command 3: int32 8, int32 value.
std::vector<BYTE> BuildRequest3(const RoomPacketContext& context, LONG roomId, LONG value);
// Sub-command 4 (size = sum of the first two uint16) and 5 (size = the first uint16).
std::vector<BYTE> BuildRequest4(const RoomPacketContext& context, LONG roomId, const void* record);
std::vector<BYTE> BuildRequest5(const RoomPacketContext& context, LONG roomId, const void* record);
// Sub-commands 6 (set manager) and 12 (black list): 16 bytes of data.
std::vector<BYTE> BuildManagerRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG value,
                                      LONG b);
// Sub-command 7: 16 bytes of data.
std::vector<BYTE> BuildExchangePoints(const RoomPacketContext& context, LONG roomId, LONG value);
// Sub-command 8 (size = the first uint16).
std::vector<BYTE> BuildRequest8(const RoomPacketContext& context, LONG roomId, const void* record);
// Sub-command 9: the horn dialogs' record copied as it is; refused above 1024 bytes.
std::vector<BYTE> BuildHorn(const RoomPacketContext& context, const void* text, LONG byteLength, LONG roomId, LONG a,
                            LONG b);
// Sub-command 11 (size = the first uint16); word 4 the session's room.
std::vector<BYTE> BuildUpdateUserInfo(const RoomPacketContext& context, const void* record);
// No data, word 4 the session's room (13, 17, 24, 25).
std::vector<BYTE> BuildBareRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG argument);
// The caller's bytes as they are (23, 26).
std::vector<BYTE> BuildDataRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG argument,
                                   const void* data, LONG length);
// The caller's text with one NUL added (27, 28, 30, 31).
std::vector<BYTE> BuildTextRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG argument,
                                   const char* text, LONG length);
