// The records that cross Quillet's boundary besides RoomUserRecord:
// little-endian, byte for byte as the room servers and the main program
// expect them. Texts the library hands over are UTF-16, cut so that they and
// their NUL fit the field. Fields named only by their offset are carried
// through unread.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// Handed to CQuillet::EnterRoom and sent as the body of the login.
struct RoomLoginRecord {
    LONG size;                // 0, 136
    LONG roomId;              // 4
    char password[64];        // 8, narrow; not terminated when all 64 bytes are used
    BYTE loginData[64];       // 72, the client's login data, also sent with the join
};
static_assert(sizeof(RoomLoginRecord) == 136);

// Handed to CQuillet::SetUserExtra: the texts of the join names message.
struct RoomUserExtra {
    LONG userId;              // 0
    LONG namesFlag;           // 4, non-zero asks for the join names message
    WCHAR firstText[16];      // 8
    WCHAR secondText[16];     // 40
    LONG value;               // 72
};
static_assert(sizeof(RoomUserExtra) == 76);

// One chat line: the body of the chat message, received in room item 5.
struct RoomChatRecord {
    LONG reserved0;           // 0
    LONG target;              // 4, the sender when received
    LONG senderTick;          // 8, the sender's tick count
    LONG sessionId;           // 12
    LONG secondTarget;        // 16
    LONG roomId;              // 20
    LONG reserved24;          // 24
    BYTE chat[512];           // 28, the caller's chat record as sent
};
static_assert(sizeof(RoomChatRecord) == 540);

// Kick and mute commands: sent by the caller, received in items 4 and 9.
struct RoomUserCommand {
    LONG value0;              // 0
    LONG roomId;              // 4, header word 4 of the request
    BYTE rest[132];           // 8
};
static_assert(sizeof(RoomUserCommand) == 140);

// Unmute command: sent by the caller, received in item 16.
struct RoomUnmuteCommand {
    LONG value0;              // 0
    LONG roomId;              // 4, header word 4 of the request
    BYTE rest[140];           // 8
};
static_assert(sizeof(RoomUnmuteCommand) == 148);

// The 16-byte records of items 11 and 13.
struct RoomSmallRecord {
    BYTE bytes[16];
};
static_assert(sizeof(RoomSmallRecord) == 16);

// Item 15.
struct RoomUserUpdate {
    BYTE bytes[28];
};
static_assert(sizeof(RoomUserUpdate) == 28);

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

// Item 7 kinds 3 and 5, item 26.
struct RoomHornRecord {
    LONG head0;               // 0
    LONG kind;                // 4
    BYTE head8[8];            // 8
    WCHAR name[24];           // 16
    BYTE reserved64[16];      // 64
    WCHAR text[512];          // 80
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

// The answer to CQuillet::SetInvisible (messages 0x2014 and 0x2015).
struct RoomInvisibleResult {
    LONG roomId;              // 0
    LONG sessionId;           // 4
    BYTE flag;                // 8, 1 hidden, 0 shown
    BYTE result;              // 9, low byte of the reply's word 3
    BYTE reserved[2];         // 10, zero
};
static_assert(sizeof(RoomInvisibleResult) == 12);

// The value list of item 36 and notification 20.
struct RoomValueList {
    LONG count;               // 0
    LONG entries[255];        // 4
};
static_assert(sizeof(RoomValueList) == 1024);

// Handed to CQuillet::SendAVReport; all 32 bytes are sent.
struct RoomAVReport {
    LONG values[4];           // 0
    BYTE reserved[16];        // 16, zero
};
static_assert(sizeof(RoomAVReport) == 32);

#pragma pack(pop)
