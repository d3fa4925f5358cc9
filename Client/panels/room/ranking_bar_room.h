// What the fans and ranking bar asks of its room window: the window it sits
// in and the room whose rankings it shows.
#pragma once

#include "cstring.h"

class CWnd;

class IRankingBarRoom {
public:
    virtual CWnd* RoomWindow() = 0;
    virtual LONG GetCurrentRoomId() const = 0;

protected:
    ~IRankingBarRoom() = default;
};
