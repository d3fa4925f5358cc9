// The steps the room windows share when a user enters: the user bar lists
// him unless he is hidden from the viewer, the viewer greets a user
// announced now, and the chat's enter line carries the entry's mark; and
// when he leaves: his private-mic video, the chat input's target, the
// watchers and the gift bar let him go.
#pragma once

#include "room_user_record.h"
#include "wintypes.h"

#include <functional>

class CPlayerDlg;
class CRoomStaffPresent;
class CStdRoomMicEvents;
class CWndStageBar;
class CWndUserBar;

// False when the user is hidden from the viewer or there is no user bar.
bool ListEnteredUser(CWndUserBar* bar, const RoomUserRecord& record, DWORD viewerExtraFlags);
// The viewer greets him: not himself, not while the viewer is invisible,
// only a user announced now (mark 0).
void GreetEnteredUser(CPlayerDlg& room, const RoomUserRecord& record, int mark, bool announce);
// 1, or the mark in the high word.
WPARAM EnterLineCode(int mark);

// What follows a user's listing in a room with the standard mic machine
// (the standard and top-screen rooms): the greeting, the enter line for a
// user announced now, the viewer's own entry, his stale seats dropped, staff
// offered as gift receivers, and his seat taken up by the mic machine. The
// room shows the enter line and adds its own steps for the viewer's entry.
struct ListedUserSteps {
    std::function<void(WPARAM code)> showEnterLine;
    std::function<void()> viewerEntered;
};
void FollowUserListing(CPlayerDlg& room, CStdRoomMicEvents& micEvents, CRoomStaffPresent& staff,
                       const RoomUserRecord& record, int mark, bool announce, const ListedUserSteps& steps);

// A user still known to the connection stops his private-mic video and
// leaves the chat input; a viewer with watchers forgets him as one.
void ForgetLeftUser(CPlayerDlg& room, LONG userId);
// The gift bar offers him as receiver (hosts and staff are).
void OfferGiftReceiver(CWndStageBar* bar, const RoomUserRecord& record);
// The gift bar drops him as receiver, and his gift records when asked.
void DropGiftReceiver(CWndStageBar* bar, LONG userId, bool records);
