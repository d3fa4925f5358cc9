/*
 * Pins the rectangles LayoutStdRoom returns for one fixed client and inner area, in the full and
 * the compact view. The tests change one input at a time, namely which host bars exist, whether
 * there is a gift bar, and the view, and check which neighbours move. A part that is not placed is
 * expected as an all-zero RECT.
 */
#include "std_room_layout.h"

#include <gtest/gtest.h>

// Found by argument lookup from inside the test macros.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr RECT kClient{0, 0, 1200, 800};
constexpr RECT kInner{6, 6, 1194, 794};

TEST(StdRoomLayout, FullViewPlacesTheThreeColumnsUnderTheHeader)
{
    const StdRoomLayout l = LayoutStdRoom(kClient, kInner, true, {true, true, true});
    EXPECT_EQ(l.header, (RECT{0, 0, 1200, 42}));
    // Each host bar is 202 high with a gap of 3 below it: 46 + 202 = 248, and the next one starts
    // at 251.
    EXPECT_EQ(l.left.hostBars[0], (RECT{7, 46, 239, 248}));
    EXPECT_EQ(l.left.hostBars[1], (RECT{7, 251, 239, 453}));
    EXPECT_EQ(l.left.hostBars[2], (RECT{7, 456, 239, 658}));
    EXPECT_EQ(l.left.managerBar, (RECT{7, 735, 239, 794}));
    EXPECT_EQ(l.msgBar, (RECT{242, 46, 946, 102}));
    // The chat view's first row is the marquee's last.
    EXPECT_EQ(l.chatView, (RECT{242, 101, 946, 794}));
    EXPECT_EQ(l.right.userBar, (RECT{949, 46, 1194, 402}));
    // Bars in this column share one row with the next: the user bar ends at 402 and the gift bar
    // starts at 401.
    EXPECT_EQ(l.right.giftBar, (RECT{949, 401, 1194, 633}));
    EXPECT_EQ(l.right.hornBar, (RECT{949, 632, 1194, 794}));
}

TEST(StdRoomLayout, MissingHostBarsLeaveNoGap)
{
    struct Case {
        std::array<bool, 3> exists;
        std::array<RECT, 3> bars;
    };
    const Case cases[] = {
        {{false, true, true}, {RECT{}, RECT{7, 46, 239, 248}, RECT{7, 251, 239, 453}}},
        {{true, false, true}, {RECT{7, 46, 239, 248}, RECT{}, RECT{7, 251, 239, 453}}},
        {{false, false, true}, {RECT{}, RECT{}, RECT{7, 46, 239, 248}}},
    };
    for (const Case& c : cases) {
        const StdRoomLeftColumn column = LayoutStdRoom(kClient, kInner, true, c.exists).left;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(column.hostBars[i], c.bars[i]) << "bar " << i + 1;
        // The manager bar is tied to the bottom edge, so it stays put however many host bars are
        // missing above it.
        EXPECT_EQ(column.managerBar, (RECT{7, 735, 239, 794}));
    }
}

TEST(StdRoomLayout, WithoutAGiftBarTheUserBarReachesTheHornBar)
{
    const StdRoomRightColumn right = LayoutStdRoom(kClient, kInner, true, {true, true, true}, false).right;
    // The user bar takes over the gift bar's bottom edge, 633, which keeps the one-row overlap
    // with the horn bar at 632.
    EXPECT_EQ(right.userBar, (RECT{949, 46, 1194, 633}));
    EXPECT_EQ(right.hornBar, (RECT{949, 632, 1194, 794}));
}

TEST(StdRoomLayout, CompactViewPlacesOnlyTheMarqueeOverTheVideoStrip)
{
    const StdRoomLayout l = LayoutStdRoom(kClient, kInner, false, {true, true, true});
    EXPECT_FALSE(l.fullView);
    EXPECT_EQ(l.msgBar, (RECT{6, 6, 1194, 62}));
    EXPECT_EQ(l.videoStrip, (RECT{6, 61, 1194, 794}));
    EXPECT_EQ(l.chatView, RECT{});
    EXPECT_EQ(l.left.hostBars[0], RECT{});
    EXPECT_EQ(l.header, RECT{});
}

} // namespace
