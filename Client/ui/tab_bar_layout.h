// The tab bar's geometry and its press-and-release rule, apart from the
// window: equal buttons after a border, a gap after each.
#pragma once

#include "windef.h"

#include <vector>

struct TabBarLayout {
    int border = 2, gap = 10;
    int buttonWidth = 0, barHeight = 0;
    int cellWidth = 0, cellHeight = 0;
    int count = 0;

    RECT Inner(const RECT& client) const
    {
        return {client.left + border, client.top + border, client.right - border, client.bottom - border};
    }
    RECT ButtonBox(const RECT& client, int i) const
    {
        RECT in = Inner(client);
        int left = in.left + i * (gap + buttonWidth);
        return {left, in.top, left + buttonWidth, in.bottom};
    }
    // The icon cell centred in the button's box.
    RECT CellRect(const RECT& client, int i) const
    {
        RECT box = ButtonBox(client, i);
        int x = box.left + (box.right - box.left - cellWidth) / 2, y = box.top + (box.bottom - box.top - cellHeight) / 2;
        return {x, y, x + cellWidth, y + cellHeight};
    }
    int ItemFromPoint(const RECT& client, POINT p) const
    {
        for (int i = 0; i < count; ++i) {
            RECT b = ButtonBox(client, i);
            if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom)
                return i;
        }
        return -1;
    }
    bool Valid(int i) const { return i >= 0 && i < count; }
    int TotalWidth() const { return count * (gap + buttonWidth) + 2 * border; }
    int TotalHeight() const { return barHeight + 2 * border; }
};

// The command a release gives: the pressed button's id when the pointer is
// still over it and the id's low word is not 0; else 0.
inline WORD TabBarReleaseCommand(const std::vector<UINT>& ids, int pressed, int under)
{
    if (pressed < 0 || pressed != under || pressed >= static_cast<int>(ids.size()))
        return 0;
    return static_cast<WORD>(ids[static_cast<size_t>(pressed)] & 0xFFFF);
}
