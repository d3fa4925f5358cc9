// How each kind of room data (0x2009, CQuillet::SendData) travels, so that
// what one client passes arrives byte for byte at every other client's
// handler:
//
//   0, 1, 4   texts of the chat view (room texts, the timed notice): given as
//             UTF-16, sent as UTF-8 with its NUL in the field (cut to fit),
//             widened to UTF-16 again on receipt.
//   2         the gift line's block (counted UTF-16 names),
//   3, 5      horn records (a chat record with its head),
//   15        the room game's JSON, narrow text in the ANSI code page,
//   others    the bytes as given, zero-filled to the field, and handed on
//             unchanged on receipt (item 7 widens only the sender's name in
//             front of them).
//
// The field holds 1024 bytes for kind 4 and 512 for every other kind; more
// is refused, nothing is sent.
#pragma once

#include "wintypes.h"

#include <cstddef>

inline bool IsTextRoomData(LONG kind)
{
    return kind == 0 || kind == 1 || kind == 4;
}

inline size_t RoomDataField(LONG kind)
{
    return kind == 4 ? 1024 : 512;
}
