// The game-screen room's geometry without a window: the caption bar and the
// tabs in the top strip, the columns below it, the banner behind the host
// video, normal and full screen.
#include "game_screen_layout.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }
#define EXPECT_RECT(r, l, t, rr, b) EXPECT_EQ(Tie(r), std::make_tuple(l, t, rr, b)) << #r

constexpr RECT kClient{0, 0, 1400, 860};
constexpr RECT kContent{4, 0, 1396, 856};

TEST(GameScreenLayout, NormalModeHasTheCaptionBarOverTheTabs)
{
    BigScreenPaneState panes;
    const GameScreenLayout l = LayoutGameScreen(kClient, kContent, false, false, panes);
    ASSERT_TRUE(l.laidOut);
    EXPECT_RECT(l.header, 0, 0, 1400, 39);
    EXPECT_RECT(l.tabCtrl, 0, 39, 1400, 64);
    EXPECT_RECT(l.tabPages, 4, 64, 1396, 856);
    EXPECT_EQ(l.popup.x, 4);
    EXPECT_EQ(l.popup.y, 68);
    EXPECT_RECT(l.left.userBar, 4, 68, 233, 856 - 197);
    EXPECT_RECT(l.left.managerBar, 4, 856 - 57, 233, 856);
    EXPECT_RECT(l.right.fansBar, 1396 - 245, 68, 1396, 856 - 384);
    // The 320 x 271 host video centred in the middle column, 13 below its top.
    EXPECT_RECT(l.centre.hostVideo, 532, 81, 852, 352);
    EXPECT_RECT(l.bannerFrame, 236, 67, 1148, 342);
    EXPECT_RECT(l.bannerHit, 232, 68, 1150, 382);
}

TEST(GameScreenLayout, FullScreenFoldsTheCaptionBarAway)
{
    BigScreenPaneState panes;
    const GameScreenLayout l = LayoutGameScreen(kClient, kContent, true, false, panes);
    ASSERT_TRUE(l.laidOut);
    EXPECT_RECT(l.header, 0, 0, 1400, 0);
    EXPECT_RECT(l.tabCtrl, 1, 0, 1399, 25);
    EXPECT_RECT(l.tabPages, 4, 25, 1396, 856);
    EXPECT_EQ(l.popup.y, 29);
    EXPECT_EQ(l.left.userBar.top, 29);
    EXPECT_EQ(l.right.fansBar.top, 29);
    EXPECT_EQ(l.centre.hostVideo.top, 29 + 13);
    EXPECT_RECT(l.bannerFrame, 236, 28, 1148, 303);
    EXPECT_RECT(l.bannerHit, 232, 29, 1150, 343);
}

// After a fold the left column starts where the full layout puts it.
TEST(GameScreenLayout, AFoldKeepsTheLeftColumnsTop)
{
    for (bool full : {false, true}) {
        const int top = full ? 29 : 68;
        const BigScreenLeftColumn folded = RelayoutGameScreenLeftColumn(kClient, kContent, full, true);
        EXPECT_RECT(folded.userBar, 4, top, 233, 856 - 83);
        EXPECT_RECT(folded.micList, 4, 856 - 84, 233, 856 - 57);
        const BigScreenLeftColumn open = RelayoutGameScreenLeftColumn(kClient, kContent, full, false);
        EXPECT_RECT(open.micList, 4, 856 - 198, 233, 856 - 57);
    }
}

TEST(GameScreenLayout, NoContentNoLayout)
{
    BigScreenPaneState panes;
    EXPECT_FALSE(LayoutGameScreen(kClient, RECT{4, 100, 1396, 100}, false, false, panes).laidOut);
}

} // namespace
