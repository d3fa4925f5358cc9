// The painted tree's content box from its scroll state: where the rows
// start and how wide and high the content is.
#pragma once

#include "windef.h"

struct TreeScrollBar {
    bool present = false; // the bar has a range
    int minimum = 0, maximum = 0, position = 0;
};

struct GroupTreeMetrics {
    int originX = 0, contentWidth = 0, originY = 0, contentHeight = 0;
};

GroupTreeMetrics RecalcGroupTreeMetrics(const RECT& client, const TreeScrollBar& horizontal,
                                        const TreeScrollBar& vertical, int itemHeight);

// The item to highlight under the pointer: none over the selection.
template <class Item>
Item HoverItem(Item underPointer, Item selected)
{
    return underPointer == selected ? Item{} : underPointer;
}
