/*
 * Converts headers word by word through the little-endian helpers, so the wire form does not
 * depend on the host's byte order.
 */
#include "packet_header.h"

#include "byte_order.h"

PacketHeader PacketHeader::Read(const BYTE* bytes)
{
    PacketHeader h;
    for (int i = 0; i < kPacketHeaderWords; ++i)
        h.word[i] = GetLE32(bytes + 4 * i);
    return h;
}

void PacketHeader::Write(BYTE* bytes) const
{
    for (int i = 0; i < kPacketHeaderWords; ++i)
        PutLE32(bytes + 4 * i, word[i]);
}

std::vector<BYTE> BuildPacket(PacketHeader header, const BYTE* body, size_t bodySize)
{
    std::vector<BYTE> packet(kPacketHeaderSize + bodySize);
    // Set in the by-value copy, leaving the caller's header alone; a 6-byte body gives 50.
    header.word[0] = static_cast<LONG>(packet.size());
    header.Write(packet.data());
    if (bodySize)
        std::copy(body, body + bodySize, packet.begin() + kPacketHeaderSize);
    return packet;
}
