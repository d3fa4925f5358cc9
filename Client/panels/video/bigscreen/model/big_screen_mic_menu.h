// Which mic commands of the user-list and chat menus the big-screen room
// enables on the selected user, and what its take-off command sends.
#pragma once

#include "management_records.h"
#include "room_user_record.h"
#include "room_viewer.h"

#include <optional>

struct BigScreenMicMenuState {
    RoomViewer viewer;
    RoomUserRecord selected{}; // userId 0: nobody selected
    // Whom seats 1 to 3 show: host video bar 1, the fans-mic popups that
    // have a window; 0 for a free seat.
    LONG seatUser[3] = {0, 0, 0};
    // The users the room holds on fans mics one and two, watched or not.
    LONG fansMicUser[2] = {0, 0};
    bool fansPopupOpen[2] = {false, false};
    bool privateMicOpen = false;
    int roomKind = 0;
    // The game-screen room: fans mics never closed, and a system manager's
    // take-off of a visible public-seat user asks only his rank.
    bool gameScreen = false;
};

// Seat 1, the host screen.
bool CanInviteToHostScreen(const BigScreenMicMenuState& s);
// fansSeat 2 or 3.
bool CanPutOnFansMic(const BigScreenMicMenuState& s, int fansSeat);
bool CanWatchFansMic(const BigScreenMicMenuState& s, int fansSeat);
bool CanTakeOffMic(const BigScreenMicMenuState& s);

struct MicDownRequests {
    // Leave request for a public seat; sending it also clears the automatic
    // step-up and stops its timer.
    std::optional<MicRequestRecord> publicLeave;
    // The private seat's leave request for this user id, after the public one.
    LONG privateLeaveUser = 0;
};
MicDownRequests DecideMicDown(const BigScreenMicMenuState& s);
