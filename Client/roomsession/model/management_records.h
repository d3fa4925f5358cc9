// The records of the room's management requests: kicks, mutes and unmutes
// (sent through the room connection and relayed back by the room server
// with the kicked and muted notices), and the mic requests.
#pragma once

#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)
struct UserCommandRecord {
    LONG actorId;     // 0: the viewer's hall user id
    LONG roomId;      // 4: written by the room connection before sending
    LONG targetId;    // 8
    LONG kickMode;    // 12: UserKickMode; 0 for a mute
    LONG reserved;    // 16
    WCHAR text[60];   // 20: the notice for the room, terminated
};
static_assert(sizeof(UserCommandRecord) == 140 && offsetof(UserCommandRecord, text) == 20);

struct UnmuteCommandRecord {
    LONG actorId;     // 0
    LONG roomId;      // 4: the current room
    LONG targetId;    // 8
    LONG reserved12;  // 12
    LONG reserved16;  // 16
    WCHAR text[64];   // 20, terminated
};
static_assert(sizeof(UnmuteCommandRecord) == 148 && offsetof(UnmuteCommandRecord, text) == 20);

// {own id, operation, seat, target id}.
struct MicRequestRecord {
    LONG ownId;
    LONG operation; // 2 seat the target, 3 take the target off, 6 agree, 7 refuse
    LONG seat;
    LONG targetId;
};
static_assert(sizeof(MicRequestRecord) == 16);
#pragma pack(pop)

enum UserKickMode : LONG { kKickFromRoom = 0, kKickFromClient = 1, kKickFromClientBanIp = 2 };
constexpr LONG kMicOpSeat = 2, kMicOpTakeOff = 3, kMicOpAgree = 6, kMicOpRefuse = 7;
