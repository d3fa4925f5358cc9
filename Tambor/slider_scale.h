// The volume sliders work in mixer units divided by 15.
#pragma once

#include "wintypes.h"

struct SliderScale {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// From a line's volume range and its two values (right -1 on a mono line).
// The larger value, compared signed, is divided unsigned: a value that could
// not be read (-1) puts the slider at its end.
SliderScale ScaleForLine(LONG minimum, LONG maximum, LONG left, LONG right);

// What a moved slider writes to both channels.
inline LONG MixerValueForSlider(int position)
{
    return static_cast<LONG>(position) * 15;
}
