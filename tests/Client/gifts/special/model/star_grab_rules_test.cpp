/*
 * Checks the star grab rules and the growing effect rectangle by calling them directly with fixed
 * values, without a window. The selection tests take a StarGrabState and look at the bytes or ids
 * that result, and the layout tests compare points and heights at their limits. The sending test
 * runs a table of cases, each with a fresh recording room, and reads the texts and request bytes
 * that room kept.
 */
#include "effect_rect.h"
#include "recording_gift_room.h"
#include "star_grab_rules.h"

#include <gtest/gtest.h>

namespace {

SpecialGiftViewer Viewer(LONG id = 5000)
{
    SpecialGiftViewer v;
    v.userId = id;
    v.money = 100;
    return v;
}

} // namespace

TEST(StarGrab, TheSetStageRecord)
{
    StarGrabState state{7001, 10001, {1001, 1002, 1003}, {}};
    const std::vector<BYTE> record = SetStageRecord(state);
    ASSERT_EQ(record.size(), 12u + 4 * 3);
    // The numbers are little-endian LONGs: 7001 is 0x1B59, 10001 is 0x2711, then the count 3 and
    // the ids 1001 to 1003 from 0x3E9 on.
    const BYTE expected[] = {0x59, 0x1B, 0, 0, 0x11, 0x27, 0, 0, 3, 0, 0, 0, 0xE9, 3, 0, 0, 0xEA, 3, 0, 0, 0xEB, 3, 0, 0};
    EXPECT_TRUE(std::equal(record.begin(), record.end(), std::begin(expected)));
    EXPECT_EQ(SetStageRecord(StarGrabState{}).size(), 12u);
}

TEST(StarGrab, CancelRestoresTheConfirmedSelection)
{
    StarGrabState state{7001, 10001, {1001, 1002}, {1005}};
    RestoreStarGrabSelection(state);
    EXPECT_EQ(state.selection, std::vector<LONG>{1005});
}

TEST(StarGrab, RowsHeightsPlacementAndCells)
{
    // Up to six cells fit one row, and no cells at all still take one; the seventh starts a new
    // row and adds 65.
    EXPECT_EQ(SetStageHeight(SetStageRows(0)), 139);
    EXPECT_EQ(SetStageHeight(SetStageRows(6)), 139);
    EXPECT_EQ(SetStageHeight(SetStageRows(7)), 204);
    const POINT p = StarStagePlacement(RECT{0, 0, 1000, 700}, 326, 129);
    EXPECT_EQ(p.x, 337);
    EXPECT_EQ(p.y, 285);
    // The area is one pixel smaller than the stage each way, and half of -1 must round down to -1;
    // plain integer division would give 0.
    const POINT odd = StarStagePlacement(RECT{0, 0, 325, 128}, 326, 129);
    EXPECT_EQ(odd.x, -1);
    EXPECT_EQ(odd.y, -1);
    EXPECT_EQ(StarCellAt({3, 3}, 1, 5), 0);
    EXPECT_EQ(StarCellAt({3 + 64 * 4 + 61, 65}, 1, 5), 4);
    EXPECT_EQ(StarCellAt({3 + 64 + 62, 10}, 1, 5), -1); // the gap between cells
    EXPECT_EQ(StarCellAt({3 + 64 * 2, 10}, 1, 2), -1);  // past the last cell
    EXPECT_EQ(StarCellTip(u"玫瑰", 10, 10, false).str(), u"玫瑰 (价格: 10币)");
    EXPECT_EQ(StarCellTip(u"玫瑰", 10, 20, true).str(), u"玫瑰 (价格: 10币,原价: 20币)，送出就有机会获得500倍返奖；");
}

TEST(StarGrab, TheAudiencesGift)
{
    struct Case {
        const char* what;
        LONG viewerId;
        LONG propId;
        const char16_t* count;
        bool hostHere;
        // What SendStarGift returns, which is true for a sent gift but also for a missing prop or
        // host.
        bool reset;
        std::vector<std::u16string> lines;
        size_t gifts;
    };
    const Case cases[] = {
        {"no prop", 5000, 0, u"5", true, true, {}, 0},
        {"a guest", 1000000005, 1001, u"5", true, false, {u"10:该功能只对注册用户开放，请登录或注册"}, 0},
        {"count 0", 5000, 1001, u"0", true, false, {u"您选择赠送道具的数目不对，请重新选择数目!"}, 0},
        {"not in the catalogue", 5000, 4444, u"5", true, true, {}, 0},
        {"past 32 bits", 5000, 1002, u"3", true, false, {u"道具总价值超标"}, 0},
        {"host gone", 5000, 1001, u"5", false, true, {u"您要赠送道具的用户已经退出房间了!"}, 0},
        {"sent", 5000, 1001, u"5", true, true, {}, 1},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        room.props[1001] = MakeProp(1001, 10, u"玫瑰");
        // Three of these at 0x7FFFFFFF each pass the 32-bit total.
        room.props[1002] = MakeProp(1002, 0x7FFFFFFF, u"城堡");
        if (c.hostHere)
            room.users[7001] = u"主播";
        const StarGrabState state{7001, 10001, {1001}, {1001}};
        EXPECT_EQ(SendStarGift(room, Viewer(c.viewerId), state, c.propId, c.count), c.reset) << c.what;
        EXPECT_EQ(room.lines, c.lines) << c.what;
        ASSERT_EQ(room.gifts.size(), c.gifts) << c.what;
        if (c.gifts) {
            EXPECT_EQ(room.gifts[0].At<LONG>(8), 7001);
            EXPECT_EQ(room.gifts[0].At<LONG>(16), 5);
            // The sender's name is empty because viewer 5000 is not in the user table and Viewer
            // sets no name.
            EXPECT_EQ(room.gifts[0].Names(), (std::vector<std::u16string>{u"", u"主播"}));
        }
    }
}

TEST(EffectWindow, GrowsToFillAfterEightTicks)
{
    EffectRects r = EffectStart(100, 60);
    EXPECT_EQ(r.current.left, 15);
    EXPECT_EQ(r.current.right, 85);
    EXPECT_EQ(r.current.bottom, 45);
    for (int i = 0; i < 7; ++i)
        EffectTick(r);
    // Seven ticks moved the edge 14 pixels, from 15 to 1. The eighth stops at the border instead
    // of passing it, and a ninth changes nothing.
    EXPECT_EQ(r.current.left, 1);
    EffectTick(r);
    EXPECT_EQ(r.current.left, 0);
    EXPECT_EQ(r.current.top, 0);
    EXPECT_EQ(r.current.right, 100);
    EXPECT_EQ(r.current.bottom, 60);
    EffectTick(r);
    EXPECT_EQ(r.current.right, 100);
}
