/*
 * Computes the standard room's child rectangles by plain arithmetic, in two forms. The compact
 * view fills only the marquee and the video strip; the full view adds the header and builds both
 * side columns from their own functions, with the chat between them.
 */
#include "std_room_layout.h"

StdRoomLeftColumn LayoutStdRoomLeftColumn(const RECT& c, const std::array<bool, 3>& hostBarExists)
{
    StdRoomLeftColumn out;
    int top = c.top;
    for (size_t i = 0; i < 3; ++i) {
        if (!hostBarExists[i])
            continue;
        // With the column top at 46 and only bars 1 and 3 present, bar 1 spans 46 to 248 and bar 3
        // spans 251 to 453; bar 2 keeps an empty rectangle.
        out.hostBars[i] = RECT{c.left + 1, top, c.right, top + kStdRoomHostBarHeight};
        top += kStdRoomHostBarPitch;
    }
    out.managerBar = RECT{c.left + 1, c.bottom - kStdRoomManagerBarHeight, c.right, c.bottom};
    return out;
}

// The gift bar's top row is the user bar's last, the horn bar's top row the
// gift bar's last.
StdRoomRightColumn LayoutStdRoomRightColumn(const RECT& c, bool giftBarExists)
{
    StdRoomRightColumn out;
    // For a bottom of 800 the user bar ends at 408, the gift bar runs from 407 to 639 and the horn
    // bar from 638 to 800. Without a gift bar the user bar ends at 639, though giftBar is still
    // filled in.
    out.userBar = RECT{c.left, c.top, c.right, giftBarExists ? c.bottom - 392 : c.bottom - 161};
    out.giftBar = RECT{c.left, c.bottom - 393, c.right, c.bottom - 161};
    out.hornBar = RECT{c.left, c.bottom - 162, c.right, c.bottom};
    return out;
}

StdRoomLayout LayoutStdRoom(const RECT& client, const RECT& g, bool fullView, const std::array<bool, 3>& hostBarExists,
                            bool giftBarExists)
{
    StdRoomLayout out;
    out.fullView = fullView;
    if (!fullView) {
        out.msgBar = RECT{g.left, g.top, g.right, g.top + kStdRoomMsgBarHeight};
        out.videoStrip = RECT{g.left, g.top + kStdRoomMsgBarHeight - 1, g.right, g.bottom};
        return out;
    }
    out.header = RECT{client.left, client.top, client.right, client.top + kStdRoomHeaderHeight};
    const int t = client.top + kStdRoomColumnsTop;
    out.left = LayoutStdRoomLeftColumn(RECT{g.left, t, g.left + kStdRoomLeftWidth, g.bottom}, hostBarExists);
    out.right = LayoutStdRoomRightColumn(RECT{g.right - kStdRoomRightWidth, t, g.right, g.bottom}, giftBarExists);
    // The marquee's last row and the chat view's first coincide.
    out.msgBar = RECT{g.left + 236, t, g.right - 248, t + kStdRoomMsgBarHeight};
    out.chatView = RECT{g.left + 236, t + kStdRoomMsgBarHeight - 1, g.right - 248, g.bottom};
    return out;
}
