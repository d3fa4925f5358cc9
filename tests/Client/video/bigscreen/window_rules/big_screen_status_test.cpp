/*
 * Checks the small state holders and text rules around the big-screen video, without timers or
 * windows. Objects that change over time are advanced by calling Tick() by hand, and its result
 * tells whether to go on, so the loops here play the part of the timer. The level, clock, follow
 * and star rules are fed values directly and checked by the numbers and texts they give.
 */
#include "big_screen_status.h"

#include <gtest/gtest.h>

namespace {

TEST(RollingCounter, RollsTheChangedDigitsInThreePixelStepsAndStops)
{
    CRollingCounter counter;
    EXPECT_FALSE(counter.SetValue(0)); // the value shown at creation
    ASSERT_TRUE(counter.SetValue(123));
    // Each digit is a strip offset of 12 pixels per unit, so 123 ends at 12, 24 and 36. The
    // slowest digit sets the length: 36 / 3 = 12 ticks that report true, then one that reports
    // false.
    int ticks = 0;
    while (counter.Tick()) {
        ++ticks;
        for (int offset : counter.Shown())
            EXPECT_EQ(offset % 3, 0);
        // Keeps a counter that never settles from hanging the run.
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(ticks, 12); // the 3 rolls 36 pixels
    const std::array<int, 9> expected{0, 0, 0, 0, 0, 0, 12, 24, 36};
    EXPECT_EQ(counter.Shown(), expected);
    EXPECT_FALSE(counter.SetValue(123));
}

TEST(RollingCounter, RollsForwardThroughNineToASmallerDigit)
{
    CRollingCounter counter;
    counter.SetValue(9);
    while (counter.Tick()) {
    }
    counter.SetValue(1);
    int ticks = 0;
    while (counter.Tick())
        ++ticks;
    // From 9 (offset 108) the strip rolls on to its end at 120, then 12 more to the 1: 24 pixels,
    // or 8 ticks. It doesn't roll backwards.
    EXPECT_EQ(ticks, (120 - 108 + 12) / 3);
    EXPECT_EQ(counter.Shown()[8], 12);
}

TEST(HostLevel, LevelProgressAndWhatIsStillNeeded)
{
    struct Case {
        // Experience needs 64 bits: the last case is beyond the range of a signed 32-bit integer.
        int64_t experience;
        // Progress runs from 0 to 50 within a level. Level 2 spans 50000 to 240000, so 145000 is
        // 95000 of 190000: half, or 25. In the last case the percentage rounds up to 100% while
        // progress is cut down to 49.
        int level, progress;
        const char16_t* percent;
        int64_t needed;
    } cases[] = {
        {0, 1, 0, u"0%", 50000},
        {25000, 1, 25, u"50%", 25000},
        {50000, 2, 0, u"0%", 190000},
        {145000, 2, 25, u"50%", 95000},
        {2799999999, 30, 49, u"100%", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.experience);
        CHostLevel level;
        level.SetExperience(k.experience, true);
        EXPECT_EQ(level.Level(), k.level);
        EXPECT_EQ(level.Progress(), k.progress);
        EXPECT_EQ(level.PercentText(), CString(k.percent));
        EXPECT_EQ(level.StillNeeded(), k.needed);
    }
    CHostLevel level;
    level.SetExperience(50000, true);
    EXPECT_EQ(level.NeededTip(), CString(u"升级还需要190000经验"));
    EXPECT_EQ(level.PicturePath(), CString(u"Skins\\CorvixClient\\Main\\zb2.gif"));
}

TEST(HostLevel, GainsResetsAndTheTopOfTheTable)
{
    CHostLevel level;
    level.SetExperience(40000, true);
    // Gains of zero or less are ignored, so the total stays at 40000.
    level.AddExperience(0, true);
    level.AddExperience(-5, true);
    EXPECT_EQ(level.Experience(), 40000);
    // Lands exactly on 50000: reaching a threshold is enough for the next level.
    level.AddExperience(10000, true);
    EXPECT_EQ(level.Level(), 2);

    // Past the last threshold the level stays and the badge stays full.
    level.SetExperience(2900000000LL, true);
    EXPECT_EQ(level.Level(), 2);
    EXPECT_EQ(level.Progress(), 50);

    // Without the badge picture only the experience moves.
    CHostLevel bare;
    bare.SetExperience(300000, false);
    EXPECT_EQ(bare.Experience(), 300000);
    EXPECT_EQ(bare.Level(), 1);

    // A negative total resets the object to level 1 with no experience, even from past the table's
    // end.
    level.SetExperience(-1, true);
    EXPECT_EQ(level.Level(), 1);
    EXPECT_EQ(level.Experience(), 0);
    EXPECT_EQ(level.Progress(), 0);
}

TEST(FreeGiftCountdown, FillsTheBarWhileTheClockCountsDown)
{
    CFreeGiftCountdown countdown;
    countdown.Start(300);
    EXPECT_EQ(countdown.Text(), CString(u"00:05:00"));
    EXPECT_EQ(countdown.Width(), 0);
    // The bar trails the text by one tick: the 300th tick brings the clock to zero but leaves the
    // width at 70, and the next one returns false and fills it to 71.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(countdown.Tick());
    EXPECT_EQ(countdown.Text(), CString(u"00:00:00"));
    EXPECT_EQ(countdown.Width(), 70);
    EXPECT_FALSE(countdown.Tick());
    EXPECT_EQ(countdown.Width(), 71);
}

TEST(FreeGiftCountdown, BarWidthStaysInsideTheBar)
{
    struct Case {
        DWORD seconds;
        int width;
        const char16_t* text;
    } cases[] = {{0, 71, u"00:00:00"}, {150, 35, u"00:02:30"}, {301, 0, u"00:05:01"}, {3600, 0, u"00:60:00"},
                 {0xFFFFFFFFu, 0, nullptr}};
    for (const Case& k : cases) {
        EXPECT_EQ(CountdownBarWidth(k.seconds), k.width) << k.seconds;
        if (k.text) {
            EXPECT_EQ(CountdownText(k.seconds), CString(k.text));
        }
    }
}

TEST(OnAirClock, ShowsZeroUntilTheOnAirTimeIsKnown)
{
    EXPECT_EQ(OnAirClockText(std::nullopt), CString(u"开播00:00"));
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 17;
    local.tm_hour = 21;
    local.tm_min = 5;
    // Lets mktime work out daylight saving itself. It reads the fields as local time and the clock
    // text is local too, so 21:05 holds in whatever time zone the test runs.
    local.tm_isdst = -1;
    EXPECT_EQ(OnAirClockText(std::mktime(&local)), CString(u"开播21:05"));
}

TEST(FollowButton, HoverAndClicks)
{
    // The odd states are the hovered ones: 0 and 1 while the room isn't followed, 2 and 3 once it
    // is. Hovering moves within a pair and never across.
    const int hover[][3] = {{0, 1, 0}, {1, 1, 0}, {2, 3, 2}, {3, 3, 2}}; // state, inside, outside
    for (const auto& h : hover) {
        EXPECT_EQ(FollowHoverState(h[0], true), h[1]);
        EXPECT_EQ(FollowHoverState(h[0], false), h[2]);
    }

    std::list<FavouriteRoom> favourites{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}};
    int state = 1;
    EXPECT_EQ(ClickFollow(state, true, favourites, 9, 90), FollowClick::GuestRefused);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(favourites.size(), 5u);

    // The sixth followed room drops the oldest.
    EXPECT_EQ(ClickFollow(state, false, favourites, 9, 90), FollowClick::Followed);
    EXPECT_EQ(state, 2);
    ASSERT_EQ(favourites.size(), 5u);
    EXPECT_EQ(favourites.front().roomId, 2);
    EXPECT_EQ(favourites.back().roomId, 9);
    EXPECT_EQ(favourites.back().time, 90);

    // Unfollowing from the hovered state ends at 0, the plain unfollowed one, and takes the room
    // out of the list.
    state = 3;
    EXPECT_EQ(ClickFollow(state, false, favourites, 9, 91), FollowClick::Unfollowed);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(favourites.size(), 4u);
}

TEST(StarGrab, OnlyTheManagingHostSetsTheGifts)
{
    // Both flags have to be true for the setting text; with either one false the tip offers to
    // grab stars for the host.
    EXPECT_EQ(StarGrabTip(true, true), CString(u"设置抢星礼物"));
    EXPECT_EQ(StarGrabTip(true, false), CString(u"为主播抢星"));
    EXPECT_EQ(StarGrabTip(false, true), CString(u"为主播抢星"));
}

} // namespace
