/*
 * Checks the arithmetic of a nine-cell rolling counter: the strip position for each digit, the
 * step per tick and the rows a cell draws. Positions fall as digits rise, from 162 for 0 to 18 for
 * 8, and 9 sits at 180, where the strip wraps to its start. Tests set a target with CounterTargets
 * and call StepCounter until it returns false.
 */
#include "rolling_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The digit a cell shows when it stands on a position.
int DigitAt(int position) { return position == kDigitStripRows ? 9 : 9 - position / kDigitRows; }

TEST(RollingCounter, TargetsOfTheLastNineDigits)
{
    EXPECT_EQ(CounterTargets(0), (std::array<int, 9>{162, 162, 162, 162, 162, 162, 162, 162, 162}));
    EXPECT_EQ(CounterTargets(123456789), (std::array<int, 9>{144, 126, 108, 90, 72, 54, 36, 18, 180}));
    // Ten digits: the first is not shown.
    EXPECT_EQ(CounterTargets(4123456789u), CounterTargets(123456789));
}

TEST(RollingCounter, NineToEightRollsForwardThroughZero)
{
    RollingCounter counter;
    counter.current.fill(180); // every cell shows 9
    counter.target = CounterTargets(888888888);
    std::vector<int> shown{DigitAt(counter.current[0])};
    int ticks = 0;
    while (StepCounter(counter)) {
        ++ticks;
        // Positions between two digits are skipped, so only digits that stand exactly in the cell
        // are noted.
        if (counter.current[0] % kDigitRows == 0 && DigitAt(counter.current[0]) != shown.back())
            shown.push_back(DigitAt(counter.current[0]));
    }
    EXPECT_EQ(shown, (std::vector<int>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // From 180 down to 18 is 162 rows, and at 3 rows a tick that takes 54 ticks.
    EXPECT_EQ(ticks, 9 * 6) << "six ticks a digit";
    EXPECT_EQ(counter.current, counter.target);
    EXPECT_FALSE(StepCounter(counter)) << "a counter on its digits stands still";
}

TEST(RollingCounter, OnlyCellsAwayFromTheirDigitMove)
{
    RollingCounter counter;
    counter.target = CounterTargets(10); // only the tens cell changes
    ASSERT_TRUE(StepCounter(counter));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(counter.current[static_cast<size_t>(i)], i == 7 ? 159 : 162) << i;
}

TEST(RollingCounter, BandsWrapRoundTheStrip)
{
    // A cell draws 18 rows. At 171 only 9 remain before the strip's end at 180, so the other 9
    // come from its top.
    struct Case {
        int position;
        DigitBands bands;
    } cases[] = {
        {0, {0, 18, 0}},
        {161, {161, 18, 0}},
        {162, {162, 18, 0}},
        {171, {171, 9, 9}},
        {180, {180, 0, 18}},
    };
    for (const Case& c : cases) {
        const DigitBands b = CellBands(c.position);
        EXPECT_EQ(b.firstRow, c.bands.firstRow) << c.position;
        EXPECT_EQ(b.firstCount, c.bands.firstCount) << c.position;
        EXPECT_EQ(b.secondCount, c.bands.secondCount) << c.position;
    }
}

} // namespace
