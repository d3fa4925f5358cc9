/*
 * Computes the growing rectangle: each side moves outward on its own and is clamped to the full
 * rectangle, so ticks after it is filled change nothing.
 */
#include "effect_rect.h"

#include <algorithm>

EffectRects EffectStart(int width, int height)
{
    return {{15, 15, width - 15, height - 15}, {0, 0, width, height}};
}

void EffectTick(EffectRects& r)
{
    r.current.left = std::max(r.current.left - 2, r.full.left);
    r.current.top = std::max(r.current.top - 2, r.full.top);
    r.current.right = std::min(r.current.right + 2, r.full.right);
    r.current.bottom = std::min(r.current.bottom + 2, r.full.bottom);
}
