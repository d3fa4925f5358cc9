// The caption bar steps of the room windows that have one: its making, and
// the room's title "name(id)" on the message bar's welcome line and on the
// caption bar, which puts the id first.
#pragma once

#include "cstring.h"
#include "room_header.h"

#include <memory>
#include <optional>

class CWndMsgBar;

// The caption bar in the room window: it gives the room's settings menu and
// moves and sizes the window; null when it could not be made.
template <class Header>
std::unique_ptr<Header> MakeRoomHeader(IRoomHeaderRoom& room, LONG partnerId)
{
    auto header = std::make_unique<Header>();
    header->SetPartnerId(static_cast<int>(partnerId));
    if (!header->Create(&room))
        return nullptr;
    header->ModifyStyle(0, SS_NOTIFY);
    return header;
}

struct RoomTitleParts {
    LONG roomId = 0;
    CString name;
};

// The parts the caption bar was given; none without a bar, a title or an id.
std::optional<RoomTitleParts> ShowRoomTitle(const CString& title, CWndMsgBar* msgBar, CWndRoomHeader* header);

// The connection's round trip and network area, and the online state, on the
// caption bar; nothing without one.
void ShowHeaderNetState(CWndRoomHeader* header, LONG roundTripMs, int networkArea);
void ShowHeaderOnlineState(CWndRoomHeader* header);
