// Draws the badge animations of the skin (and the main window's event logos)
// into list cells, and steps them all on the lists' tick.
#pragma once

#include "cdc.h"
#include "user_badge_pictures.h"

#include <functional>

class CAnimatedGif;

// The main window hands out its event logos 1 to 8 here (null: none).
void SetEventLogoSource(std::function<CAnimatedGif*(int)> source);

CAnimatedGif* FindBadgeAnimation(const BadgeAnimationRef& ref);
// The current frame (frame 0 unless animating) at `at`, over `background`.
void DrawBadgeAnimation(CDC* dc, const BadgeAnimationRef& ref, CPoint at, COLORREF background, bool animate);
void DrawWealthBadge(CDC* dc, int level, CPoint at, COLORREF background, bool animate);
// Every loaded badge animation one frame on.
void StepBadgeAnimations();
