/*
 * Computes rectangles for the view and the bar from a client area and a few sizes, without
 * touching a window. The view is stacked from the bottom up: input area, private pane, splitter,
 * and the public pane takes what is left. The caller stores the returned private height and passes
 * it in again on the next pass.
 */
#include "chat_view_geometry.h"

namespace {

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

RECT Inset(const RECT& r, int by) { return Rect(r.left + by, r.top + by, r.right - by, r.bottom - by); }

} // namespace

PaneLayout LayoutPanes(const RECT& inner, const PaneSizes& sizes, int delta, bool force)
{
    PaneLayout out;
    out.privateHeight = sizes.privateHeight;
    const int left = inner.left, top = inner.top, right = inner.right, bottom = inner.bottom;
    // An empty area, as in a minimised window, counts as changed but not placed, and the private
    // height is kept for later.
    if (right <= left || bottom <= top) {
        out.changed = true;
        return out;
    }
    if (!sizes.privateVisible) {
        out.changed = out.placed = true;
        out.publicPane = Rect(left + 1, top, right - 1, bottom - kInputAreaHeight);
        return out;
    }
    int height = sizes.privateHeight - delta;
    // Leaves room for the public pane: with an area 600 high and a minimum of 120, the limit is
    // 600 - 120 - 83 = 397. The splitter comes out of the public pane, which then keeps 118.
    const int highest = bottom - sizes.minimumHeight - top - kInputAreaHeight;
    if (height < sizes.minimumHeight)
        height = sizes.minimumHeight;
    else if (height >= highest)
        height = highest;
    out.privateHeight = height;
    // A drag held at a limit ends here without moving anything; force places the panes even at an
    // unchanged height, as after a resize.
    if (!force && height == sizes.privateHeight)
        return out;
    out.changed = out.placed = true;
    const int y = bottom - (kInputAreaHeight + kSplitterThickness + height);
    out.publicPane = Rect(left + 1, top, right - 1, y);
    out.splitter = Rect(left, y, right, y + kSplitterThickness);
    out.privatePane = Rect(left + 1, y + kSplitterThickness, right - 1, y + kSplitterThickness + height);
    out.popupsPlaced = true;
    const int paneTop = y + kSplitterThickness;
    out.goldenEgg = Rect(right - 88, paneTop + 26, right - 21, paneTop + 88);
    out.aboutMe = Rect(right - 108, paneTop + 2, right - 21, paneTop + 24);
    out.hover = Inset(out.privatePane, 5);
    return out;
}

ControlLayout LayoutControls(const RECT& inner, int controlAreaHeight, int micColumn)
{
    ControlLayout out;
    const int rowTop = inner.bottom - controlAreaHeight;
    out.toolBar = Rect(inner.left, rowTop, inner.right, rowTop + kToolBarRowHeight);
    out.inputBand = Rect(inner.left, out.toolBar.bottom, inner.right, out.toolBar.bottom + controlAreaHeight - kToolBarRowHeight);
    const int bandHeight = out.inputBand.bottom - out.inputBand.top;
    // With a control area of 83 the band is 57 high, so the 55-pixel box gets one pixel above and
    // below.
    const int boxTop = out.inputBand.top + (bandHeight - kInputBoxHeight) / 2;
    out.inputBox = Rect(out.inputBand.left + micColumn + 5, boxTop, out.inputBand.right - 92, boxTop + kInputBoxHeight);
    return out;
}

RECT CenterMicButton(const RECT& band, int width, int height)
{
    // A button 50 wide starts 12 pixels into the column.
    const int left = band.left + (kMicColumnWidth - width) / 2;
    const int top = band.top + (band.bottom - band.top - height) / 2;
    return Rect(left, top, left + width, top + height);
}

RECT PlaceBesides(int left, int top, int bottom, int width, int height)
{
    const int y = top + (bottom - top - height) / 2;
    return Rect(left, y, left + width, y + height);
}

RECT ViewAwardRect(const RECT& client, int privateHeight)
{
    // With a client 600 high and a private pane of 200, the public pane is 315 high and the window
    // starts 105 down.
    const int top = (client.bottom - kInputAreaHeight - kSplitterThickness - privateHeight - client.top) / 3 + client.top;
    return Rect(client.left + 1, top, client.left + 533, top + 28);
}

BarLayout LayoutChatBar(const RECT& client)
{
    BarLayout out;
    out.pane = Inset(client, 1);
    out.goldenEgg = Rect(client.right - 87, client.top + 26, client.right - 20, client.top + 88);
    out.aboutMe = Rect(client.right - 107, client.top + 2, client.right - 20, client.top + 24);
    out.hover = Inset(client, 5);
    return out;
}

bool RectContains(const RECT& rect, POINT point)
{
    // Right and bottom edges are outside, so two rectangles that share an edge never both claim a
    // point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
