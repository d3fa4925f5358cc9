/*
 * Checks the caption bar's plain rules, which need no window: the network picture, the ticker's
 * scroll, the resize borders and the list of followed rooms. The first three map numbers to
 * numbers, while ToggleFollowedRoom changes the list it is given and returns whether the room is
 * followed afterwards.
 */
#include "room_header_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomHeaderRules, NetworkFrames)
{
    // Each 200 ms moves one frame on, up to the fourth step, and area 2 starts at frame 5: 600 ms
    // there gives 3 + 5 = 8. Negative times count as 0.
    struct Case {
        int roundTrip, area, frame;
    } cases[] = {
        {0, 1, 0}, {199, 1, 0}, {200, 1, 1}, {1000, 1, 4}, {5000, 1, 4},
        {0, 2, 5}, {999, 2, 9}, {1000, 2, 9}, {800, 2, 9}, {600, 2, 8},
        {-40, 1, 0}, {1000, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetFrameIndex(c.roundTrip, c.area), c.frame) << c.roundTrip << " ms, area " << c.area;
}

TEST(RoomHeaderRules, TickerReentersFromTheRight)
{
    EXPECT_EQ(NextTickerOffset(0, 100, 300, 3), 3);
    EXPECT_EQ(NextTickerOffset(99, 100, 300, 3), 102);
    // Past 100 the offset drops by 100 + 300, so 102 becomes -298 and the overshoot of 2 is kept.
    EXPECT_EQ(NextTickerOffset(102, 100, 300, 3), -298);
    EXPECT_EQ(NextTickerOffset(-298, 100, 300, 3), -295);
}

TEST(RoomHeaderRules, BordersAndTheirSizeCommands)
{
    // In a bar of 1000 by 42 the corners reach 5 pixels and the edges 3. The left edge stops 5
    // above the bottom, so (0, 37) is no border. The commands are SC_SIZE plus the number of the
    // edge.
    struct Case {
        int x, y;
        BorderHit hit;
        UINT command;
    } cases[] = {
        {0, 0, kBorderTopLeft, 0xF004},   {4, 4, kBorderTopLeft, 0xF004},    {995, 0, kBorderTopRight, 0xF005},
        {0, 20, kBorderLeft, 0xF001},     {2, 5, kBorderLeft, 0xF001},       {3, 20, kBorderNone, 0},
        {999, 20, kBorderRight, 0xF002},  {0, 37, kBorderNone, 0},           {500, 2, kBorderTop, 0xF003},
        {500, 3, kBorderNone, 0},         {500, 20, kBorderNone, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitBorder(c.x, c.y, 1000, 42), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(SizeCommandFor(c.hit), c.command) << c.x << "," << c.y;
    }
}

TEST(RoomHeaderRules, FollowedRoomsKeepTheNewestFive)
{
    std::list<FavouriteRoom> rooms;
    for (LONG id = 1; id <= 5; ++id)
        EXPECT_TRUE(ToggleFollowedRoom(rooms, id, false, 100 + id));
    EXPECT_TRUE(ToggleFollowedRoom(rooms, 6, false, 200));
    ASSERT_EQ(rooms.size(), 5u);
    EXPECT_EQ(rooms.front().roomId, 2) << "the oldest went";
    EXPECT_EQ(rooms.back().roomId, 6);
    EXPECT_EQ(rooms.back().time, 200);

    EXPECT_FALSE(ToggleFollowedRoom(rooms, 4, true, 300));
    EXPECT_FALSE(IsFollowedRoom(rooms, 4));
    EXPECT_EQ(rooms.size(), 4u);
    EXPECT_FALSE(ToggleFollowedRoom(rooms, 99, true, 300)) << "unfollowing a room not listed";
    EXPECT_EQ(rooms.size(), 4u);
}

TEST(RoomHeaderRules, AnOverlongSavedListIsCutOnTheNextFollow)
{
    std::list<FavouriteRoom> rooms;
    for (LONG id = 1; id <= 7; ++id)
        rooms.push_back({id, id});
    ToggleFollowedRoom(rooms, 8, false, 9);
    EXPECT_EQ(rooms.size(), 5u);
    // Eight entries are cut to five from the front, which leaves 4 to 8.
    EXPECT_EQ(rooms.front().roomId, 4);
}

} // namespace
