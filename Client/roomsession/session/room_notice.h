// One report of the room server, queued by the room connection on Quillet's
// network thread and posted to the room window, which reads it on the UI
// thread and hands it back with CRoomConnection::ReleaseNotice.
#pragma once

#include "wintypes.h"

struct RoomNotice {
    LONG type;       // recorded at queueing (4 for every chat line)
    LONG time;       // seconds since 1970 at queueing
    LONG extra;      // a second value of the report, else 0
    LONG length;     // payload bytes; four zero bytes follow them
    BYTE payload[4]; // the copy of the report, zero-filled to its layout

    // A chat line's kind (the 16-bit value at byte 28 of its record).
    WORD ChatKind() const;
};

// Chat kinds the connection posts at once; every other kind is held back by
// the flood control.
inline bool IsImmediateChatKind(WORD kind) { return kind == 260 || kind == 264 || kind == 277 || kind == 278; }
