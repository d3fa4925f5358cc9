/*
 * Turns scroll ranges and positions into the content box: horizontal values count as pixels,
 * vertical ones as rows of itemHeight, and a missing bar leaves the client's own edge and size.
 */
#include "group_tree_metrics.h"

#include <algorithm>

GroupTreeMetrics RecalcGroupTreeMetrics(const RECT& client, const TreeScrollBar& horizontal,
                                        const TreeScrollBar& vertical, int itemHeight)
{
    GroupTreeMetrics m;
    int width = client.right - client.left, height = client.bottom - client.top;
    if (horizontal.present) {
        m.originX = -horizontal.position;
        m.contentWidth = std::max(width, horizontal.maximum + 1);
    } else {
        m.originX = client.left;
        m.contentWidth = width;
    }
    if (vertical.present) {
        // A range of exactly 0..100 is the bar's unset default: nothing to scroll.
        int maximum = vertical.minimum == 0 && vertical.maximum == 100 ? 0 : vertical.maximum;
        m.originY = -(itemHeight * vertical.position);
        // With itemHeight 30 and maximum 9, needed is 31 * 11 = 341; the unset range gives 31 * 2
        // = 62.
        int needed = (itemHeight + 1) * (maximum + 2);
        m.contentHeight = height < needed ? needed : height;
    } else {
        m.originY = client.top;
        m.contentHeight = height;
    }
    return m;
}
