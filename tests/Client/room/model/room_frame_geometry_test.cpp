/*
 * Checks the room window's geometry as pure arithmetic on rectangles, with no window created. A
 * point is first turned into a frame area, and that area then selects the sizing command and the
 * cursor, so the tests follow the same two steps. The rest covers the placing of the menu button,
 * its picture rows and the window size rules.
 */
#include "room_frame_geometry.h"

#include <gtest/gtest.h>

namespace {

// Right and bottom are exclusive, so the last column is 1113 and the last row is 725.
const RECT kClient{0, 0, 1114, 726};

TEST(RoomFrameHitAreas, EdgesBelowTheHeaderAndBottomCornersSizeTheWindow)
{
    struct Case {
        POINT point;
        RoomFrameArea area;
        UINT command;
    };
    // The rows come in pairs on both sides of a border. The right band is columns 1111 to 1113 and
    // the bottom band is rows 723 to 725. The corners reach further than the 3 pixel bands: (4,
    // 721) still counts as bottom left, since 4 is below 5 and 721 is 726 - 5.
    const Case cases[] = {
        {{0, 42}, RoomFrameArea::Left, 0xF001},         // first row under the header band
        {{2, 400}, RoomFrameArea::Left, 0xF001},
        {{3, 400}, RoomFrameArea::None, 0},             // 3 pixels wide
        {{1113, 400}, RoomFrameArea::Right, 0xF002},
        {{1111, 400}, RoomFrameArea::Right, 0xF002},
        {{1110, 400}, RoomFrameArea::None, 0},
        {{500, 725}, RoomFrameArea::Bottom, 0xF006},
        {{500, 723}, RoomFrameArea::Bottom, 0xF006},
        {{500, 722}, RoomFrameArea::None, 0},
        {{1, 724}, RoomFrameArea::BottomLeft, 0xF007},
        {{4, 721}, RoomFrameArea::BottomLeft, 0xF007},  // the left edge stops 5 above the bottom
        {{1112, 723}, RoomFrameArea::BottomRight, 0xF008},
        {{0, 41}, RoomFrameArea::None, 0},              // the header band never sizes
        {{0, 0}, RoomFrameArea::None, 0},
        {{500, 42}, RoomFrameArea::None, 0},            // nor does the top edge
        {{1113, 43}, RoomFrameArea::Right, 0xF002},     // the top-right corner is the right edge's
        {{500, 400}, RoomFrameArea::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        RoomFrameArea area = HitTestRoomFrame(kClient, c.point);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(RoomFrameSizeCommand(area), c.command);
    }
}

TEST(RoomFrameHitAreas, FollowTheClientRectangle)
{
    // The header height is counted from the rectangle's top, not from zero: 50 + 42 = 92 is the
    // first row that sizes.
    const RECT moved{100, 50, 500, 450};
    EXPECT_EQ(HitTestRoomFrame(moved, {100, 92}), RoomFrameArea::Left);
    EXPECT_EQ(HitTestRoomFrame(moved, {100, 91}), RoomFrameArea::None);
    EXPECT_EQ(HitTestRoomFrame(moved, {499, 449}), RoomFrameArea::BottomRight);
}

TEST(RoomFrameCursors, MatchTheEdge)
{
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::Left), 1);
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::Right), 1);
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::Bottom), 2);
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::BottomLeft), 3);
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::BottomRight), 4);
    EXPECT_EQ(RoomFrameCursorKind(RoomFrameArea::None), 0);
}

TEST(RoomMenuButton, SitsTenPixelsLeftOfMinimiseAndShowsTheTopMostRows)
{
    // The right edge is 1000 - 10 = 990, and a width of 27 puts the left edge at 963.
    RECT r = RoomMenuButtonRect({1000, 0, 1032, 27});
    EXPECT_EQ(r.right, 990);
    EXPECT_EQ(r.left, 963);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 27);
    EXPECT_EQ(RoomMenuButtonRow(0, false), 0);
    EXPECT_EQ(RoomMenuButtonRow(2, false), 2);
    // Topmost shifts the row by 3, so states 0 to 3 use rows 3 to 6.
    EXPECT_EQ(RoomMenuButtonRow(0, true), 3);
    EXPECT_EQ(RoomMenuButtonRow(3, true), 6); // the strip's last row
}

TEST(RoomWindowSizes, GrowAboutTheCentreAndKeepOnlyVideoWithoutFrame)
{
    // The width grows from 401 to 1114, by 713, and the height from 300 to 726, by 426. Half of
    // each goes to the left and top, which may make them negative: here left is -256.
    RECT grown = GrowToMinimum({100, 100, 501, 400}, 1114, 726);
    EXPECT_EQ(grown.left, 100 - 356); // half of 713, towards zero
    EXPECT_EQ(grown.right - grown.left, 1114);
    EXPECT_EQ(grown.top, 100 - 213);
    EXPECT_EQ(grown.bottom - grown.top, 726);
    RECT same = GrowToMinimum({0, 0, 1200, 800}, 1114, 726);
    EXPECT_EQ(same.right, 1200);
    EXPECT_EQ(same.bottom, 800);
    // The top moves down by 56 and the bottom up by 38, while the left edge stays.
    RECT video = RoomVideoOnlyRect({4, 29, 396, 394});
    EXPECT_EQ(video.top, 85);
    EXPECT_EQ(video.bottom, 356);
    EXPECT_EQ(video.left, 4);
}

} // namespace
