// The room list frame of the room list stream: header word 5 announces the
// channel records, word 6 the room records, word 7 is the list version; the
// body is TLV items in which tag 70 opens a record (1 channel, 2 room) and
// tag 71 closes and counts it.
#pragma once

#include "carrow_records.h"
#include "packet_header.h"

#include <cstddef>
#include <vector>

struct RoomList {
    LONG version = 0;
    std::vector<HallChannelRecord> channels; // the closed ones only
    std::vector<HallRoomRecord> rooms;
};

// Records beyond the announced numbers are not opened; fields of an item
// whose record is not open are skipped; texts are cut to their fields.
RoomList DecodeRoomList(const PacketHeader& header, const BYTE* body, size_t bodySize);
