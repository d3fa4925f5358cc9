/*
 * Checks the geometry of the gift stage bar and the scrolling of its prop list as plain
 * arithmetic, with no window involved. LayoutStageBar turns the outer rectangle, the number of
 * category tabs and two style flags into rectangles, and PropListScroll turns a scroll code into a
 * new position. The expected values are written as sums, so that a changed margin shows up in the
 * term it belongs to.
 */
#include "stage_bar_layout.h"

#include <gtest/gtest.h>

TEST(StageBarLayout, TabsShareTheWidthWithThePackageTab)
{
    struct Case {
        const char* name;
        size_t tabs;
        bool newLook, ktv;
        int width;       // of every category tab
        bool packageTab; // has a width
    };
    // The divisions drop the remainder: four classic tabs get 232 / 5 = 46. KTV has no package tab
    // to share with, so four tabs would get 231 / 4 = 57 and are cut to 50.
    const Case cases[] = {
        {"classic, four tabs", 4, false, false, (240 - 4 - 4) / 5, true},
        {"classic, one tab is wide", 1, false, false, (240 - 1 - 4) / 2, true},
        {"new look cuts a tab to 50", 1, true, false, 50, true},
        {"new look under 50 keeps its share", 6, true, false, (240 - 6 - 4) / 7, true},
        {"KTV: the tabs take the whole width", 4, true, true, 50, false},
        {"KTV of ten tabs", 10, true, true, (240 - 10 - 5) / 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageBarLayout l = LayoutStageBar(0, 0, 240, 232, c.tabs, c.newLook, c.ktv);
        ASSERT_EQ(l.tabs.size(), c.tabs);
        for (size_t i = 0; i < c.tabs; ++i) {
            EXPECT_EQ(l.tabs[i].Width(), c.width);
            EXPECT_EQ(l.tabs[i].left, 5 + static_cast<int>(i) * (c.width + 1)) << "one pixel apart";
        }
        EXPECT_EQ(l.packageTab.Width() > 0, c.packageTab);
        if (c.packageTab) {
            // The package tab takes what is left up to 235. With four classic tabs it starts at 5
            // + 4 * 47 = 193 and is 42 wide, not 46.
            EXPECT_EQ(l.packageTab.left, l.tabs.back().right + 1);
            EXPECT_EQ(l.packageTab.right, 235);
        }
    }
}

TEST(StageBarLayout, WithoutCategoriesThePackageTabHasNoWidth)
{
    const StageBarLayout l = LayoutStageBar(0, 0, 240, 232, 0, false, false);
    EXPECT_TRUE(l.tabs.empty());
    EXPECT_EQ(l.packageTab.left, 241);
    EXPECT_EQ(l.packageTab.Width(), 0);
}

TEST(StageBarLayout, RowsStandOverTheBottomAndPagesFillTheRest)
{
    // An origin other than 0, 0 shows that every rectangle moves with the bar; the size is still
    // 240 by 232.
    const StageBarLayout l = LayoutStageBar(10, 20, 250, 252, 3, false, false);
    EXPECT_EQ(l.pages, (BarRect{11, 51, 249, 51 + 232 - 97}));
    EXPECT_EQ(l.packagePage, (BarRect{11, 46, 249, 46 + 232 - 91}));
    EXPECT_EQ(l.receiverBox, (BarRect{49, 194, 49 + 240 - 157, 210}));
    EXPECT_EQ(l.countLabel.left, l.receiverBox.right + 2);
    EXPECT_EQ(l.lock, (BarRect{l.countBox.right, 194, l.countBox.right + 16, 210}));
    // 3 * 231 / 10 + 6 = 75, multiplied before dividing, so the links start at 92 and 169.
    const int w = 3 * (240 - 9) / 10 + 6;
    EXPECT_EQ(l.links[1].left, 14 + w + 3);
    EXPECT_EQ(l.links[2].left, 14 + 2 * w + 5);
    const StageBarLayout n = LayoutStageBar(10, 20, 250, 252, 3, true, false);
    EXPECT_EQ(n.pages, n.packagePage) << "the new look's pages sit where its package page does";
}

TEST(PropListScroll, LinesJumpToAnEndAndMovesStopAtTheLimits)
{
    struct Case {
        int code, position, track, expected;
    };
    // 400 pixels of content in a 135-pixel window: the limit is 265.
    const Case cases[] = {
        {kLineDown, 0, 0, 265}, {kLineUp, 200, 0, 0},      {kPageDown, 0, 0, 135},   {kPageDown, 200, 0, 265},
        {kPageUp, 100, 0, 0},   {kThumbTrack, 0, 120, 120}, {kThumbPosition, 0, 999, 265},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropListScroll(c.code, c.position, c.track, 400, 135), c.expected) << c.code << " from " << c.position;
    // The limit would be 65 - 135 = -70, which must not become a position.
    EXPECT_EQ(PropListScroll(kLineDown, 0, 0, 65, 135), 0) << "a list that fits does not move";
}
