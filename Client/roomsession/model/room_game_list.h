// The room game settings' rules over the recommended room games that the
// global data object reads from "Game\RoomGame.ini".
#pragma once

#include "catalogue_records.h"
#include "cstring.h"
#include "room_game_json.h"

#include <vector>

// The size typed for a game goes back into every recommended game with
// that very address (sections RoomGame1, 2, ... in list order).
void WriteBackRoomGameSize(const CString& file, const std::vector<RoomGameEntry>& games, const CString& url,
                           const CString& height, const CString& width);

// OK: empty sizes take the defaults; cancelling the game sends three empty
// texts; an empty address keeps the dialog open.
struct RoomGameOk {
    bool missingUrl = false;
    RoomGameInfo send;
};
RoomGameOk DecideRoomGameOk(const RoomGameInfo& typed, bool cancelGame, const CString& defaultHeight,
                            const CString& defaultWidth);
