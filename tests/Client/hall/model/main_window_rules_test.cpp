// The main window's rules: the splitter's bounds, the title tab's width,
// the latency frame and tip, and the room menu's items by role.
#include "hall_splitter_rule.h"
#include "latency_indicator.h"
#include "room_menu_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Move takes a distance, not a position, and the window's width; it returns whether the width
// changed. A new splitter starts at its minimum of 231.
TEST(HallSplitter, StaysBetweenItsMinimumAndTheHallViewsShare)
{
    HallSplitter splitter;
    EXPECT_FALSE(splitter.Move(-500, 1400)) << "already at the minimum";
    EXPECT_EQ(splitter.width, 231);
    EXPECT_TRUE(splitter.Move(100, 1400));
    // 231 and 100 make 331; the next move would give -169 and is held at 231.
    EXPECT_EQ(splitter.width, 331);
    EXPECT_TRUE(splitter.Move(-500, 1400));
    EXPECT_EQ(splitter.width, 231);
    EXPECT_TRUE(splitter.Move(2000, 1400));
    // The upper bound leaves 3 pixels for the bar and 670 for the hall view: 727 in a window 1400
    // wide.
    EXPECT_EQ(splitter.width, 1400 - 3 - 670);
    EXPECT_FALSE(splitter.Move(0, 1400));
}

TEST(HallSplitter, TitleWidthsKeepTheirBounds)
{
    // With the flag set, 15 pixels are added to the text and the result is kept within 155 and
    // 255: 10 is raised to 155, 200 gives 215, and 400 is cut to 255. Without the flag even a
    // 400-pixel text gets 150.
    EXPECT_EQ(TitleTabWidth(10, true), 155);
    EXPECT_EQ(TitleTabWidth(200, true), 215);
    EXPECT_EQ(TitleTabWidth(400, true), 255);
    EXPECT_EQ(TitleTabWidth(400, false), 150);
    EXPECT_EQ(TitleButtonWidth(10), 150);
    EXPECT_EQ(TitleButtonWidth(300), 250);
}

TEST(LatencyIndicator, FrameOfRoundTripAndArea)
{
    // Area 2 has its own set of frames, five after the common ones: 650 ms is frame 3 for areas 0
    // and 1 and frame 8 for area 2. A negative time counts as 0. The areas no line has must still
    // give a frame from 0 to 9, however large the time.
    struct Case {
        int ms, area, frame;
    } cases[] = {
        {0, 0, 0},    {650, 0, 3},  {650, 1, 3},   {650, 2, 8},  {2000, 0, 4},
        {2000, 1, 4}, {2000, 2, 9}, {199, 2, 5},   {-50, 0, 0},  // a clock step back
        {650, 3, 3},  {2000, 3, 9}, {900000, 7, 9}, {2000, -1, 9}, // areas no line has
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatencyFrame(c.ms, c.area), c.frame) << c.ms << " ms, area " << c.area;
}

TEST(LatencyIndicator, TipNamesTheLine)
{
    EXPECT_EQ(LatencyTip(35, 0), u"默认上网线路延迟：35 毫秒\r\n(鼠标点击速度图标切换线路)");
    EXPECT_EQ(LatencyTip(35, 2), u"网通上网线路延迟：35 毫秒\r\n(鼠标点击速度图标切换线路)");
    EXPECT_EQ(LatencyTip(35, 1), u"电信上网线路延迟：35 毫秒\r\n(鼠标点击速度图标切换线路)");
}

// The commands left of a menu holding every one of them.
std::vector<UINT> Offered(const std::vector<MenuRemoval>& removals)
{
    std::vector<UINT> all = {32976, 32981, 32994, 33058, 33059, 33060, 33078, 33080, 33082};
    // Removals by position are passed over, since a position does not tell which command it hits.
    for (const MenuRemoval& r : removals)
        if (r.kind == MenuRemoval::Command)
            all.erase(std::remove(all.begin(), all.end(), r.value), all.end());
    return all;
}

TEST(RoomMenu, OffersCommandsByRole)
{
    constexpr DWORD kSys = 0x4, kPatrol = 0x44, kSysVip6 = 0x1004, kArea = 0x2000, kOwner = 0x200000,
                    kDeputy = 0x10;
    // The hall and room role words are separate, and a right in either can keep items. The bits
    // cannot be tested one by one: a patrol (0x44) and a VIP 6 system manager (0x1004) both carry
    // the system manager's 0x4, yet each keeps only part of that role's items.
    struct Case {
        const char* who;
        DWORD hall, room;
        std::vector<UINT> offered;
    } cases[] = {
        {"a member", 0x1, 0x1, {}},
        {"a system manager", kSys, 0x1, {32976, 32981, 32994, 33058, 33060, 33078, 33080, 33082}},
        {"a patrol manager", kPatrol, 0x1, {32976, 32981, 32994}},
        {"a system manager with VIP 6", kSysVip6, 0x1, {33058, 33060, 33078, 33080, 33082}},
        {"an area manager", 0x1, kArea, {32976, 32981, 32994}},
        {"a room owner", 0x1, kOwner, {32976, 32981, 32994, 33058, 33059, 33060, 33078, 33080, 33082}},
        {"a deputy owner", 0x1, kDeputy, {32976, 32981, 32994, 33059}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offered(RoomMenuRemovals(c.hall, c.room, false)), c.offered) << c.who;
}

TEST(RoomMenu, SecondPartnerSiteLosesItsItemsAndSeparators)
{
    const std::vector<MenuRemoval> owner = RoomMenuRemovals(0x1, 0x200000, true);
    EXPECT_EQ(Offered(owner), (std::vector<UINT>{32994, 33058, 33059, 33060, 33078}));
    // The owner loses four commands on this site (32976, 32981, 33080 and 33082), which fill
    // entries 0 to 3, so entry 4 is the first separator.
    EXPECT_EQ(owner[4], (MenuRemoval{MenuRemoval::Position, 6}));
    const std::vector<MenuRemoval> member = RoomMenuRemovals(0x1, 0x1, true);
    // Each removal by position moves the items below it up by one, so the list has to be applied
    // in order, and the two entries for 6 mean different items.
    const std::vector<MenuRemoval> positions = {{MenuRemoval::Position, 6}, {MenuRemoval::Position, 8},
                                                {MenuRemoval::Position, 6}};
    std::vector<MenuRemoval> seen;
    std::copy_if(member.begin(), member.end(), std::back_inserter(seen),
                 [](const MenuRemoval& r) { return r.kind == MenuRemoval::Position; });
    EXPECT_EQ(seen, positions);
}

} // namespace
