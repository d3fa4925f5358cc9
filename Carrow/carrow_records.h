// The records that cross Carrow's boundary: little-endian, byte for byte as
// the hall servers and the main program expect them. Texts are UTF-16 unless
// the field is narrow (bytes as received, NUL-padded). Fields named after a
// tag carry that tag of the server's reply and no meaning of their own here.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// The current user; before an account login it holds the guest identity.
struct HallUserRecord {
    LONG userId;              // 0, tag 1 (the guest id before login)
    WCHAR nickName[32];       // 4, tag 2 ("游客%u" before login)
    LONG loginResult;         // 68, reply word 3 of the last login or refresh
    char token[64];           // 72, tag 4
    LONG experience;          // 136, tag 12
    LONG tag7;                // 140
    WCHAR avatar[28];         // 144, tag 8
    LONG hdFlag;              // 200, tag 69
    LONG extraFlags;          // 204, tag 47
    LONG secondFlags;         // 208, tag 9
    DWORD roleWord;           // 212, tag 10
    LONG tag11;               // 216
    LONG tag5;                // 220
    LONG accountNumber;       // 224, tag 13
    LONG coins;               // 228, tag 15
    LONG tag6;                // 232
    WCHAR userName[32];       // 236, tag 14
    LONG dotMoney;            // 300, tag 16: the dot-money balance
    LONG lockedMoney;         // 304, tag 17
    LONG money;               // 308, tag 18
    LONG tag19;               // 312
    LONG tag68;               // 316
    char signText[256];       // 320, tag 67
};
static_assert(sizeof(HallUserRecord) == 576);
static_assert(offsetof(HallUserRecord, loginResult) == 68 && offsetof(HallUserRecord, token) == 72);
static_assert(offsetof(HallUserRecord, avatar) == 144 && offsetof(HallUserRecord, hdFlag) == 200);
static_assert(offsetof(HallUserRecord, roleWord) == 212 && offsetof(HallUserRecord, userName) == 236);
static_assert(offsetof(HallUserRecord, dotMoney) == 300 && offsetof(HallUserRecord, signText) == 320);

// Cleared at the start of every account login or refresh reply.
struct AccountInfoRecord {
    LONG reserved0;           // 0
    LONG tag61;               // 4
    LONG valid;               // 8, tag 66
    char tag62[64];           // 12
    char tag63[64];           // 76
    char tag64[32];           // 140
    char tag65[576];          // 172
};
static_assert(sizeof(AccountInfoRecord) == 748);
static_assert(offsetof(AccountInfoRecord, tag63) == 76 && offsetof(AccountInfoRecord, tag65) == 172);

// Filled from the client login reply. IPv4 addresses in network byte order.
struct ClientLoginResult {
    LONG word2;               // 0
    LONG serverVersion;       // 4, a.b.c.d one byte each, a highest
    LONG word5;               // 8
    DWORD serviceServer;      // 12, word 6 or tag 20
    DWORD updateServer;       // 16, word 7 or tag 21
    LONG word9;               // 20, or tag 22
    LONG word10;              // 24, or tag 23
    LONG result;              // 28, word 3
    DWORD localAddress;       // 32
    LONG diyIniWordSum;       // 36, tag 24
    LONG streamIniWordSum;    // 40, tag 26
    LONG listValue;           // 44, tag 43
    char tag44Text[128];      // 48, in the local code page
    char tag42Text[512];      // 176, in the local code page
    LONG tag27;               // 688
    LONG word8;               // 692
};
static_assert(sizeof(ClientLoginResult) == 696);
static_assert(offsetof(ClientLoginResult, tag44Text) == 48 && offsetof(ClientLoginResult, tag42Text) == 176);
static_assert(offsetof(ClientLoginResult, tag27) == 688);

// Given by value to CCarrow::LoginAccount.
struct AccountLoginRecord {
    LONG accountId;           // 0, 0 when logging in by name
    char name[64];            // 4, UTF-8, NUL-terminated
    char password[64];        // 68, UTF-8, NUL-terminated
};
static_assert(sizeof(AccountLoginRecord) == 132);

// One hall notice.
struct NoticeRecord {
    LONG sequence;            // 0
    WCHAR text[256];          // 4 (512 bytes)
    WCHAR title[32];          // 516 (64 bytes)
    LONG kind;                // 580: 0, 1 or 2
    BYTE extra[36];           // 584, passed through as received
};
static_assert(sizeof(NoticeRecord) == 620);
static_assert(offsetof(NoticeRecord, title) == 516 && offsetof(NoticeRecord, kind) == 580);

// One room of the room list.
struct HallRoomRecord {
    LONG reserved0;           // 0
    LONG tag100;              // 4
    LONG roomId;              // 8, tag 101
    WCHAR name[32];           // 12, tag 102
    LONG roomKind;            // 76, tag 103: the room window it opens (4, 6, 11 big screen; 10 game)
    LONG partnerId;           // 80, tag 104: the partner site the room belongs to
    LONG sortOrder;           // 84, tag 105
    LONG tag106;              // 88
    LONG tag107;              // 92
    LONG status;              // 96, tag 108: the room server's IPv4 address (network order)
    LONG tag109;              // 100
    LONG tag110;              // 104
    LONG tag111;              // 108
    WCHAR secondName[32];     // 112, tag 112
    SHORT tag114;             // 176: the room server's port for network areas other than 2
    BYTE tag113;              // 178
    BYTE reserved179[9];      // 179
    WORD areaTwoPort;         // 188: the port for network area 2 (no tag fills it)
    BYTE reserved190[2];      // 190
};
static_assert(sizeof(HallRoomRecord) == 192);
static_assert(offsetof(HallRoomRecord, sortOrder) == 84 && offsetof(HallRoomRecord, status) == 96);
static_assert(offsetof(HallRoomRecord, secondName) == 112 && offsetof(HallRoomRecord, tag114) == 176);
static_assert(offsetof(HallRoomRecord, tag113) == 178 && offsetof(HallRoomRecord, areaTwoPort) == 188);

// The hall's answer to the room-server query: where a room is served now.
struct RoomServerRecord {
    LONG port;                // 0
    LONG roomId;              // 4
    DWORD address;            // 8, IPv4, network order
};
static_assert(sizeof(RoomServerRecord) == 12);

// One channel of the room list; kept unchanged in the channel cache file.
struct HallChannelRecord {
    LONG channelId;           // 0, tag 72
    WCHAR name[32];           // 4, tag 73
    SHORT tag74;              // 68
    BYTE tag75;               // 70
    BYTE tag76;               // 71
    LONG tag77;               // 72
    WCHAR text[128];          // 76, tag 78
    LONG tag79;               // 332
};
static_assert(sizeof(HallChannelRecord) == 336);
static_assert(offsetof(HallChannelRecord, tag77) == 72 && offsetof(HallChannelRecord, tag79) == 332);

// One partner site of the client login reply (tags 45 and 46), at most 10.
struct PartnerSite {
    LONG id;
    WCHAR name[24];
};
static_assert(sizeof(PartnerSite) == 52);

// One bulletin item of the bulletin reply, at most 12 per reply.
struct BulletinItem {
    LONG id;                  // 0, tag 50
    char text[260];           // 4, tag 54, narrow
    LONG value;               // 264, tag 57
};
static_assert(sizeof(BulletinItem) == 268);

// One entry of the account stream.
struct AccountStreamItem {
    LONG id;                  // "ID"
    LONG num;                 // "NUM"
};
static_assert(sizeof(AccountStreamItem) == 8);

// One package of the package stream.
struct PackageRecord {
    LONG packageId;           // 0, "packageid"
    LONG packageInfo;         // 4, "packageinfo"
    LONG packageTypeInfo;     // 8, "packagetypeinfo"
    LONG packageUseInfo;      // 12, "packageuseinfo"
    LONG useUserFlag;         // 16, "useuserflag"
    LONG giftId;              // 20, "giftid"
    LONG orderNum;            // 24, "ordernum"
    WCHAR name[64];           // 28, "packagename"
    WCHAR context[512];       // 156, "packagecontext"
    WCHAR picture[64];        // 1180, "packagepic"
    LONGLONG modifyTime;      // 1308, "modifytime"
};
static_assert(sizeof(PackageRecord) == 1316);
static_assert(offsetof(PackageRecord, context) == 156 && offsetof(PackageRecord, picture) == 1180);
static_assert(offsetof(PackageRecord, modifyTime) == 1308);

// The reply of the activity query.
struct ActivityRecord {
    LONG id;                  // 0, "id"
    WCHAR flash[128];         // 4, "flash"
    WCHAR effectFlash[128];   // 260, "effectflash"
    LONG isActive;            // 516, "isactive"
    LONGLONG createTime;      // 520, "createtime"
    LONG effectSec;           // 528, "effectsec"
    LONG swfWidth;            // 532, "swfwidth"
    LONG swfHeight;           // 536, "swfheight"
    LONG maxLevel;            // 540, "maxlevel"
    BYTE reserved544[256];    // 544
    char gameStageId[128];    // 800, "game_stage_id", narrow
    LONG gameLevel;           // 928, "game_level"
    char needStageCount[128]; // 932, "need_stage_count", narrow
};
static_assert(sizeof(ActivityRecord) == 1060);
static_assert(offsetof(ActivityRecord, createTime) == 520 && offsetof(ActivityRecord, gameStageId) == 800);
static_assert(offsetof(ActivityRecord, gameLevel) == 928 && offsetof(ActivityRecord, needStageCount) == 932);

#pragma pack(pop)
