// The packets the session builds itself: the enter sequence (join, join
// names, login), the keep-alive and the two leave messages.
#pragma once

#include "room_packet.h"
#include "room_records.h"
#include "room_user_record.h"

constexpr size_t kWireUserSize = 172;

// The wire form of a user record: texts as UTF-8, the fields a client does
// not send zeroed.
void WriteWireUser(BYTE* out, const RoomUserRecord& user);

// Sent as two writes, header then body.
template <size_t BodySize>
struct TwoPartPacket {
    std::array<BYTE, kPacketHeaderSize> header{};
    std::array<BYTE, BodySize> body{};
};

// 0x2000, 280 bytes: word 2 the own user id, word 4 the room, word 5 the
// reconnect count, word 8 the enter value; the wire user record, then the
// login data of the login record.
TwoPartPacket<236> BuildJoin(const RoomPacketContext& context, LONG roomId, LONG reconnectCount, LONG enterValue,
                             const RoomUserRecord& own, const RoomLoginRecord& login);
// 0x2018, 120 bytes: the user extra record with its texts as UTF-8.
TwoPartPacket<76> BuildJoinNames(const RoomPacketContext& context, LONG ownUserId, LONG roomId,
                                 const RoomUserExtra& extra);
// 0x200B, 180 bytes: word 4 the room, word 9 the login value, the login record.
std::array<BYTE, 180> BuildLogin(const RoomPacketContext& context, LONG roomId, LONG loginValue,
                                 const RoomLoginRecord& login);
// 0x2002, 72 bytes: word 9 the counter; session id, first value, room id,
// second value (0 when the first is 0).
std::array<BYTE, 72> BuildKeepAlive(const RoomPacketContext& context, LONG counter, LONG roomId, LONG first,
                                    LONG second);
// 0x200C: word 4 the room, word 5 the value, word 9 the id itself.
std::array<BYTE, kPacketHeaderSize> BuildQuit(const RoomPacketContext& context, LONG roomId, LONG value);
// 0x2001: word 9 the id itself.
std::array<BYTE, kPacketHeaderSize> BuildLeave(const RoomPacketContext& context);
