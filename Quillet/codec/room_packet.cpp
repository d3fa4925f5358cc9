/*
 * Fills the header words that the session's packets share and, for requests without a body, builds
 * the whole packet.
 */
#include "room_packet.h"

PacketHeader RoomHeader(const RoomPacketContext& context, RoomMessage id, size_t length)
{
    PacketHeader h;
    h.word[0] = static_cast<LONG>(length);
    h.word[1] = ToWord(id);
    h.word[2] = context.sessionId;
    h.word[6] = context.clientValue;
    h.word[10] = context.clientVersion;
    return h;
}

std::array<BYTE, kPacketHeaderSize> BuildWord4Packet(const RoomPacketContext& context, RoomMessage id, LONG word4)
{
    // Without a body, the length in word 0 is the header's own size.
    PacketHeader h = RoomHeader(context, id, kPacketHeaderSize);
    h.word[4] = word4;
    std::array<BYTE, kPacketHeaderSize> packet{};
    h.Write(packet.data());
    return packet;
}
