/*
 * Pure rectangle arithmetic for the room window. HitTestRoomFrame names the edge or corner under a
 * point, and the area it returns selects both the sizing command and the cursor kind. The other
 * functions derive button, video and minimum-size rectangles from a copy of the one passed in.
 */
#include "room_frame_geometry.h"

namespace {

bool Inside(LONG left, LONG top, LONG right, LONG bottom, POINT p)
{
    // Right and bottom are exclusive, so neighbouring zones never share a pixel.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

} // namespace

RoomFrameArea HitTestRoomFrame(const RECT& c, POINT p)
{
    const LONG t = c.top + kRoomHeaderBand;
    if (Inside(c.left, t, c.left + 3, c.bottom - 5, p))
        return RoomFrameArea::Left;
    if (Inside(c.right - 3, t, c.right, c.bottom - 5, p))
        return RoomFrameArea::Right;
    if (Inside(c.left + 5, c.bottom - 3, c.right - 5, c.bottom, p))
        return RoomFrameArea::Bottom;
    // Corners are 5 by 5 while edges are 3 thick, and the edges stop 5 short of them. In a client
    // area of 800 by 600, point (2, 597) is below the left edge's end at 595 and left of the
    // bottom edge's start at 5, so it lands here.
    if (Inside(c.left, c.bottom - 5, c.left + 5, c.bottom, p))
        return RoomFrameArea::BottomLeft;
    if (Inside(c.right - 5, c.bottom - 5, c.right, c.bottom, p))
        return RoomFrameArea::BottomRight;
    return RoomFrameArea::None;
}

UINT RoomFrameSizeCommand(RoomFrameArea area)
{
    switch (area) {
    case RoomFrameArea::Left: return 0xF001;
    case RoomFrameArea::Right: return 0xF002;
    case RoomFrameArea::Bottom: return 0xF006;
    case RoomFrameArea::BottomLeft: return 0xF007;
    case RoomFrameArea::BottomRight: return 0xF008;
    case RoomFrameArea::None: break;
    }
    return 0;
}

int RoomFrameCursorKind(RoomFrameArea area)
{
    switch (area) {
    case RoomFrameArea::Left:
    case RoomFrameArea::Right: return 1;
    case RoomFrameArea::Bottom: return 2;
    case RoomFrameArea::BottomLeft: return 3;
    case RoomFrameArea::BottomRight: return 4;
    case RoomFrameArea::None: break;
    }
    return 0;
}

RECT RoomMenuButtonRect(const RECT& minimize)
{
    RECT r = minimize;
    // The right side comes first because the left is measured from it: a minimise button at 100
    // gives 63 to 90.
    r.right = minimize.left - 10;
    r.left = r.right - 27;
    return r;
}

int RoomMenuButtonRow(int state, bool topMost) { return state + (topMost ? 3 : 0); }

RECT RoomVideoOnlyRect(const RECT& inner)
{
    RECT r = inner;
    r.top += 56;
    r.bottom -= 38;
    return r;
}

RECT GrowToMinimum(const RECT& w, int minWidth, int minHeight)
{
    RECT r = w;
    const LONG width = w.right - w.left, height = w.bottom - w.top;
    if (width < minWidth) {
        r.left -= (minWidth - width) / 2;
        // Taken from the new left, so an odd shortfall still gives the exact minimum: 100 to 300
        // with a minimum of 301 becomes 50 to 351.
        r.right = r.left + minWidth;
    }
    if (height < minHeight) {
        r.top -= (minHeight - height) / 2;
        r.bottom = r.top + minHeight;
    }
    return r;
}
