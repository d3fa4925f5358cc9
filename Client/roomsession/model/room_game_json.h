// The room game a manager puts into the room: the JSON text the room server
// echoes to every client as room data of kind 15, and what a client accepts
// of it before it reaches the chat panes' HTML.
#pragma once

#include "cstring.h"

#include <string>
#include <string_view>

struct RoomGameInfo {
    CString url, width, height;
};

// {"GAMEURL": .., "WIDTH": .., "HEIGHT": ..}, pretty with 4 spaces, in the
// ANSI code page.
std::string RoomGameJson(const RoomGameInfo& game);
// False when the text is no JSON object; missing members stay empty.
bool ParseRoomGameJson(std::string_view json, RoomGameInfo& game);
// Sizes that are not all digits become the defaults; an address that is not
// http(s) becomes empty (no game).
RoomGameInfo CheckedRoomGame(const RoomGameInfo& game, const CString& defaultWidth, const CString& defaultHeight);
