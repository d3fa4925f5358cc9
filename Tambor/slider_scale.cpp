/*
 * Converts a line's range and louder channel to slider units: 0 to 65535 becomes 0 to 4369, page
 * 436.
 */
#include "slider_scale.h"

#include <algorithm>
#include <climits>

SliderScale ScaleForLine(LONG minimum, LONG maximum, LONG left, LONG right)
{
    SliderScale scale;
    scale.minimum = minimum / 15;
    scale.maximum = maximum / 15;
    scale.page = maximum / 150;
    // Unsigned, -1 is 4294967295, which gives position 286331153, beyond any maximum a LONG range
    // can yield.
    const DWORD larger = static_cast<DWORD>(std::max(left, right));
    scale.position = static_cast<int>(std::min<DWORD>(larger / 15, INT_MAX));
    return scale;
}
