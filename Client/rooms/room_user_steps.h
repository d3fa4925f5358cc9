// The steps the room windows share when a user enters: the user bar lists
// him unless he is hidden from the viewer, the viewer greets a user
// announced now, and the chat's enter line carries the entry's mark.
#pragma once

#include "room_user_record.h"
#include "wintypes.h"

class CWndUserBar;

// False when the user is hidden from the viewer or there is no user bar.
bool ListEnteredUser(CWndUserBar* bar, const RoomUserRecord& record, DWORD viewerExtraFlags);
// Not to himself, not while the viewer is invisible, only for a user
// announced now (mark 0).
bool GreetsEnteredUser(const RoomUserRecord& record, int mark, bool announce);
// 1, or the mark in the high word.
WPARAM EnterLineCode(int mark);
