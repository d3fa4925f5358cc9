// The messages of the room window and its connection.
#pragma once

#include "winmsg.h"

// Posted by the room connection: wParam = enter result (0 entered), lParam = room id.
constexpr UINT WM_ROOM_CONNECT_STATE = WM_USER + 18;
// Posted to the main window by the room window's close timer: delete the room window.
constexpr UINT WM_ROOM_WINDOW_CLOSED = WM_USER + 515;
