/*
 * Writes room requests and reads room notifications, two layouts whose sub-headers differ in size
 * and field offsets.
 */
#include "room_sub_header.h"

#include "byte_order.h"

#include <algorithm>

std::vector<BYTE> BuildRoomRequest(const PacketHeader& header, RoomRequestSubHeader sub,
                                   const BYTE* data, size_t dataSize)
{
    // The length field has 16 bits, so the cut keeps it equal to the bytes copied.
    dataSize = std::min<size_t>(dataSize, 0xFFFF);
    std::vector<BYTE> packet(kRoomRequestDataOffset + dataSize);
    PacketHeader h = header;
    h.word[0] = static_cast<LONG>(packet.size());
    h.Write(packet.data());
    BYTE* s = packet.data() + kPacketHeaderSize;
    PutLE16(s, kRoomRequestSubHeaderSize);
    // Taken from dataSize; sub.dataLength is not used.
    PutLE16(s + 2, static_cast<WORD>(dataSize));
    PutLE16(s + 4, sub.argumentLow);
    PutLE16(s + 6, sub.argumentHigh);
    PutLE32(s + 8, sub.sessionId);
    PutLE32(s + 12, sub.subCommand);
    if (dataSize)
        std::copy(data, data + dataSize, packet.begin() + kRoomRequestDataOffset);
    return packet;
}

bool ReadRoomNotify(const BYTE* frame, size_t frameSize, RoomNotifySubHeader& sub)
{
    if (!frame || frameSize < static_cast<size_t>(kRoomNotifyDataOffset))
        return false;
    const BYTE* s = frame + kPacketHeaderSize;
    // Only reported: the data offset stays 64 whatever this length says.
    sub.ownLength = GetLE16(s);
    sub.dataLength = GetLE16(s + 2);
    sub.subCommand = GetLE32(s + 16);
    sub.data = frame + kRoomNotifyDataOffset;
    // The size check above keeps the subtraction from wrapping. A 100-byte frame announcing 50
    // data bytes gives 36.
    sub.available = std::min<size_t>(sub.dataLength, frameSize - kRoomNotifyDataOffset);
    return true;
}
