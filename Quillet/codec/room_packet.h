// What every packet the session sends carries in its header: word 0 the
// whole length, word 1 the message id, word 2 the session id, word 6 the
// client value, word 10 the client version; every other word is 0 until a
// message sets it.
#pragma once

#include "packet_header.h"
#include "room_message.h"

#include <array>
#include <vector>

struct RoomPacketContext {
    LONG sessionId = 0;
    LONG clientValue = 0;
    LONG clientVersion = 0;
    LONG roomId = 0; // the session's room, for the requests that report it
};

PacketHeader RoomHeader(const RoomPacketContext& context, RoomMessage id, size_t length);

// A header-only packet with word 4 set (0x2008, 0x1FFD, 0x1FFF and others).
std::array<BYTE, kPacketHeaderSize> BuildWord4Packet(const RoomPacketContext& context, RoomMessage id, LONG word4);
