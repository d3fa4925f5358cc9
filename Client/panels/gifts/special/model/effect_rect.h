// The effect window's picture grows from 15 px inside its rectangle, two
// pixels a side each tick, until it fills the window.
#pragma once

#include "wintypes.h"

struct EffectRects {
    RECT current{};
    RECT full{};
};

EffectRects EffectStart(int width, int height);
void EffectTick(EffectRects& rects);
