// The private mic seats: free seat search, the watch rules and the tiling
// of the popups beside the room window.
#include "private_mic_seats.h"
#include "rank_words.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The default 0x4 puts the user on a private seat; all other fields are zero.
RoomUserRecord OnPrivateSeat(LONG userId, LONG bits = 0x4)
{
    RoomUserRecord r{};
    r.userId = userId;
    r.stateBits = bits;
    return r;
}

// The two lists step by two from different starts, 4 for false and 5 for true, so their seats
// never collide. With 4 and 8 taken the gap at 6 is found first. Remove returns the freed seat,
// which can be given out again at once.
TEST(PrivateMicSeats, FreeSeatSkipsTakenOnesOfItsOwnList)
{
    PrivateMicSeatLists seats;
    EXPECT_EQ(seats.FreeSeat(false), 4);
    EXPECT_EQ(seats.FreeSeat(true), 5);
    seats.Add(false, {4, 1, 1});
    seats.Add(false, {8, 2, 1});
    seats.Add(true, {5, 3, 0});
    seats.Add(true, {7, 4, 0});
    EXPECT_EQ(seats.FreeSeat(false), 6);
    EXPECT_EQ(seats.FreeSeat(true), 9);
    EXPECT_EQ(seats.Remove(true, 3), 5);
    EXPECT_EQ(seats.Remove(true, 3), std::nullopt);
    EXPECT_EQ(seats.FreeSeat(true), 5);
}

TEST(PrivateMicSeats, TheLockIsReentrantAndGuardsOtherThreads)
{
    PrivateMicSeatLists seats;
    // With a plain mutex the Add below would lock what its own thread already holds, which is
    // undefined behaviour.
    std::lock_guard<std::recursive_mutex> outer(seats.Lock());
    seats.Add(true, {5, 9, 0}); // takes the lock again on the same thread
    EXPECT_TRUE(seats.Find(true, 9).has_value());
    // Starts as true so that the test passes only if the thread ran and failed to lock. The
    // attempt needs a second thread because a recursive mutex would let this one in, and join
    // makes the result safe to read.
    bool otherGotIn = true;
    std::thread other([&] { otherGotIn = seats.Lock().try_lock(); if (otherGotIn) seats.Lock().unlock(); });
    other.join();
    EXPECT_FALSE(otherGotIn);
}

// The four users cover each mix of the two lists: only the true list, only the false one, both,
// neither. Watching and needing a request are separate answers, and kBoth yields both for a vip1.
TEST(PrivateMicSeats, WatchRules)
{
    constexpr LONG kConsentUser = 11, kVipUser = 12, kBoth = 13, kNone = 14;
    PrivateMicSeatLists seats;
    seats.Add(true, {5, kConsentUser, 0});
    seats.Add(false, {4, kVipUser, 1});
    seats.Add(true, {7, kBoth, 0});
    seats.Add(false, {6, kBoth, 1});
    struct Case {
        const char* viewer;
        LONG target;
        bool self, popupOpen;
        bool canWatch, needsRequest;
    } cases[] = {
        {"vip1", kConsentUser, false, false, false, true},
        {"vip1", kConsentUser, false, true, false, false}, // a popup already shows him
        {"vip1", kVipUser, false, false, true, false},      // VIP seats never need a request
        {"vip1", kBoth, false, false, true, true},          // the VIP entry still allows watching
        {"vip1", kNone, false, false, false, false},
        {"vip6", kConsentUser, false, false, false, false},
        {"mvip7", kConsentUser, false, false, false, false},
        {"owner", kConsentUser, false, false, true, false},
        {"patrol", kConsentUser, false, false, true, false},
        {"owner", kConsentUser, true, false, false, false}, // staff do not watch themselves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " " + std::to_string(c.target));
        const RoomUserRecord target = OnPrivateSeat(c.target);
        EXPECT_EQ(CanWatchPrivateMic(Role(c.viewer), c.self, target, seats), c.canWatch);
        EXPECT_EQ(NeedsWatchRequest(Role(c.viewer), &target, c.popupOpen, seats), c.needsRequest);
    }
    // Without the private seat bit neither rule applies.
    const RoomUserRecord off = OnPrivateSeat(kConsentUser, 0x2);
    EXPECT_FALSE(CanWatchPrivateMic(Role("owner"), false, off, seats));
    EXPECT_FALSE(NeedsWatchRequest(Role("vip1"), &off, false, seats));
    // A null target is accepted and means that no request is needed.
    EXPECT_FALSE(NeedsWatchRequest(Role("vip1"), nullptr, false, seats));
}

// A tile is 230 by 201 and starts 5 to the right of the area. For areaLeft 233, (1200 - 233) / 230
// gives four columns, so k = 3 lies at 338 + 3 * 230 = 1028 and k = 4 wraps to the next row, 148 +
// 201 = 349. With a single column the first tile starts 125 below the room's top plus areaTop
// instead of 98.
TEST(PrivateMicSeats, Tiling)
{
    const RECT room{100, 50, 1300, 850}; // 1200 wide
    struct Case {
        int areaLeft, areaTop, k;
        RECT expected;
    } cases[] = {
        {233, 0, 0, {338, 148, 568, 349}},
        {233, 0, 3, {1028, 148, 1258, 349}}, // four columns: (1200 - 233) / 230
        {233, 0, 4, {338, 349, 568, 550}},
        {233, 10, 5, {568, 359, 798, 560}},
        {970, 0, 0, {1075, 175, 1305, 376}}, // W = L + 230: one column, 125 down
        {970, 0, 1, {1075, 376, 1305, 577}},
        {1300, 0, 1, {1405, 376, 1635, 577}}, // narrower than the area: still one column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaLeft) + " " + std::to_string(c.k));
        const RECT r = PrivateMicTileRect(room, c.areaLeft, c.areaTop, c.k);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // The result is the smallest index not in use, whatever the order of the list, so the place of
    // a closed popup is filled before the row grows.
    EXPECT_EQ(FreeTileIndex({}), 0);
    EXPECT_EQ(FreeTileIndex({0, 2, 1}), 3);
    EXPECT_EQ(FreeTileIndex({0, 2}), 1);
}

} // namespace
