// One accepted reply of a hall request: its header and the datagram.
#pragma once

#include "packet_header.h"

struct HallReply {
    static constexpr int kCapacity = 1536;

    PacketHeader header;
    BYTE bytes[kCapacity] = {};
    int length = 0;

    LONG command() const { return header.word[1]; }
    const BYTE* body() const { return bytes + kPacketHeaderSize; }
    size_t bodySize() const { return length > kPacketHeaderSize ? static_cast<size_t>(length - kPacketHeaderSize) : 0; }
};
