// Where the room window's edges size it, computed from its client rectangle.
// Only the left, right and bottom edges and the two bottom corners size: the
// top band under the caption (42 pixels of room header) never does.
#pragma once

#include "wintypes.h"

enum class RoomFrameArea { None, Left, Right, Bottom, BottomLeft, BottomRight };

// The header band under which the sizing edges begin.
constexpr int kRoomHeaderBand = 42;

RoomFrameArea HitTestRoomFrame(const RECT& client, POINT point);
// SC_SIZE with the edge (0xF001 left, 0xF002 right, 0xF006 bottom, 0xF007
// bottom-left, 0xF008 bottom-right); 0 for None.
UINT RoomFrameSizeCommand(RoomFrameArea area);
// 1 west-east, 2 north-south, 3 north-east/south-west, 4 north-west/south-east; 0 none.
int RoomFrameCursorKind(RoomFrameArea area);

// The pin: the minimise button's rectangle moved left so that its right edge
// is 10 pixels left of the minimise button, 27 wide.
RECT RoomMenuButtonRect(const RECT& minimizeButton);
// The 7-row pin strip's row: the button state, 3 further down while on top.
int RoomMenuButtonRow(int state, bool topMost);

// With the frame hidden only the video area shows: the inner area less 56
// pixels at the top and 38 at the bottom.
RECT RoomVideoOnlyRect(const RECT& inner);
// The floating window grown about its centre to the minimum size.
RECT GrowToMinimum(const RECT& window, int minWidth, int minHeight);
