// The caption bars' rules without a window: the network picture's frame,
// the ticker's scrolling, the edges that size the room window and the
// followed-room list.
#pragma once

#include "user_history.h"
#include "wintypes.h"

#include <list>

// The frame of the ten-frame network picture for a round trip: a fifth of a
// second a frame, frames 5 to 9 for network area 2, at most 4 for the others.
int NetFrameIndex(int roundTripMs, int networkArea);

// The ticker's next offset: it moves by step until the text has passed,
// then the text comes in again from the right edge.
int NextTickerOffset(int offset, int textWidth, int tickerWidth, int step);

// Where a point of the bar lies for sizing the room window.
enum BorderHit { kBorderNone = 0, kBorderLeft = 1, kBorderRight = 2, kBorderTop = 3, kBorderTopLeft = 5,
                 kBorderTopRight = 7 };
BorderHit HitBorder(int x, int y, int width, int height);
// The WM_SYSCOMMAND that sizes the room window from that border (0 for none).
UINT SizeCommandFor(BorderHit hit);
constexpr UINT kDragWindowCommand = 0xF012; // SC_MOVE + 2

// The followed-room list keeps at most five rooms, the oldest going first.
// The caller holds the favourite-room lock. Returns the new followed flag.
constexpr size_t kMaxFollowedRooms = 5;
bool ToggleFollowedRoom(std::list<FavouriteRoom>& rooms, LONG roomId, bool followed, LONG now);
bool IsFollowedRoom(const std::list<FavouriteRoom>& rooms, LONG roomId);
