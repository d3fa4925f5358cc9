/*
 * Copies skin pictures to a DC by cutting them into cells and repeating the middle ones. SourceDC
 * holds the picture for most of the helpers, and its Finish must come after the last blit, since
 * it takes the picture out of the caller's DC or deletes our own. The two tile functions share
 * ForEachShownTile, which skips tiles outside the clip. The helpers with a row or column argument
 * divide the picture evenly and use the state as an index into it.
 */
#include "skin_draw.h"

#include "dc_scopes.h"
#include "memory_dc.h"

#include <algorithm>

namespace {

// The DC the picture is drawn from: the caller's memory DC, or one of our own.
class SourceDC {
public:
    // A given source is borrowed: the bitmap it held is remembered in m_old and put back by
    // Finish. If the bitmap cannot be read, m_bm stays zero and the picture counts as empty.
    SourceDC(CDC* target, HBITMAP bitmap, CMemoryDC* source) : m_source(source)
    {
        GetObjectW(bitmap, sizeof m_bm, &m_bm);
        m_dc = source ? source->m_hDC : CreateCompatibleDC(target ? target->m_hDC : nullptr);
        if (m_dc)
            m_old = SelectObject(m_dc, bitmap);
    }
    // The result the helpers give: the final SelectObject with a source,
    // else the deletion of our DC.
    int Finish()
    {
        if (!m_dc)
            return 0;
        if (m_source)
            return SelectObject(m_dc, m_old) != nullptr;
        return DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    int Width() const { return m_bm.bmWidth; }
    int Height() const { return m_bm.bmHeight; }

private:
    CMemoryDC* m_source;
    BITMAP m_bm{};
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

namespace {

// Calls blit(dx, dy, w, h) for the tiles of the area that reach the
// destination's clip: a narrow tile across a wide window is hundreds of
// blits, and a paint of a small part needs only those over it.
template <class Blit>
void ForEachShownTile(HDC dest, int x, int y, int width, int height, int tileWidth, int tileHeight, Blit blit)
{
    // A zero tile size would divide by zero below and never advance the loops.
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    RECT shown{};
    const int kind = GetClipBox(dest, &shown);
    if (kind == NULLREGION)
        return;
    // Without a usable clip box the whole area counts as shown, so nothing is left out.
    if (kind == RGN_ERROR)
        shown = {x, y, x + width, y + height};
    // Rounds down to a whole tile so a partial paint keeps the pattern of a full one. With x 10,
    // tiles of 8 and a clip from 30, the first offset is 16, and that tile covers 26 to 34. A clip
    // that starts before x gives 0.
    const int firstX = std::max(0, (static_cast<int>(shown.left) - x) / tileWidth * tileWidth);
    const int firstY = std::max(0, (static_cast<int>(shown.top) - y) / tileHeight * tileHeight);
    for (int dy = firstY; dy < height && y + dy < shown.bottom; dy += tileHeight)
        for (int dx = firstX; dx < width && x + dx < shown.right; dx += tileWidth)
            blit(dx, dy, std::min(tileWidth, width - dx), std::min(tileHeight, height - dy));
}

} // namespace

int TileBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int tileWidth, int tileHeight,
             DWORD rop)
{
    ForEachShownTile(dest, x, y, width, height, tileWidth, tileHeight,
                     [&](int dx, int dy, int w, int h) { BitBlt(dest, x + dx, y + dy, w, h, src, srcX, srcY, rop); });
    return 1;
}

BOOL TransparentBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                     int srcHeight, COLORREF key)
{
    return TransparentBlt(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, key);
}

int TransparentTileBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int tileWidth,
                        int tileHeight, COLORREF key)
{
    // The source is cut to the same w and h as the target, so edge tiles are cropped; a full-size
    // source would be squeezed into them.
    ForEachShownTile(dest, x, y, width, height, tileWidth, tileHeight, [&](int dx, int dy, int w, int h) {
        TransparentBlt(dest, x + dx, y + dy, w, h, src, srcX, srcY, w, h, key);
    });
    return 1;
}

BOOL DrawNinePart(CDC* dc, int left, int top, int right, int bottom, HBITMAP bitmap, BOOL drawCentre)
{
    SourceDC pic(dc, bitmap, nullptr);
    if (!pic.dc() || !dc)
        return FALSE;
    HDC to = dc->m_hDC, from = pic.dc();
    int cw = pic.Width() / 3, ch = pic.Height() / 3;
    // The last column and row take the remainder of the division: a picture 10 wide has columns of
    // 3, 3 and 4.
    int rw = pic.Width() - 2 * cw, bh = pic.Height() - 2 * ch;
    // Middle tiles are not cut and may run over the right cap's place. The cap is at least as wide
    // as a tile and is drawn last, so it covers the overrun.
    auto row = [&](int y, int srcY, int h, bool middle) {
        BitBlt(to, left, y, cw, h, from, 0, srcY, SRCCOPY);
        if (middle && cw > 0)
            for (int x = left + cw; x < right - rw; x += cw)
                BitBlt(to, x, y, cw, h, from, cw, srcY, SRCCOPY);
        BitBlt(to, right - rw, y, rw, h, from, 2 * cw, srcY, SRCCOPY);
    };
    row(top, 0, ch, true);
    if (ch > 0)
        for (int y = top + ch; y < bottom - bh; y += ch)
            row(y, ch, ch, drawCentre != FALSE);
    // Drawn after the middle rows for the same reason: it covers what the last of them leaves
    // below its edge.
    row(bottom - bh, 2 * ch, bh, true);
    return pic.Finish();
}

int DrawThreePartH(CDC* dc, int x, int y, int right, int, HBITMAP bitmap, int rows, int row, CMemoryDC* source)
{
    SourceDC pic(dc, bitmap, source);
    // The result comes from Finish, so it tells of the clean-up and not of the drawing. Going
    // through Finish here also gives a borrowed DC its old bitmap back.
    if (!pic.dc() || !dc || rows <= 0)
        return pic.Finish();
    HDC to = dc->m_hDC, from = pic.dc();
    int rh = pic.Height() / rows, third = pic.Width() / 3, cap = pic.Width() - 2 * third;
    // In a picture 60 high with two rows, row 1 starts at 30.
    int sy = row * rh;
    BitBlt(to, x, y, third, rh, from, 0, sy, SRCCOPY);
    // Pictures less than three pixels wide have no middle slice, and a step of zero would loop
    // forever.
    if (third > 0)
        for (int xx = x + third; xx < right - cap; xx += third)
            BitBlt(to, xx, y, third, rh, from, third, sy, SRCCOPY);
    BitBlt(to, right - cap, y, cap, rh, from, 2 * third, sy, SRCCOPY);
    return pic.Finish();
}

int DrawTiledRow(CDC* dc, int x, int y, int right, int, HBITMAP bitmap, int rows, int row, CMemoryDC* source)
{
    SourceDC pic(dc, bitmap, source);
    if (!pic.dc() || !dc || rows <= 0)
        return pic.Finish();
    int rh = pic.Height() / rows;
    // An empty picture would give a step of zero here.
    if (pic.Width() > 0)
        for (int xx = x; xx < right; xx += pic.Width())
            BitBlt(dc->m_hDC, xx, y, pic.Width(), rh, pic.dc(), 0, row * rh, SRCCOPY);
    return pic.Finish();
}

BOOL DrawStripRow(CDC* dc, int x, int y, HBITMAP strip, int rows, int row, COLORREF key, int width, int height)
{
    if (!dc || rows <= 0 || row < 0 || row >= rows)
        return FALSE;
    CPictureDC picture(dc, strip);
    int rowHeight = picture.Height() / rows;
    if (!picture.IsReady() || picture.Width() <= 0 || rowHeight <= 0)
        return FALSE;
    // One size serves both source and target, so a width or height given by the caller crops the
    // row and does not scale it.
    int w = width > 0 ? width : picture.Width(), h = height > 0 ? height : rowHeight;
    return TransparentBlt(dc->m_hDC, x, y, w, h, picture, 0, row * rowHeight, w, h, key);
}

void DrawTransparentCell(CDC* dc, int x, int y, int, int, HBITMAP bitmap, int columns, int column, CMemoryDC* source,
                         COLORREF key)
{
    SourceDC pic(dc, bitmap, source);
    if (pic.dc() && dc && columns > 0) {
        // States lie side by side here: a picture 120 wide with four columns has column 2 at 60.
        int cw = pic.Width() / columns;
        if (cw > 0 && pic.Height() > 0)
            TransparentBlt(dc->m_hDC, x, y, cw, pic.Height(), pic.dc(), column * cw, 0, cw, pic.Height(), key);
    }
    pic.Finish();
}
