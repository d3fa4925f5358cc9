// Where the standard room window puts its children: fixed pixel geometry
// from the client rectangle and the inner area, as plain functions so every
// place can be checked without a window.
#pragma once

#include "wintypes.h"

#include <array>

struct StdRoomLeftColumn {
    // Host video bars 1 to 3 (empty for a missing bar) and the manager bar.
    std::array<RECT, 3> hostBars{};
    RECT managerBar{};
};

struct StdRoomRightColumn {
    RECT userBar{}, giftBar{}, hornBar{};
};

struct StdRoomLayout {
    bool fullView = true;
    RECT header{};     // full view only
    StdRoomLeftColumn left;
    StdRoomRightColumn right;
    RECT msgBar{};     // the notice marquee
    RECT chatView{};   // full view only
    RECT videoStrip{}; // compact view only
};

constexpr int kStdRoomHeaderHeight = 42, kStdRoomColumnsTop = 46, kStdRoomLeftWidth = 233,
              kStdRoomRightWidth = 245, kStdRoomHostBarHeight = 202, kStdRoomHostBarPitch = 205,
              kStdRoomManagerBarHeight = 59, kStdRoomMsgBarHeight = 56;

// The left column (l, t, r, b): the bars that exist from the top, each 202
// high and 205 apart, a missing one leaving no gap; the manager bar at the foot.
StdRoomLeftColumn LayoutStdRoomLeftColumn(const RECT& column, const std::array<bool, 3>& hostBarExists);
// The right column: user bar, gift bar and horn bar from the top down;
// without a gift bar the user bar reaches down to the horn bar.
StdRoomRightColumn LayoutStdRoomRightColumn(const RECT& column, bool giftBarExists = true);
// client: the client rectangle; inner: the client area less the frame,
// inset by 5 pixels.
StdRoomLayout LayoutStdRoom(const RECT& client, const RECT& inner, bool fullView,
                            const std::array<bool, 3>& hostBarExists, bool giftBarExists = true);
