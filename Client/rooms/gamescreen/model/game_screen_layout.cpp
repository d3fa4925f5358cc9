/*
 * Turns the client rectangle and the inner content area into the child rectangles of the
 * game-screen room, without touching a window. LayoutGameScreen takes its heights from
 * GameScreenTopsFor, stacks the top strip, then hands one rectangle per column to the big-screen
 * layout functions. A fold recomputes only the left column, through the same helper and the same
 * column top, so it lands where the full layout puts it.
 */
#include "game_screen_layout.h"

#include "game_screen_view.h"

namespace {
BigScreenLeftColumn LeftColumn(const RECT& content, int top, bool folded)
{
    return LayoutBigScreenLeftColumn(RECT{content.left, top, content.left + 229, content.bottom}, folded);
}
} // namespace

GameScreenLayout LayoutGameScreen(const RECT& client, const RECT& c, bool fullScreen, bool folded,
                                  BigScreenPaneState& panes)
{
    GameScreenLayout out;
    // A content area without height leaves laidOut false and panes untouched.
    if (c.bottom <= c.top)
        return out;
    out.laidOut = true;
    const GameScreenTops tops = GameScreenTopsFor(fullScreen);
    const int stripBottom = client.top + tops.stripBottom, columnTop = client.top + tops.columnTop;
    if (fullScreen) {
        out.header = RECT{client.left, client.top, client.right, client.top};
        out.tabCtrl = RECT{client.left + 1, client.top, client.right - 1, stripBottom};
    } else {
        out.header = RECT{client.left, client.top, client.right, client.top + tops.headerHeight};
        out.tabCtrl = RECT{client.left, client.top + tops.headerHeight, client.right, stripBottom};
    }
    out.tabPages = RECT{c.left, stripBottom, c.right, c.bottom};
    out.popup = POINT{c.left, columnTop};
    out.left = LeftColumn(c, columnTop, folded);
    // The columns stand 3 pixels apart: with content from 0 to 1000, left is 0 to 229, centre 232
    // to 752 and right 755 to 1000.
    out.right = LayoutBigScreenRightColumn(RECT{c.right - 245, columnTop, c.right, c.bottom});
    BigScreenWidgets none;
    none.counterPicture = none.followPicture = none.starGrabPicture = none.levelPicture = false;
    out.centre = LayoutBigScreenCentre(RECT{c.left + 232, columnTop, c.right - 248, c.bottom}, none, panes,
                                       SIZE{kGameScreenVideoWidth, kGameScreenVideoHeight});
    const int t = client.top + (fullScreen ? 25 : 64);
    out.bannerFrame = RECT{c.left + 232, t + 3, c.right - 248, t + 278};
    out.bannerHit = RECT{c.left + 228, columnTop, c.right - 246, columnTop + 314};
    return out;
}

BigScreenLeftColumn RelayoutGameScreenLeftColumn(const RECT& client, const RECT& c, bool fullScreen, bool folded)
{
    return LeftColumn(c, client.top + GameScreenTopsFor(fullScreen).columnTop, folded);
}
