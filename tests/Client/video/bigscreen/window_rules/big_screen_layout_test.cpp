/*
 * Pins the pixel arithmetic of the big-screen window by passing plain rectangles to the layout
 * functions and comparing the rectangles that come back, with no window created. Full layouts are
 * checked first, then the pane scaling, splitter and movie helpers on their own.
 * BigScreenPaneState is the one thing carried between calls: a layout reads the lower pane's
 * height and the previous chat area height from it and writes the new ones back, so tests that
 * reuse one state depend on call order.
 */
#include "big_screen_layout.h"

#include <gtest/gtest.h>

// Has to stay outside the unnamed namespace: EXPECT_EQ compares inside Google Test's own
// templates, which find this operator by argument-dependent lookup in the namespace of RECT.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr RECT kClient{0, 0, 1280, 800};
constexpr RECT kContent{3, 0, 1277, 794};

int Height(const RECT& r) { return r.bottom - r.top; }

TEST(BigScreenLayout, PlacesTheHostVideoCentredWithItsWidgetsAround)
{
    BigScreenPaneState panes;
    BigScreenWidgets widgets;
    widgets.activityMovie = SIZE{60, 40};
    widgets.freeStageMovie = true;
    const BigScreenLayout l = LayoutBigScreen(kClient, kContent, false, widgets, panes);
    ASSERT_TRUE(l.laidOut);
    EXPECT_EQ(l.header, (RECT{0, 0, 1280, 39}));
    // Centre column 235..1001 from top 39: the video 400 x 300 at top + 13.
    const BigScreenCentre& c = l.centre;
    // The column's middle is (235 + 1001) / 2 = 618, so a 400 pixel wide video starts at 618 - 200
    // = 418.
    EXPECT_EQ(c.hostVideo, (RECT{418, 52, 818, 352}));
    EXPECT_EQ(c.activityMovie, (RECT{827, 199, 887, 239}));
    EXPECT_EQ(c.goldenEgg, (RECT{849, 239, 899, 289}));
    EXPECT_EQ(c.treasure, (RECT{849, 293, 899, 343}));
    EXPECT_EQ(c.counter, (RECT{839, 346, 910, 362}));
    EXPECT_EQ(c.follow, (RECT{337, 293, 387, 343}));
    EXPECT_EQ(c.starGrab, (RECT{337, 184, 387, 234}));
    EXPECT_EQ(c.countdown, (RECT{328, 165, 399, 181}));
    EXPECT_EQ(c.freeStageMovie, (RECT{329, 93, 414, 163}));
    EXPECT_EQ(c.level, (RECT{337, 239, 387, 289}));
    EXPECT_EQ(c.onAirClock, (RECT{326, 347, 396, 363}));
    // The chat area starts 17 pixels below the video, 352 + 17 = 369, and ends at 738, one row
    // into the input bar. Its height, 738 - 369 = 369, is what the pane state stores at the end.
    EXPECT_EQ(c.chatArea, (RECT{232, 369, 1001, 738}));
    EXPECT_EQ(c.inputBar, (RECT{231, 737, 1005, 794}));
    // An untouched pane state gives a lower pane of 738 - 628 = 110 pixels. The splitter straddles
    // its top edge, one row on either side of 628.
    EXPECT_EQ(c.panes.lower, (RECT{232, 628, 1001, 738}));
    EXPECT_EQ(c.panes.splitter, (RECT{232, 627, 1001, 629}));
    EXPECT_EQ(c.panes.upper, (RECT{232, 369, 1001, 629}));
    EXPECT_EQ(panes.chatAreaHeight, 369);

    // Neighbouring bars share one row: the gift bar starts at 409 while the fans bar ends at 410.
    EXPECT_EQ(l.right.fansBar, (RECT{1001, 43, 1274, 410}));
    EXPECT_EQ(l.right.giftBar, (RECT{1001, 409, 1274, 633}));
    EXPECT_EQ(l.right.hornBar, (RECT{1001, 632, 1274, 794}));
}

TEST(BigScreenLayout, MissingPicturesAndMoviesLeaveTheirWidgetsEmpty)
{
    BigScreenPaneState panes;
    BigScreenWidgets none{false, false, false, false, SIZE{0, 0}, false};
    const BigScreenCentre c = LayoutBigScreen(kClient, kContent, false, none, panes).centre;
    for (const RECT& r : {c.counter, c.follow, c.starGrab, c.level, c.activityMovie, c.freeStageMovie})
        EXPECT_EQ(r, (RECT{}));
    // Widgets drawn without a picture of their own are still placed.
    EXPECT_EQ(c.countdown, (RECT{328, 165, 399, 181}));
}

TEST(BigScreenLayout, MinimisedWindowLaysOutNothingAndKeepsThePanes)
{
    BigScreenPaneState panes{140, 369};
    // A content rectangle of no height stands for the minimised window. The stored heights must
    // survive it, otherwise the restored window would have no earlier area to scale the lower pane
    // from.
    const BigScreenLayout l = LayoutBigScreen(kClient, RECT{3, 0, 1277, 0}, false, {}, panes);
    EXPECT_FALSE(l.laidOut);
    EXPECT_EQ(l.centre.hostVideo, (RECT{}));
    EXPECT_EQ(panes.lowerHeight, 140);
    EXPECT_EQ(panes.chatAreaHeight, 369);
}

TEST(BigScreenLayout, FoldingThePrivateMicListGivesTheUserBarItsSpace)
{
    struct Case {
        bool folded;
        int listHeight;
    } cases[] = {{true, 27}, {false, 141}};
    for (const Case& k : cases) {
        // Fresh for each case, because the layout writes into it.
        BigScreenPaneState panes;
        const BigScreenLeftColumn l = LayoutBigScreen(kClient, kContent, k.folded, {}, panes).left;
        SCOPED_TRACE(k.folded);
        EXPECT_EQ(l.managerBar, (RECT{6, 737, 232, 794}));
        EXPECT_EQ(Height(l.micList), k.listHeight);
        EXPECT_EQ(l.micList.bottom, l.managerBar.top);
        // The user bar's last row is the list's first.
        EXPECT_EQ(l.userBar.bottom, l.micList.top + 1);
        EXPECT_EQ(l.userBar.top, 43);
    }
    // Folding alone relays the column from the content's own left edge.
    EXPECT_EQ(RelayoutBigScreenLeftColumn(kClient, kContent, true).micList, (RECT{3, 710, 232, 737}));
}

TEST(BigScreenLayout, ResizingScalesTheLowerPaneWithTheChatArea)
{
    struct Case {
        // The new height is lower * area / stored, kept within bounds. In the second case 110 *
        // 400 / 200 = 220 is cut to 200 - 50 = 150; in the fourth 60 * 200 / 400 = 30 is raised to
        // 50.
        int lower, stored, area, expected;
    } cases[] = {
        {60, 200, 400, 120},  // doubled
        {110, 200, 400, 150}, // doubled, then bounded by the old area less 50
        {110, 400, 200, 55},  // halved
        {60, 400, 200, 50},   // halved below the minimum
        {110, 200, 100, 110}, // an area of 100 or less keeps the pane
        {110, 100, 400, 110}, // so does a stored area of 100 or less
        {110, 0, 400, 110},   // the first layout
        {110, 300, 300, 110}, // unchanged area
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.lower << " " << k.stored << " -> " << k.area);
        EXPECT_EQ(RescaleLowerPane(k.lower, k.stored, k.area), k.expected);
    }
}

TEST(BigScreenLayout, GrowingTheWindowDoublesTheLowerPaneThroughTheCentreLayout)
{
    BigScreenPaneState panes{60, 0};
    // Built from its parts so that exactly 200 pixels remain for the chat: 39 top, 13 gap, 300
    // video, 17 gap, 200 chat and 56 for the input bar.
    const RECT column200{232, 39, 1001, 39 + 13 + 300 + 17 + 200 + 56};
    LayoutBigScreenCentre(column200, {}, panes);
    EXPECT_EQ(panes.chatAreaHeight, 200);
    const RECT column400{232, 39, 1001, column200.bottom + 200};
    // The first call stored an area of 200 and kept the pane at 60, since nothing was stored
    // before it. This one sees 400 and scales to 60 * 400 / 200 = 120.
    const BigScreenCentre c = LayoutBigScreenCentre(column400, {}, panes);
    EXPECT_EQ(panes.lowerHeight, 120);
    EXPECT_EQ(Height(c.panes.lower), 120);
    EXPECT_EQ(panes.chatAreaHeight, 400);
}

TEST(BigScreenLayout, TheSplitterStopsFiftyPixelsFromEitherEnd)
{
    struct Case {
        // A positive delta shrinks the lower pane: 110 - 20 = 90. With an area of 400 the result
        // stays within 50..350, so 110 + 500 = 610 becomes 350.
        int lower, delta, expected;
    } cases[] = {
        {110, 20, 90}, {110, -20, 130}, {110, 500, 50}, {110, -500, 350},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DragLowerPane(k.lower, k.delta, 400), k.expected) << k.delta;
    // Before any layout there is no area: only the minimum holds.
    EXPECT_EQ(DragLowerPane(110, -500, 0), 610);
}

TEST(BigScreenLayout, PopupGridAndMoviesFollowTheHostVideo)
{
    const POINT grid = BigScreenPopupGridOrigin(kContent);
    EXPECT_EQ(grid.x, 232);
    EXPECT_EQ(grid.y, 305);
    const RECT video{418, 52, 818, 352};
    // The same rectangles as in the full layout above, so a movie placed on its own lands where
    // the layout puts it.
    EXPECT_EQ(FreeStageMovieRect(video), (RECT{329, 93, 414, 163}));
    EXPECT_EQ(ActivityMovieRect(video, SIZE{60, 40}), (RECT{827, 199, 887, 239}));
}

} // namespace
