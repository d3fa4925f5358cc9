// Tiled, three-part and nine-part drawing and the memory DC, on small images.
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

// A bitmap whose pixel (x, y) is RGB(x, y, 7) unless a function says else.
HBITMAP Numbered(int w, int h)
{
    // The caller owns the returned bitmap and deletes it. Sizes must stay within 256, since a
    // colour part holds one byte and larger coordinates would repeat.
    HBITMAP b = CreateCompatibleBitmap(nullptr, w, h);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(dc, x, y, RGB(x, y, 7));
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

// A white canvas. The numbered sources have blue 7, so a white pixel afterwards means that nothing
// was drawn there.
struct Target {
    CMemoryDC dc;
    Target(int w, int h)
    {
        dc.Create(nullptr, w, h, FALSE);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

} // namespace

TEST(SkinDraw, TileBlitCutsTheLastColumnAndRow)
{
    HBITMAP tile = Numbered(10, 10);
    CDC src;
    src.CreateCompatibleDC(nullptr);
    HGDIOBJ old = src.SelectObject(tile);
    // Larger than the 25 by 12 area to fill, so a tile that is not cut leaves its mark at x 25 or
    // y 12.
    Target t(30, 14);
    EXPECT_EQ(TileBlit(t.dc, 0, 0, 25, 12, src, 0, 0, 10, 10, SRCCOPY), 1);
    EXPECT_EQ(t.At(9, 9), RGB(9, 9, 7));
    EXPECT_EQ(t.At(24, 11), RGB(4, 1, 7)); // third column 5 wide, second row 2 high
    EXPECT_EQ(t.At(25, 0), RGB(255, 255, 255));
    EXPECT_EQ(t.At(0, 12), RGB(255, 255, 255));
    Target none(10, 10);
    // A tile width of 0 cannot advance across the area; the call still returns 1 and draws
    // nothing.
    EXPECT_EQ(TileBlit(none.dc, 0, 0, 10, 10, src, 0, 0, 0, 10, SRCCOPY), 1);
    EXPECT_EQ(none.At(0, 0), RGB(255, 255, 255));

    // A target that shows only a part (a paint of that part) gets the same
    // tiles there, from an area that starts left of it too.
    for (const CPoint origin : {CPoint(0, 0), CPoint(-7, 3)}) {
        SCOPED_TRACE(origin.x);
        Target part(30, 14);
        part.dc.IntersectClipRect(13, 5, 22, 12);
        // The area always ends at x 30: from -7 it is 37 wide. Pixel (13, 5) then lies 20 right of
        // and 2 below the origin (-7, 3), which is tile pixel (0, 2).
        EXPECT_EQ(TileBlit(part.dc, origin.x, origin.y, 30 - origin.x, 12, src, 0, 0, 10, 10, SRCCOPY), 1);
        for (const CPoint p : {CPoint(13, 5), CPoint(21, 11), CPoint(17, 9)})
            EXPECT_EQ(part.At(p.x, p.y), RGB((p.x - origin.x) % 10, (p.y - origin.y) % 10, 7)) << p.x << "," << p.y;
        // GetPixel gives no colour outside the clip region, so the clip is removed before the
        // untouched pixels are read.
        part.dc.SelectClipRgn(nullptr);
        EXPECT_EQ(part.At(12, 5), RGB(255, 255, 255));
        EXPECT_EQ(part.At(22, 11), RGB(255, 255, 255));
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    src.SelectObject(old);
    DeleteObject(tile);
}

TEST(SkinDraw, TiledRowCopiesWholeStatesPastTheRightEdge)
{
    HBITMAP strip = Numbered(10, 4); // two rows of 2
    Target t(40, 4);
    DrawTiledRow(&t.dc, 0, 0, 25, 0, strip, 2, 1, nullptr);
    EXPECT_EQ(t.At(20, 0), RGB(0, 2, 7)); // copy at 20, row state 1
    EXPECT_EQ(t.At(29, 1), RGB(9, 3, 7)); // the last copy reaches 30
    EXPECT_EQ(t.At(30, 0), RGB(255, 255, 255));
    EXPECT_EQ(t.At(0, 2), RGB(255, 255, 255)); // one row high
    DeleteObject(strip);
}

TEST(SkinDraw, ThreePartKeepsCapsAndRepeatsTheMiddle)
{
    HBITMAP strip = Numbered(9, 6); // thirds of 3, three rows of 2
    Target t(20, 2);
    DrawThreePartH(&t.dc, 0, 0, 20, 0, strip, 3, 2, nullptr);
    EXPECT_EQ(t.At(0, 0), RGB(0, 4, 7));  // left cap, row state 2
    EXPECT_EQ(t.At(3, 0), RGB(3, 4, 7));  // middle from source x 3
    // The middle is 3 wide and its copies start at 3, 6, 9 and so on, so x 7 is one pixel into the
    // second copy: source x 3 + 1 = 4.
    EXPECT_EQ(t.At(7, 1), RGB(4, 5, 7));  // repeated
    EXPECT_EQ(t.At(17, 0), RGB(6, 4, 7)); // right cap at right - 3
    EXPECT_EQ(t.At(19, 1), RGB(8, 5, 7));
    DeleteObject(strip);
}

TEST(SkinDraw, NinePartWithoutCentreLeavesTheInsideAlone)
{
    HBITMAP cells = Numbered(6, 6);
    Target t(14, 14);
    EXPECT_TRUE(DrawNinePart(&t.dc, 0, 0, 14, 14, cells, FALSE));
    EXPECT_EQ(t.At(0, 0), RGB(0, 0, 7));
    EXPECT_EQ(t.At(13, 13), RGB(5, 5, 7));  // bottom-right cap
    EXPECT_EQ(t.At(2, 0), RGB(2, 0, 7));    // top middle repeated
    EXPECT_EQ(t.At(0, 5), RGB(0, 3, 7));    // left middle repeated
    EXPECT_EQ(t.At(6, 6), RGB(255, 255, 255)); // centre untouched
    Target c(14, 14);
    DrawNinePart(&c.dc, 0, 0, 14, 14, cells, TRUE);
    EXPECT_EQ(c.At(6, 6), RGB(2, 2, 7));
    DeleteObject(cells);
}

TEST(SkinDraw, TransparentCellDrawsOneColumnWithoutTheKey)
{
    HBITMAP strip = CreateCompatibleBitmap(nullptr, 6, 2);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(strip);
        dc.FillSolidRect(0, 0, 6, 2, RGB(1, 1, 1));
        dc.FillSolidRect(2, 0, 2, 2, RGB(9, 9, 9));
        dc.SetPixel(2, 0, kSkinKey);
        dc.SelectObject(old);
    }
    Target t(4, 4);
    // Column 1 of three starts at source x 2 and lands at target x 1, so its key pixel falls on
    // (1, 1) and its second pixel on (2, 1).
    DrawTransparentCell(&t.dc, 1, 1, 0, 0, strip, 3, 1, nullptr, kSkinKey);
    EXPECT_EQ(t.At(1, 1), RGB(255, 255, 255)); // key pixel of column 1
    EXPECT_EQ(t.At(2, 1), RGB(9, 9, 9));
    EXPECT_EQ(t.At(3, 1), RGB(255, 255, 255)); // one column wide
    DeleteObject(strip);
}

TEST(SkinDraw, StripRowDrawsOneRowWithoutTheKeyAndLeavesTheTargetsObjects)
{
    const COLORREF rows[3] = {RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30)};
    HBITMAP strip = CreateCompatibleBitmap(nullptr, 3, 6); // three rows of 2
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(strip);
        for (int r = 0; r < 3; ++r)
            dc.FillSolidRect(0, 2 * r, 3, 2, rows[r]);
        dc.SetPixel(0, 2, kSkinKey); // the key in row 1
        dc.SelectObject(old);
    }
    struct Case {
        int row, width, height;
        bool drawn;
    };
    // Width and height 0 stand for the whole row, here 3 by 2. Rows 3 and -1 lie just outside the
    // strip and must return false without drawing.
    const Case cases[] = {{1, 0, 0, true}, {2, 2, 1, true}, {3, 0, 0, false}, {-1, 0, 0, false}};
    for (const Case& c : cases) {
        Target t(6, 6);
        // Handles taken before the call are compared with those after it, so an object left
        // selected in the target would show.
        const HGDIOBJ font = GetCurrentObject(t.dc, OBJ_FONT), bitmap = GetCurrentObject(t.dc, OBJ_BITMAP);
        EXPECT_EQ(DrawStripRow(&t.dc, 1, 1, strip, 3, c.row, kSkinKey, c.width, c.height) != FALSE, c.drawn) << c.row;
        EXPECT_EQ(GetCurrentObject(t.dc, OBJ_FONT), font);
        EXPECT_EQ(GetCurrentObject(t.dc, OBJ_BITMAP), bitmap) << "drawn from a DC of its own";
        if (!c.drawn) {
            EXPECT_EQ(t.At(2, 1), RGB(255, 255, 255));
            continue;
        }
        int w = c.width ? c.width : 3, h = c.height ? c.height : 2;
        EXPECT_EQ(t.At(1, 1), c.row == 1 ? RGB(255, 255, 255) : rows[c.row]) << "the key left out";
        // Drawing starts at (1, 1), so the last pixel covered is (1 + w - 1, 1 + h - 1) = (w, h),
        // and the next one each way must be white.
        EXPECT_EQ(t.At(w, h), rows[c.row]);
        EXPECT_EQ(t.At(1 + w, 1), RGB(255, 255, 255)) << "cut to the width";
        EXPECT_EQ(t.At(1, 1 + h), RGB(255, 255, 255)) << "one row high";
    }
    DeleteObject(strip);
}

TEST(SkinDraw, MemoryDcFillsWithTheThemeColourAndCanBeMadeAgain)
{
    // The skin manager is shared by the whole program, so its theme is put back at the end for the
    // tests that follow.
    BOOL wasDefault = g_SkinManager.m_bDefaultTheme;
    COLORREF wasTheme = g_SkinManager.ThemeColor;
    g_SkinManager.m_bDefaultTheme = TRUE;
    g_SkinManager.ThemeColor = 0;
    CMemoryDC m;
    ASSERT_EQ(m.Create(nullptr, 3, 3, TRUE), 1);
    EXPECT_EQ(m.GetPixel(1, 1), RGB(0, 0, 0)); // default theme: black
    // The DC gives up its first bitmap before Create runs on the same object again with another
    // size.
    EXPECT_EQ(m.Release(), 1);
    g_SkinManager.ThemeColor = RGB(10, 20, 30);
    ASSERT_EQ(m.Create(nullptr, 2, 2, TRUE), 1);
    EXPECT_EQ(m.GetPixel(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(m.GetBkColor(), RGB(255, 255, 255)); // the fill leaves the DC's colours
    g_SkinManager.m_bDefaultTheme = wasDefault;
    g_SkinManager.ThemeColor = wasTheme;
}

TEST(SkinDraw, DestroyingAMemoryDcLeavesTheWindowAlone)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 8, 8), nullptr, 0));
    CClientDC dc(&w);
    dc.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
    {
        // The inner scope ends the memory DC's life without a copy back, so any red in the window
        // could only come from its destructor.
        CMemoryDC m;
        m.Create(&dc, 8, 8, FALSE);
        m.FillSolidRect(0, 0, 8, 8, RGB(200, 0, 0));
    }
    EXPECT_EQ(uitest::BackingPixel(&w, 4, 4), RGB(1, 2, 3));
}

// A paint of a part: the surface covers that part alone, drawn and copied in
// the window's own coordinates.
TEST(SkinDraw, APaintSurfaceCoversWhatThePaintShowsInWindowCoordinates)
{
    HBITMAP picture = Numbered(40, 20);
    // The second clip is empty: the surface must still be created, and copying it must leave the
    // window white.
    for (const CRect shown : {CRect(13, 5, 22, 12), CRect(0, 0, 0, 0)}) {
        SCOPED_TRACE(shown.left);
        Target window(40, 20);
        window.dc.IntersectClipRect(&shown);
        CMemoryDC surface;
        ASSERT_TRUE(surface.CreateForPaint(&window.dc, 40, 20, FALSE));
        BITMAP size{};
        GetObjectW(static_cast<HBITMAP>(GetCurrentObject(surface.m_hDC, OBJ_BITMAP)), sizeof size, &size);
        // The surface may be no wider than the clip, 9 pixels for 13 to 22. An empty clip still
        // allows one pixel, as a bitmap needs some width.
        EXPECT_LE(size.bmWidth, std::max(1, shown.Width()));
        CDC from;
        from.CreateCompatibleDC(nullptr);
        HGDIOBJ old = from.SelectObject(picture);
        // Both copies use the window's full coordinates although the surface is smaller, so the
        // surface itself has to map (13, 5) onto its own first pixel.
        surface.BitBlt(0, 0, 40, 20, &from, 0, 0, SRCCOPY);
        from.SelectObject(old);
        window.dc.BitBlt(0, 0, 40, 20, &surface, 0, 0, SRCCOPY);
        window.dc.SelectClipRgn(nullptr);
        if (!shown.IsRectEmpty()) {
            EXPECT_EQ(window.At(13, 5), RGB(13, 5, 7));
            EXPECT_EQ(window.At(21, 11), RGB(21, 11, 7));
        }
        EXPECT_EQ(window.At(12, 5), RGB(255, 255, 255));
        EXPECT_EQ(window.At(22, 11), RGB(255, 255, 255));
    }
    DeleteObject(picture);
}
