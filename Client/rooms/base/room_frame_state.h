// How a room window sits on the screen: docked in the main window or
// floating, in full mode or not, with or without its skinned frame, and the
// pointer's state over its caption.
#pragma once

#include "windef.h"

struct RoomFrameState {
    int embedded = 0;
    int fullMode = 1;
    int frameVisible = 1;
    int topMost = 0;
    int tracked = 0, hover = 0, sizingCursor = 0;
    HBITMAP menuButton = nullptr;
    CRect lastWindowRect;
};
