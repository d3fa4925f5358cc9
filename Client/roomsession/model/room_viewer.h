// The logged-in user as the room's rights rules see them: the words of the
// own room record and the hall record, copied so the rules stay pure.
#pragma once

#include "wintypes.h"

struct RoomViewer {
    DWORD role = 0;        // role word of the own room record
    DWORD badgeWord = 0;   // word B of the own room record
    DWORD hallUserId = 0;  // user id of the hall record: "self" compares to it
    DWORD roomUserId = 0;  // user id of the own room record: the short-number checks
    DWORD accountRole = 0; // role word of the hall record
    DWORD micState = 0;    // the hall record's seat word: 0x2 public or fans, 0x4 private

    bool IsSelf(DWORD userId) const { return userId == hallUserId; }
};
