/*
 * Draws skin pictures with the key colour left out, once or repeated along a row; both ways
 * measure the picture first and draw nothing when it has no size.
 */
#include "picture_blit.h"

#include "skin_manager.h"

#include <algorithm>

BITMAP PictureSize(HBITMAP picture)
{
    // The zeroed record makes a null picture come out as 0 by 0.
    BITMAP bm{};
    if (picture)
        GetObjectW(picture, sizeof(bm), &bm);
    return bm;
}

void BlitPicture(CDC* dc, int x, int y, HBITMAP picture, int width, int height, int srcY)
{
    const BITMAP bm = PictureSize(picture);
    if (!bm.bmWidth || !bm.bmHeight)
        return;
    CDC source;
    source.CreateCompatibleDC(dc);
    HGDIOBJ old = source.SelectObject(picture);
    const int w = width < 0 ? bm.bmWidth : std::min<int>(width, bm.bmWidth);
    // A given height is cut to the rows below srcY: 30 rows from row 40 of a 60-row picture become
    // 20.
    const int h = height < 0 ? bm.bmHeight : std::min<int>(height, bm.bmHeight - srcY);
    dc->TransparentBlt(x, y, w, h, &source, 0, srcY, w, h, kSkinKey);
    source.SelectObject(old);
}

void TilePictureRow(CDC* dc, int x, int y, int right, HBITMAP picture)
{
    const BITMAP bm = PictureSize(picture);
    // The width test also prevents an endless loop, since a width of 0 would never move on. From 0
    // to 250 with a width of 100, copies start at 0, 100 and 200, the last one 50 wide.
    for (int at = x; bm.bmWidth > 0 && at < right; at += bm.bmWidth)
        BlitPicture(dc, at, y, picture, std::min<int>(bm.bmWidth, right - at));
}
