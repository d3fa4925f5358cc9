// The steps the room windows share when a user enters: the user bar lists
// him unless he is hidden from the viewer, the viewer greets a user
// announced now, and the chat's enter line carries the entry's mark; and
// when he leaves: his private-mic video, the chat input's target, the
// watchers and the gift bar let him go.
#pragma once

#include "room_user_record.h"
#include "wintypes.h"

class CPlayerDlg;
class CWndStageBar;
class CWndUserBar;

// False when the user is hidden from the viewer or there is no user bar.
bool ListEnteredUser(CWndUserBar* bar, const RoomUserRecord& record, DWORD viewerExtraFlags);
// Not to himself, not while the viewer is invisible, only for a user
// announced now (mark 0).
bool GreetsEnteredUser(const RoomUserRecord& record, int mark, bool announce);
// 1, or the mark in the high word.
WPARAM EnterLineCode(int mark);

// A user still known to the connection stops his private-mic video and
// leaves the chat input; a viewer with watchers forgets him as one.
void ForgetLeftUser(CPlayerDlg& room, LONG userId);
// The gift bar drops him as receiver, and his gift records when asked.
void DropGiftReceiver(CWndStageBar* bar, LONG userId, bool records);
