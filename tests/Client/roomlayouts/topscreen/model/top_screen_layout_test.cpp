/*
 * Checks the pixel arithmetic that divides the top screen's window into bars, columns and chat
 * panes. LayoutTopScreen takes the client and inner rectangles and fills a TopScreenLayout, while
 * TopScreenChatSplit remembers the lower pane's height between calls. That state has to learn the
 * chat area's height before a splitter move can be limited by it. Neighbouring bars overlap by one
 * pixel so that they share a border, which is why many expected edges differ by one.
 */
#include "top_screen_layout.h"

#include <gtest/gtest.h>

// The comparison and the printer stand at global scope, beside RECT, because GoogleTest finds them
// by argument-dependent lookup. Inside the unnamed namespace below they would not be found.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// The inner area lies 6 pixels inside the client on every side: a width of 1400 gives 6 to 1406
// within a client of 0 to 1412.
RECT Inner(int width, int height = 800) { return {6, 6, 6 + width, 6 + height}; }
RECT Client(int innerWidth, int height = 800) { return {0, 0, innerWidth + 12, height + 12}; }

TEST(TopScreenLayout, TheThreeHostBarsAreCentredAndShareAColumn)
{
    // Three bars of 262 pixels with two shared columns take 784, which leaves 8 on either side of
    // 800. Their bottom is one past the strip's 319.
    const auto bars = LayoutTopScreenVideoStrip({0, 100, 800, 319});
    EXPECT_EQ(bars[0], (RECT{8, 100, 270, 320}));
    EXPECT_EQ(bars[1], (RECT{269, 100, 531, 320}));
    EXPECT_EQ(bars[2], (RECT{530, 100, 792, 320}));
}

TEST(TopScreenLayout, WidthThresholdsOfTheColumnsAndThePaintedStrip)
{
    // The two thresholds differ: the wide layout starts at 1269, but the painted strip stops short
    // of the right column only from 1273.
    struct Case {
        int innerWidth;
        bool wide;
        bool stripToEdge;
    } cases[] = {{1268, false, true}, {1269, true, true}, {1272, true, true}, {1273, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerWidth);
        const RECT g = Inner(c.innerWidth);
        TopScreenChatSplit split;
        TopScreenLayout l;
        ASSERT_TRUE(LayoutTopScreen(Client(c.innerWidth), g, false, split, l));
        EXPECT_EQ(l.wide, c.wide);
        const RECT strip = TopScreenPaintedStrip(Client(c.innerWidth), g);
        EXPECT_EQ(strip.right, c.stripToEdge ? g.right - 1 : g.right - 249);
        EXPECT_EQ(strip.top, 101);
        EXPECT_EQ(strip.bottom - strip.top, 220);
    }
}

TEST(TopScreenLayout, NarrowPutsTheGiftAndHornBarsBesideTheChat)
{
    const RECT g = Inner(1268);
    TopScreenChatSplit split;
    TopScreenLayout l;
    ASSERT_TRUE(LayoutTopScreen(Client(1268), g, false, split, l));
    EXPECT_EQ(l.right.fansBar, (RECT{0, 0, 0, 0}));
    // Chat top: 46 + 55 + 219.
    EXPECT_EQ(l.right.giftBar, (RECT{g.right - 245, 320, g.right, 570}));
    // The horn bar begins at 569, one row above the gift bar's bottom at 570, and takes what
    // height is left.
    EXPECT_EQ(l.right.hornBar, (RECT{g.right - 245, 569, g.right, g.bottom}));
    EXPECT_EQ(l.chatInput, (RECT{g.left + 232, g.bottom - 80, g.right - 248, g.bottom}));
    EXPECT_EQ(l.msgBar, (RECT{g.left + 232, 46, g.right, 102}));
}

TEST(TopScreenLayout, WideGivesTheRightColumnItsOwnPlace)
{
    const RECT g = Inner(1400);
    TopScreenChatSplit split;
    TopScreenLayout l;
    ASSERT_TRUE(LayoutTopScreen(Client(1400), g, false, split, l));
    // The gift and horn bars are measured from the bottom, so the fans bar absorbs any change in
    // height.
    EXPECT_EQ(l.right.fansBar, (RECT{g.right - 245, 46, g.right, g.bottom - 410}));
    EXPECT_EQ(l.right.giftBar, (RECT{g.right - 245, g.bottom - 411, g.right, g.bottom - 161}));
    EXPECT_EQ(l.right.hornBar, (RECT{g.right - 245, g.bottom - 162, g.right, g.bottom}));
    EXPECT_EQ(l.msgBar, (RECT{g.left + 232, 46, g.right - 248, 102}));
    EXPECT_EQ(l.header, (RECT{0, 0, 1412, 42}));
    // Chat area 320 .. bottom - 79, the lower pane 120 high under a 2-px splitter.
    EXPECT_EQ(l.chat.lower, (RECT{g.left + 233, g.bottom - 199, g.right - 249, g.bottom - 79}));
    EXPECT_EQ(l.chat.splitter, (RECT{g.left + 233, g.bottom - 201, g.right - 249, g.bottom - 199}));
    EXPECT_EQ(l.chat.upper, (RECT{g.left + 233, 321, g.right - 249, g.bottom - 201}));
}

TEST(TopScreenLayout, LeftColumnFollowsTheQueueFold)
{
    const RECT column{6, 46, 235, 806};
    const TopScreenLeftColumn open = LayoutTopScreenLeftColumn(column, false);
    const TopScreenLeftColumn folded = LayoutTopScreenLeftColumn(column, true);
    EXPECT_EQ(open.managerBar, (RECT{6, 743, 235, 806}));
    EXPECT_EQ(open.micQueueBar, (RECT{6, 577, 235, 744}));
    EXPECT_EQ(open.userBar, (RECT{6, 46, 235, 578}));
    // Folding shrinks the queue from 167 to 24 pixels. The 143 gained go to the user bar, whose
    // bottom moves from 578 to 721.
    EXPECT_EQ(folded.micQueueBar.bottom - folded.micQueueBar.top, 24);
    EXPECT_EQ(folded.userBar.bottom, column.bottom - 85);
    EXPECT_EQ(folded.managerBar, open.managerBar);
}

TEST(TopScreenLayout, NoHeightLaysOutNothing)
{
    TopScreenChatSplit split;
    TopScreenLayout l;
    EXPECT_FALSE(LayoutTopScreen({0, 0, 1400, 0}, {6, 6, 1394, 6}, false, split, l));
    // A refused layout must not record a height, or the next real one would be rescaled from it.
    EXPECT_EQ(split.ChatAreaHeight(), 0);
}

TEST(TopScreenChatSplit, RescalesWithTheChatAreaOverAHundredOnly)
{
    // The pane starts at 120 and keeps its share: 120 * 400 / 300 = 160. For 300 to 120 the share
    // would be 48, which is raised to 50. A height of 100 is ignored, and the old height stays the
    // base for the next change.
    struct Case {
        int from, to, expectedPane;
    } cases[] = {{300, 400, 160}, {300, 100, 120}, {400, 300, 90}, {300, 120, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        TopScreenChatSplit split;
        // The first height has nothing to scale from, so it leaves the pane at 120.
        split.OnChatAreaHeight(c.from);
        split.OnChatAreaHeight(c.to);
        EXPECT_EQ(split.LowerPaneHeight(), c.expectedPane);
        EXPECT_EQ(split.ChatAreaHeight(), c.to > 100 ? c.to : c.from);
    }
}

TEST(TopScreenChatSplit, TheSplitterKeepsFiftyOnEachSide)
{
    // A positive delta moves the splitter down and shrinks the lower pane: 120 - 30 = 90. At the
    // other end the pane stops at 300 - 50 = 250.
    struct Case {
        int delta, expectedPane;
    } cases[] = {{30, 90}, {500, 50}, {-30, 150}, {-500, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        TopScreenChatSplit split;
        split.OnChatAreaHeight(300);
        split.OnSplitterMoved(c.delta);
        EXPECT_EQ(split.LowerPaneHeight(), c.expectedPane);
    }
}

TEST(TopScreenLayout, TheSplitterReplacesThePanesInTheLaidOutChatArea)
{
    const RECT g = Inner(1400);
    TopScreenChatSplit split;
    TopScreenLayout l;
    ASSERT_TRUE(LayoutTopScreen(Client(1400), g, false, split, l));
    split.OnSplitterMoved(30);
    // Only the panes are laid out again after a drag, so the splitter area must give the same
    // left, right and top edges as the full layout did.
    const TopScreenChatPanes panes = LayoutTopScreenChatPanes(TopScreenSplitterArea(g), split.LowerPaneHeight());
    EXPECT_EQ(panes.lower.top, g.bottom - 79 - 90);
    EXPECT_EQ(panes.upper.left, l.chat.upper.left);
    EXPECT_EQ(panes.upper.right, l.chat.upper.right);
    EXPECT_EQ(panes.upper.top, l.chat.upper.top);
}

TEST(TopScreenLayout, PanelHeightAndPopupGrid)
{
    EXPECT_EQ(kTopScreenResetPanelHeight, 220);
    EXPECT_EQ(kTopScreenPopupGridLeft, 229);
    EXPECT_EQ(kTopScreenPopupGridTop, 219);
}

} // namespace
