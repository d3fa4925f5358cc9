// The records that cross Quillet's boundary besides RoomUserRecord and the
// text records: little-endian, byte for byte as the room servers and the
// main program expect them. Fields named only by their offset are carried
// through unread.
#pragma once

#include "wintypes.h"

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
