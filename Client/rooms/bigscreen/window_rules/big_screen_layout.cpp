/*
 * Computes the child rectangles of the big-screen room by fixed offsets from the edges of the
 * client and content rectangles. LayoutBigScreen splits the content into left, centre and right
 * columns and hands each to its own function. The centre hangs its widgets on the host video
 * rectangle and gives the space below to two chat panes. BigScreenPaneState is the one thing
 * carried between layouts: the lower pane's height and the chat area height it was measured
 * against.
 */
#include "big_screen_layout.h"

#include <algorithm>

// Neighbouring bars share one pixel row where the user bar meets the list. With a column bottom of
// 700 and the list folded, the list spans 616 to 643 and the user bar ends at 617; open, they are
// 502 to 643 and 503.
BigScreenLeftColumn LayoutBigScreenLeftColumn(const RECT& c, bool folded)
{
    BigScreenLeftColumn out;
    out.managerBar = RECT{c.left, c.bottom - 57, c.right, c.bottom};
    if (folded) {
        out.micList = RECT{c.left, c.bottom - 84, c.right, c.bottom - 57};
        out.userBar = RECT{c.left, c.top, c.right, c.bottom - 83};
    } else {
        out.micList = RECT{c.left, c.bottom - 198, c.right, c.bottom - 57};
        out.userBar = RECT{c.left, c.top, c.right, c.bottom - 197};
    }
    return out;
}

BigScreenRightColumn LayoutBigScreenRightColumn(const RECT& c)
{
    BigScreenRightColumn out;
    out.hornBar = RECT{c.left, c.bottom - 162, c.right, c.bottom};
    // The gift bar is 224 high and overlaps the horn bar below and the fans bar above by one row
    // each.
    out.giftBar = RECT{c.left, c.bottom - 385, c.right, c.bottom - 161};
    out.fansBar = RECT{c.left, c.top, c.right, c.bottom - 384};
    return out;
}

BigScreenChatPanes LayoutBigScreenChatPanes(const RECT& a, int h)
{
    BigScreenChatPanes out;
    out.lower = RECT{a.left, a.bottom - h, a.right, a.bottom};
    // The splitter is two rows high, straddling the lower pane's top edge. For an area from 200 to
    // 500 and h of 110, the lower pane starts at 390, the splitter spans 389 to 391 and the upper
    // pane ends at 391.
    out.splitter = RECT{a.left, a.bottom - h - 1, a.right, a.bottom - h + 1};
    out.upper = RECT{a.left, a.top, a.right, a.bottom - h + 1};
    return out;
}

// Before the first layout there is no area to bound the pane by; a stored
// area is always over 100, so its bound stays above the minimum.
static int ClampLowerPane(int h, int storedArea)
{
    h = std::max(h, kBigScreenPaneMinimum);
    if (storedArea > 100)
        h = std::min(h, storedArea - kBigScreenPaneMinimum);
    return h;
}

int RescaleLowerPane(int h, int storedArea, int newArea)
{
    if (storedArea <= 100 || newArea <= 100 || newArea == storedArea)
        return h;
    // The product is formed in 64 bits so that it cannot overflow before the division. A pane of
    // 110 in an area of 300 becomes 165 when the area grows to 450.
    return ClampLowerPane(static_cast<int>(static_cast<long long>(newArea) * h / storedArea), storedArea);
}

// Dragging down shrinks the lower pane, hence the subtraction: a height of 110 and a delta of 20
// give 90.
int DragLowerPane(int h, int delta, int storedArea) { return ClampLowerPane(h - delta, storedArea); }

RECT ActivityMovieRect(const RECT& v, SIZE m)
{
    // The movie's foot is at the golden egg's top edge, 113 above the video's bottom, so a taller
    // movie grows upwards.
    return RECT{v.right + 9, v.bottom - 113 - m.cy, v.right + 9 + m.cx, v.bottom - 113};
}

RECT FreeStageMovieRect(const RECT& v)
{
    return RECT{v.left - 89, v.bottom - 259, v.left - 89 + kBigScreenFreeStageWidth,
                v.bottom - 259 + kBigScreenFreeStageHeight};
}

BigScreenCentre LayoutBigScreenCentre(const RECT& c, const BigScreenWidgets& w, BigScreenPaneState& panes, SIZE video)
{
    BigScreenCentre out;
    const int vt = c.top + 13;
    const int vl = c.left + (c.right - video.cx - c.left) / 2;
    const RECT v{vl, vt, vl + video.cx, vt + video.cy};
    out.hostVideo = v;
    if (w.activityMovie.cx > 0 || w.activityMovie.cy > 0)
        out.activityMovie = ActivityMovieRect(v, w.activityMovie);
    out.goldenEgg = RECT{v.right + 31, v.bottom - 113, v.right + 81, v.bottom - 63};
    out.treasure = RECT{v.right + 31, v.bottom - 59, v.right + 81, v.bottom - 9};
    if (w.counterPicture)
        out.counter = RECT{v.right + 21, v.bottom - 6, v.right + 92, v.bottom + 10};
    if (w.followPicture)
        out.follow = RECT{vl - 81, v.bottom - 59, vl - 31, v.bottom - 9};
    if (w.starGrabPicture)
        out.starGrab = RECT{vl - 81, v.bottom - 168, vl - 31, v.bottom - 118};
    out.countdown = RECT{vl - 90, v.bottom - 187, vl - 19, v.bottom - 171};
    if (w.freeStageMovie)
        out.freeStageMovie = FreeStageMovieRect(v);
    if (w.levelPicture)
        out.level = RECT{vl - 81, v.bottom - 113, vl - 31, v.bottom - 63};
    out.onAirClock = RECT{vl - 92, v.bottom - 5, vl - 22, v.bottom + 11};

    out.chatArea = RECT{c.left - 3, v.bottom + 17, c.right, c.bottom - 56};
    const int area = out.chatArea.bottom - out.chatArea.top;
    // Rescaling needs the area height from the previous layout, so it must run before
    // chatAreaHeight is overwritten below. On the first layout that height is 0 and the pane keeps
    // its starting value.
    panes.lowerHeight = RescaleLowerPane(panes.lowerHeight, panes.chatAreaHeight, area);
    out.panes = LayoutBigScreenChatPanes(out.chatArea, panes.lowerHeight);
    // A cramped area is not remembered. If an area of 300 shrinks to 80 and returns to 300, the
    // pane height passes through unchanged instead of being scaled from 80.
    if (area > 100)
        panes.chatAreaHeight = area;
    out.inputBar = RECT{c.left - 4, c.bottom - 57, c.right + 4, c.bottom};
    return out;
}

// The right edge stays at content.left + kBigScreenLeftWidth whatever left is. The full layout
// starts 3 pixels in, giving a width of 226, and the relayout after folding starts at the content
// edge, giving 229.
static RECT LeftColumnRect(const RECT& client, const RECT& content, int left)
{
    return RECT{left, client.top + 43, content.left + kBigScreenLeftWidth, content.bottom};
}

BigScreenLayout LayoutBigScreen(const RECT& client, const RECT& c, bool folded, const BigScreenWidgets& widgets,
                                BigScreenPaneState& panes)
{
    BigScreenLayout out;
    // Leaving here keeps panes untouched, so the split survives until there is height again.
    if (c.bottom <= c.top)
        return out;
    out.laidOut = true;
    out.header = RECT{client.left, client.top, client.right, client.top + kBigScreenStripHeight};
    // Top and bottom are equal, so the game tabs take no height and the tab pages start directly
    // under the header.
    out.gameTabs = RECT{client.left, client.top + kBigScreenStripHeight, client.right,
                        client.top + kBigScreenStripHeight};
    out.tabPages = RECT{c.left, client.top + kBigScreenStripHeight, c.right, c.bottom};
    out.left = LayoutBigScreenLeftColumn(LeftColumnRect(client, c, c.left + 3), folded);
    out.right = LayoutBigScreenRightColumn(RECT{c.right - kBigScreenRightWidth, client.top + 43, c.right - 3, c.bottom});
    out.centre = LayoutBigScreenCentre(RECT{c.left + 232, client.top + kBigScreenStripHeight,
                                            c.right - kBigScreenRightWidth, c.bottom},
                                       widgets, panes);
    return out;
}

BigScreenLeftColumn RelayoutBigScreenLeftColumn(const RECT& client, const RECT& c, bool folded)
{
    return LayoutBigScreenLeftColumn(LeftColumnRect(client, c, c.left), folded);
}

POINT BigScreenPopupGridOrigin(const RECT& c, int videoHeight)
{
    return POINT{c.left + kBigScreenLeftWidth, videoHeight + 5};
}
