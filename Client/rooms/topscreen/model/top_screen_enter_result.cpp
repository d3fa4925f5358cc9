/*
 * Maps a room entry's result code to the window's next action and keeps a short list of recent
 * rooms.
 */
#include "top_screen_enter_result.h"

#include <algorithm>

TopScreenEnterAction TopScreenEnterActionFor(int code, bool linkFlag)
{
    switch (code) {
    case 0:
        return TopScreenEnterAction::Entered;
    case 4099:
        return TopScreenEnterAction::ResetAndReEnter;
    case 4097:
    case 4101:
        return linkFlag ? TopScreenEnterAction::ChangeServerByLink : TopScreenEnterAction::QueryRoomServer;
    case 4100:
    case 4113:
    case 4118:
    case 4122:
    case -1009:
    case -1010:
        return TopScreenEnterAction::DisableChatInput;
    default:
        return TopScreenEnterAction::None;
    }
}

void AddTopScreenRecentRoom(std::list<LONG>& recentRooms, LONG roomId)
{
    if (std::find(recentRooms.begin(), recentRooms.end(), roomId) != recentRooms.end())
        return;
    // The oldest leaves first: adding 6 to 1, 2, 3, 4, 5 gives 2, 3, 4, 5, 6. A room already
    // listed keeps its place.
    if (recentRooms.size() >= 5)
        recentRooms.pop_front();
    recentRooms.push_back(roomId);
}
