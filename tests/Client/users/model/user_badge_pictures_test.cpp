/*
 * Checks which picture, name colour and animation a user's rank or tag code gives, and how the
 * clock of an animated badge steps through its frames. The cell test runs one table through
 * RankCell or TagCell and also compares the matching IsAnimated function, so that the two answers
 * agree. The clock test follows one short animation step by step, each step relying on the one
 * before.
 */
#include "user_badge_pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(BadgePictures, RankAndTagCells)
{
    struct Case {
        bool tag;
        int code;
        BadgeCell::Kind kind;
        int index;
        NameColour colour;
        bool ticks;
    };
    using K = BadgeCell;
    using C = NameColour;
    const Case cases[] = {
        {false, -1, K::BadgeImage, 21, C::Unchanged, false},
        {false, 2, K::PurpleVip, 0, C::Highlight, false},
        {false, 110, K::HostLevelImage, 10, C::Highlight, false}, // still picture, no redraw
        {false, 111, K::Animation, 0, C::Highlight, true},
        {false, 203, K::Animation, 0, C::Highlight, true},
        {false, 17, K::BadgeImage, 16, C::Highlight, false},
        {false, 26, K::BadgeImage, 20, C::Unchanged, false},
        {false, 30, K::BadgeImage, 23, C::Unchanged, false},
        {false, 305, K::Nothing, 0, C::Unchanged, false},
        {false, 0, K::Nothing, 0, C::Unchanged, false},
        {true, 37, K::Animation, 0, C::Black, true},
        {true, 36, K::Animation, 0, C::Grey, true},
        {true, 21, K::Animation, 0, C::Grey, true},
        {true, 24, K::BadgeImage, 18, C::Grey, false},
        {true, 9, K::BadgeImage, 9, C::Highlight, false},
        {true, 8, K::BadgeImage, 8, C::Unchanged, false},
        {true, -1, K::Nothing, 0, C::Unchanged, false},
    };
    for (const Case& c : cases) {
        const BadgeCell cell = c.tag ? TagCell(c.code) : RankCell(c.code, UserListKind::New);
        SCOPED_TRACE(testing::Message() << (c.tag ? "tag " : "rank ") << c.code);
        EXPECT_EQ(cell.kind, c.kind);
        // An animation is found through its animation reference and not through index, so the 0 in
        // those rows only fills the column.
        if (c.kind != K::Animation)
            EXPECT_EQ(cell.index, c.index);
        EXPECT_EQ(cell.colour, c.colour);
        EXPECT_EQ(c.tag ? IsAnimatedTagCell(c.code) : IsAnimatedRankCell(c.code, UserListKind::New), c.ticks);
    }
    EXPECT_EQ(TagCell(37).animation, (BadgeAnimationRef{BadgeAnimationRef::SkinGif, u"SuperManagerPlus.gif", 0}));
    // The number is the code less 100: 111 gives animation 11, as 110 gives still picture 10
    // above.
    EXPECT_EQ(RankCell(111, UserListKind::New).animation.n, 11);
    // The list kind matters: 203 is animated in the New list but not in the Plain one.
    EXPECT_FALSE(IsAnimatedRankCell(203, UserListKind::Plain));
    EXPECT_TRUE(IsAnimatedRankCell(37, UserListKind::Check)); // the check list's combined VIP7 badge
    EXPECT_EQ(RankCell(30, UserListKind::Plain).kind, K::Nothing);
}

TEST(BadgeAnimationClock, DisposalsAndWrap)
{
    // The last value of each frame tells how it is undone when the clock leaves it: 1 keeps it, 2
    // fills its area with the background, 3 restores what was saved beneath. Advance returns the
    // undo for the frame being left, so the first call speaks of frame 0.
    CBadgeAnimationClock clock({{0, 0, 16, 16, 1}, {2, 2, 8, 8, 2}, {4, 4, 4, 4, 3}});
    EXPECT_EQ(clock.FrameToDraw(false), 0);
    auto undo = clock.Advance();
    EXPECT_EQ(undo.kind, CBadgeAnimationClock::Undo::Nothing);
    undo = clock.Advance();
    EXPECT_EQ(undo.kind, CBadgeAnimationClock::Undo::FillBackground);
    EXPECT_EQ(undo.area.width, 8);
    EXPECT_TRUE(clock.SavesUnderFrame(clock.CurrentFrame()));
    EXPECT_EQ(clock.FrameToDraw(true), 2);
    EXPECT_EQ(clock.FrameToDraw(false), 0);
    // Leaving the last frame wraps to frame 0 and also asks for the canvases to be cleared. A
    // clock with no frames never asks for that.
    undo = clock.Advance();
    EXPECT_EQ(undo.kind, CBadgeAnimationClock::Undo::RestoreSaved);
    EXPECT_TRUE(undo.clearCanvases);
    EXPECT_EQ(clock.CurrentFrame(), 0);
    CBadgeAnimationClock empty({});
    EXPECT_FALSE(empty.Advance().clearCanvases);
}

} // namespace
