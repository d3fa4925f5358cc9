// The 44-byte header of eleven little-endian 32-bit words that starts every
// packet of the hall and room protocols. Word 0 is the length, word 1 the
// command or message id, word 10 the client version; the rest depend on the
// message.
#pragma once

#include "wintypes.h"

#include <vector>

constexpr int kPacketHeaderSize = 44;
constexpr int kPacketHeaderWords = 11;

struct PacketHeader {
    LONG word[kPacketHeaderWords] = {};

    LONG length() const { return word[0]; }
    LONG id() const { return word[1]; }

    // Reads the header from at least 44 bytes.
    static PacketHeader Read(const BYTE* bytes);
    // Writes the header as 44 bytes.
    void Write(BYTE* bytes) const;
};
static_assert(sizeof(PacketHeader) == kPacketHeaderSize);

// A packet: the header with word 0 set to the whole length, then the body.
std::vector<BYTE> BuildPacket(PacketHeader header, const BYTE* body, size_t bodySize);
