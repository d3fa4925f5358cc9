// The received records with texts: the server sends the texts as UTF-8 and
// the sink gets them as UTF-16, each cut so that it and its NUL fit its
// field. Fields named only by their offset are carried through unread.
#pragma once

#include "wintypes.h"

#pragma pack(push, 1)

// Item 6.
struct RoomInfoRecord {
    BYTE head[12];            // 0
    WCHAR text[32];           // 12
    BYTE rest[104];           // 76
};
static_assert(sizeof(RoomInfoRecord) == 180);

// Item 7 kind 15 and item 27 (kinds 13 and 14).
struct RoomTextRecord {
    LONG head0;               // 0
    LONG kind;                // 4
    BYTE head8[8];            // 8
    WCHAR name[32];           // 16
    WCHAR text[256];          // 80
};
static_assert(sizeof(RoomTextRecord) == 592);

// Item 7 kind 4.
struct RoomBroadcastRecord {
    LONG head0;               // 0
    LONG kind;                // 4
    BYTE head8[8];            // 8
    WCHAR name[32];           // 16
    WCHAR text[512];          // 80
};
static_assert(sizeof(RoomBroadcastRecord) == 1104);

// Item 7 kinds 3 and 5, item 26: the name converted, the horn's chat record
// (its kind at 0, its UTF-16 text from 100) as the sender wrote it.
struct RoomHornRecord {
    LONG head0;               // 0
    LONG kind;                // 4
    BYTE head8[8];            // 8
    WCHAR name[24];           // 16
    BYTE reserved64[16];      // 64
    BYTE record[1024];        // 80
};
static_assert(sizeof(RoomHornRecord) == 1104);

// Item 8.
struct RoomRecord368 {
    BYTE head[24];            // 0
    WCHAR name[32];           // 24
    WCHAR text[140];          // 88, to the end of the record
};
static_assert(sizeof(RoomRecord368) == 368);

// Item 10.
struct RoomItem10Record {
    BYTE head[8];             // 0
    WCHAR name[32];           // 8
    BYTE rest[8];             // 72
};
static_assert(sizeof(RoomItem10Record) == 80);

// Item 12.
struct RoomItem12Record {
    BYTE head[16];            // 0
    WCHAR name[32];           // 16
    BYTE rest[256];           // 80
};
static_assert(sizeof(RoomItem12Record) == 336);

// Item 25.
struct RoomCarRecord {
    BYTE head[8];             // 0
    WCHAR name[16];           // 8
    BYTE rest[36];            // 40
};
static_assert(sizeof(RoomCarRecord) == 76);

#pragma pack(pop)
