// The caption bar's nine-digit pool counter: each cell shows 18 rows of a
// 180-row digit strip (9 at the top down to 0 at the bottom) and rolls
// forward, 3 rows a tick, until it stands on its digit.
#pragma once

#include "wintypes.h"

#include <array>

constexpr int kCounterCells = 9;
constexpr int kDigitRows = 18;
constexpr int kDigitStripRows = 180;

struct RollingCounter {
    // 162 shows the 0 at the bottom of the strip.
    std::array<int, kCounterCells> target{162, 162, 162, 162, 162, 162, 162, 162, 162};
    std::array<int, kCounterCells> current = target;
};

// The strip positions of the value's last nine digits, the most significant first.
std::array<int, kCounterCells> CounterTargets(DWORD value);

// One tick: every cell away from its target moves; false when none did.
bool StepCounter(RollingCounter& counter);

// The rows a cell at a strip position shows: a first band and, where the
// strip wraps round, a second band from its top.
struct DigitBands {
    int firstRow, firstCount;
    int secondCount; // rows from row 0 after the first band
};
DigitBands CellBands(int position);
