// What the room connection needs of its room window: a way to post and to send
// it a message from Quillet's network thread, and the room's name. The window
// implements it; the connection holds it from Create until Release.
#pragma once

#include "cstring.h"
#include "wintypes.h"

class IRoomWindowTarget {
public:
    // Any thread; never blocks.
    virtual void Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Any thread; returns once the window has handled the message. Once the
    // window is closing it must return at once (the network thread is being
    // stopped from the window's thread).
    virtual LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // UI thread: the name shown for the room, for the user-info record.
    virtual CString RoomName() const = 0;

protected:
    ~IRoomWindowTarget() = default;
};
