// A received frame as the dispatch reads it, and how an item walk reports.
#pragma once

#include "room_session.h"

struct CRoomSession::Frame {
    const BYTE* bytes;
    size_t length; // at least a header
    PacketHeader header;

    RoomMessage id() const { return static_cast<RoomMessage>(header.word[1]); }
    LONG word(int i) const { return header.word[i]; }
    const BYTE* body() const { return bytes + kPacketHeaderSize; }
    size_t bodyLength() const { return length - kPacketHeaderSize; }
};

struct CRoomSession::WalkFlags {
    LONG enterReply;  // 1 while walking a login reply
    LONG live;        // 0 while walking a keep-alive reply
    bool skipRepeats; // after a re-entry, what the server repeats comes only with keep-alives
};
