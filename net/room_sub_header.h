// The two forms of RoomSubHeader at byte 44 of a room packet: the 16-byte
// request form of the room request (0x200D) and the 20-byte notification
// form of the room notification (0x200E).
#pragma once

#include "packet_header.h"

#include <vector>

constexpr int kRoomRequestSubHeaderSize = 16;
constexpr int kRoomNotifySubHeaderSize = 20;
constexpr int kRoomRequestDataOffset = kPacketHeaderSize + kRoomRequestSubHeaderSize;  // 60
constexpr int kRoomNotifyDataOffset = kPacketHeaderSize + kRoomNotifySubHeaderSize;    // 64

struct RoomRequestSubHeader {
    WORD dataLength = 0;
    WORD argumentLow = 0;
    WORD argumentHigh = 0;
    LONG sessionId = 0;
    LONG subCommand = 0;
};

// A request packet: the header (word 0 becomes 60 + data length), the
// sub-header with its own length 16 and the data length, then the data.
// Data longer than 65,535 bytes is cut.
std::vector<BYTE> BuildRoomRequest(const PacketHeader& header, RoomRequestSubHeader sub,
                                   const BYTE* data, size_t dataSize);

struct RoomNotifySubHeader {
    WORD ownLength = 0;
    WORD dataLength = 0;
    LONG subCommand = 0;
    const BYTE* data = nullptr;  // inside the frame
    size_t available = 0;        // data bytes the frame really holds
};

// Reads the notification form from a whole frame; false when the frame is
// too short to hold it. The data is bounded by both the announced data
// length and the end of the frame.
bool ReadRoomNotify(const BYTE* frame, size_t frameSize, RoomNotifySubHeader& sub);
