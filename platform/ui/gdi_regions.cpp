// Regions: window shapes and clips.
#include "gdi_internal.h"

#include <cmath>

using namespace gdi;

// Builds region objects on QRegion and gives them out as HRGN handles through Add. The other calls
// look the handle up with Get and change or query the shared Region in place, so a change is seen
// through each use of that handle. Calls that return a region kind compute it from the resulting
// region, and a failed lookup gives RGN_ERROR or FALSE.
HRGN CreateRectRgn(int l, int t, int r, int b)
{
    auto rg = std::make_shared<Region>();
    rg->region = QRegion(LogicalRect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)));
    return Add(rg);
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh)
{
    // Row by row: corner rows are cut along the ellipse of ew x eh.
    auto rg = std::make_shared<Region>();
    int w = r - l, h = b - t;
    double rx = std::min(ew, w) / 2.0, ry = std::min(eh, h) / 2.0;
    QRegion region;
    for (int y = 0; y < h; ++y) {
        double inset = 0;
        // Distance from the row's centre to the edge of the straight middle part, or -1 for rows
        // in it. With h 20 and ry 5, rows 0 and 19 both give 4.5; k is then 0.9, and an rx of 5
        // gives an inset of 2.82, rounded to 3.
        double dy = y < ry ? ry - y - 0.5 : (y >= h - ry ? y - (h - ry) + 0.5 : -1);
        if (dy >= 0 && ry > 0) {
            double k = std::min(1.0, dy / ry);
            inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - k * k));
        }
        int in = static_cast<int>(std::lround(inset));
        if (w - 2 * in > 0)
            region += QRect(l + in, t + y, w - 2 * in, 1);
    }
    rg->region = region;
    return Add(rg);
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) { return CreateRoundRectRgn(l, t, r, b, r - l, b - t); }

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    auto d = Get<Region>(dest);
    auto ra = Get<Region>(a);
    auto rb = Get<Region>(b);
    // RGN_COPY reads only the first source, so the second may be missing.
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return RGN_ERROR;
    switch (mode) {
    // Each operation builds a new QRegion before assigning, so dest may also be a source.
    case RGN_AND: d->region = ra->region.intersected(rb->region); break;
    case RGN_OR: d->region = ra->region.united(rb->region); break;
    case RGN_XOR: d->region = ra->region.xored(rb->region); break;
    case RGN_DIFF: d->region = ra->region.subtracted(rb->region); break;
    default: d->region = ra->region; break;
    }
    return RegionKind(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto r = Get<Region>(region);
    if (!r)
        return RGN_ERROR;
    r->region.translate(dx, dy);
    return RegionKind(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto r = Get<Region>(region);
    return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box)
{
    auto r = Get<Region>(region);
    if (!r || !box)
        return RGN_ERROR;
    // QRect::right() is left + width - 1; adding the width gives RECT's exclusive edge, 5 for left
    // 2 and width 3.
    QRect b = r->region.boundingRect();
    *box = {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(r->region);
}

BOOL SetRectRgn(HRGN region, int l, int t, int r, int b)
{
    auto rg = Get<Region>(region);
    if (!rg)
        return FALSE;
    rg->region = QRegion(LogicalRect(l, t, r, b));
    return TRUE;
}

