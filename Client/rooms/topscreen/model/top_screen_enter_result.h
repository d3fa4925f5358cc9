// What the top-screen room does with the room connection's enter result.
#pragma once

#include "wintypes.h"

#include <list>

enum class TopScreenEnterAction {
    None,
    Entered,          // catalogue version, recent rooms, in the room, the panes and bars refreshed
    ResetAndReEnter,  // ResetRoom(1), then ReEnterRoom on the remembered server
    QueryRoomServer,  // the hall client asks for the room's server (link flag clear)
    ChangeServerByLink, // the link server's address, then ChangeServer(room, address, 1600)
    DisableChatInput, // ApplyTextFormat(0, 0, 0)
};

TopScreenEnterAction TopScreenEnterActionFor(int code, bool linkFlag);

// A newly entered room joins the recent rooms, the oldest of five or more
// dropped first; a known room leaves the list as it is. The recent rooms
// page is shown either way.
void AddTopScreenRecentRoom(std::list<LONG>& recentRooms, LONG roomId);
