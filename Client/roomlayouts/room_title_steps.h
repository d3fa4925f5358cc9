// The title steps of the room windows with a caption bar: the room's title
// "name(id)" goes to the message bar's welcome line and to the caption bar,
// which puts the id first.
#pragma once

#include "cstring.h"

#include <optional>

class CWndMsgBar;
class CWndRoomHeader;

struct RoomTitleParts {
    LONG roomId = 0;
    CString name;
};

// The parts the caption bar was given; none without a bar, a title or an id.
std::optional<RoomTitleParts> ShowRoomTitle(const CString& title, CWndMsgBar* msgBar, CWndRoomHeader* header);
