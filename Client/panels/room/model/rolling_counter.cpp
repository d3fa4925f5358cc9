/*
 * Turns a pool value into strip positions, walks the cells towards them tick by tick and splits a
 * position into the rows to draw, all on state the caller holds.
 */
#include "rolling_counter.h"

std::array<int, kCounterCells> CounterTargets(DWORD value)
{
    std::array<int, kCounterCells> targets{};
    DWORD power = 100000000;
    for (int i = 0; i < kCounterCells; ++i, power /= 10) {
        const int digit = static_cast<int>((value / power) % 10);
        const int target = (9 - digit) * kDigitRows;
        // A 9 comes out as 0, outside the 1 to 180 that StepCounter keeps, so it becomes 180; a 3
        // gives 108.
        targets[static_cast<size_t>(i)] = target == 0 ? kDigitStripRows : target;
    }
    return targets;
}

bool StepCounter(RollingCounter& counter)
{
    bool moved = false;
    for (size_t i = 0; i < counter.current.size(); ++i) {
        int& position = counter.current[i];
        if (position == counter.target[i])
            continue;
        position -= 3;
        if (position <= 0)
            position += kDigitStripRows;
        moved = true;
    }
    return moved;
}

DigitBands CellBands(int position)
{
    // Position 171 shows nine rows from 171, then nine from row 0.
    if (position < kDigitStripRows - kDigitRows)
        return {position, kDigitRows, 0};
    return {position, kDigitStripRows - position, position - (kDigitStripRows - kDigitRows)};
}
