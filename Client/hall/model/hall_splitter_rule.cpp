/*
 * Keeps the hall's left pane within its bounds as the splitter is dragged, and sizes the title tab
 * and button from their text.
 */
#include "hall_splitter_rule.h"

#include <algorithm>

bool HallSplitter::Move(int delta, int bodyWidth)
{
    const int old = width;
    int next = width + delta;
    // In a body of 1000 the limit is 1000 - 3 - 670 = 327, so a drag to 400 stops at 327.
    const int limit = bodyWidth - kSplitterWidth - kHallViewMinimum;
    if (next < kMinimumWidth)
        next = kMinimumWidth;
    else if (next >= limit)
        next = limit;
    width = next;
    return width != old;
}

int TitleTabWidth(int textWidth, bool measured)
{
    if (!measured)
        return 150;
    // A text of 100 gives 115, which is raised to 155.
    return std::clamp(textWidth + 15, 155, 255);
}

int TitleButtonWidth(int textWidth) { return std::clamp(textWidth + 10, 150, 250); }
