// Text effects: the pens and fills each effect draws with, the blend and the
// gradient table, extents and units, the drawer's shadow and measuring, and
// the gift line drawn on an ARGB bitmap.
#include "text_drawer.h"
#include "cstring.h"
#include "gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Gdiplus;

namespace {

// One drawing call as the recorder notes it. Fills carry width 0 and no join, so both kinds fit in
// one ordered list.
struct Op {
    char kind; // 'p' pen, 'f' fill
    float width;
    ARGB color;
    bool round;
    bool operator==(const Op& o) const
    {
        // The join is compared for pens only, while width counts for both kinds; F always sets it
        // to 0.
        return kind == o.kind && width == o.width && color == o.color && (kind == 'f' || round == o.round);
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it when two lists differ, so a
// failure shows readable calls instead of raw bytes. The stream goes back to decimal after the
// colour, because the next width or number is written to the same stream.
void PrintTo(const Op& op, std::ostream* os)
{
    *os << op.kind << "(" << op.width << ", " << std::hex << op.color << std::dec << (op.round ? ", round" : "") << ")";
}

// Round joins are the default, so a row that writes P(5, kA) also demands a round join. Only a pen
// expected without one passes false.
Op P(float width, ARGB color, bool round = true) { return {'p', width, color, round}; }
Op F(ARGB color) { return {'f', 0, color, false}; }

// Draws into a bitmap and notes every stroke and fill.
class RecordingGraphics : public Graphics {
public:
    explicit RecordingGraphics(Image* image) : Graphics(image) {}
    std::vector<Op> ops;
    // Notes the pen first and then lets the base class draw, so the list holds the call even when
    // drawing fails, and the effect under test gets the real status back.
    Status DrawPath(const Pen* pen, const GraphicsPath* path) override
    {
        Color c;
        pen->GetColor(&c);
        ops.push_back(P(pen->GetWidth(), c.GetValue(), pen->GetLineJoin() == LineJoinRound));
        return Graphics::DrawPath(pen, path);
    }
    // A brush that is not a SolidBrush, or a null one, is noted with the default Color. The cast
    // yields null in both cases, so the brush is not touched before the base class decides on the
    // status.
    Status FillPath(const Brush* brush, const GraphicsPath* path) override
    {
        Color c;
        if (auto* solid = dynamic_cast<const SolidBrush*>(brush))
            solid->GetColor(&c);
        ops.push_back(F(c.GetValue()));
        return Graphics::FillPath(brush, path);
    }
};

const FontFamily kFamily(u"Sans");
// Two of the colours are translucent, with alpha 0x80 and 0x50, so an effect that dropped or
// forced the alpha would show up in the recorded values.
constexpr ARGB kText = 0x80102030, kA = 0xFF0000C0, kB = 0x5000C000;

// Text, size, style and place are fixed, so the recorded calls differ only by effect and its
// settings.
bool DrawWith(CTextEffect& effect, RecordingGraphics& g)
{
    return effect.DrawStringAt(&g, &kFamily, FontStyleBold, 20, u"Ab", Point{4, 4}, StringFormat::GenericDefault());
}

} // namespace

TEST(TextEffects, EachEffectsPensAndFills)
{
    struct Case {
        const char* name;
        // Gives a new effect on each call, and the caller must own it; the loop below puts it into
        // a unique_ptr.
        std::function<CTextEffect*()> make;
        std::vector<Op> ops;
    };
    auto gradient = [] {
        auto* e = new CGradientOutlineEffect;
        e->SetParameters(kText, 0x80FF0000, 0xFF0000FF, 3);
        return e;
    };
    // The expected pen colours come from the effect's own table, so the gradient row checks which
    // entry goes with which width, not the colours themselves. The vector is held here by value,
    // so it outlives the temporary effect.
    std::vector<ARGB> table = std::unique_ptr<CGradientOutlineEffect>(gradient())->ColorTable();
    // The gradient row reads table[0] to table[2] while the cases are built, so a shorter table
    // must stop the test here.
    ASSERT_EQ(table.size(), 3u);
    // Order matters in each list, since later calls paint over earlier ones. Outline glow with 2
    // and 2 strokes the glow at widths 2, 3 and 4 (up to 2 + 2) and then lays the outline of width
    // 2 on top. The gradient goes from wide to narrow for the same reason: its width 1 stroke
    // would vanish under the width 3 one if drawn first.
    const std::vector<Case> cases = {
        {"outline", [] { auto* e = new COutlineEffect; e->SetParameters(kText, kA, 5); return e; }, {P(5, kA), F(kText)}},
        {"glow", [] { auto* e = new CGlowEffect; e->SetParameters(kText, kB, 3); return e; },
         {P(1, kB), P(2, kB), P(3, kB), F(kText)}},
        {"shadow glow, a fill per ring",
         [] { auto* e = new CShadowGlowEffect; e->SetParameters(kText, kB, 3, false); return e; },
         {P(1, kB), P(2, kB), P(3, kB), F(kText), F(kText), F(kText)}},
        {"shadow glow, single fill",
         [] { auto* e = new CShadowGlowEffect; e->SetParameters(kText, kB, 2, true); return e; },
         {P(1, kB), P(2, kB), F(kText)}},
        {"shadow glow, no rings", [] { auto* e = new CShadowGlowEffect; e->SetParameters(kText, kB, 0, false); return e; }, {}},
        {"outline glow", [] { auto* e = new COutlineGlowEffect; e->SetParameters(kText, kA, kB, 2, 2); return e; },
         {P(2, kB), P(3, kB), P(4, kB), P(2, kA), F(kText)}},
        {"double outline", [] { auto* e = new CDoubleOutlineEffect; e->SetParameters(kText, kA, kB, 2, 2); return e; },
         {P(4, kB), P(2, kA), F(kText)}},
        {"gradient outline", gradient, {P(3, table[2]), P(2, table[1]), P(1, table[0]), F(kText)}},
        {"plain", [] { auto* e = new CPlainTextEffect; e->SetParameters(kText); return e; }, {F(kText)}},
        {"outline only", [] { auto* e = new COutlineOnlyEffect; e->SetParameters(kA, 4, false); return e; },
         {P(4, kA, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap canvas(80, 40);
        RecordingGraphics g(&canvas);
        std::unique_ptr<CTextEffect> effect(c.make());
        // Drawing nothing still counts as success: the row without rings expects an empty list and
        // true.
        EXPECT_TRUE(DrawWith(*effect, g));
        EXPECT_EQ(g.ops, c.ops);
        // A clone draws the same.
        std::unique_ptr<CTextEffect> clone(effect->Clone());
        // A new recorder starts with an empty list, so only the clone's calls are compared.
        RecordingGraphics again(&canvas);
        DrawWith(*clone, again);
        EXPECT_EQ(again.ops, c.ops);
    }
}

TEST(TextEffects, BrushFormFillsWithTheBrushAndAFailedFillFails)
{
    Bitmap canvas(80, 40);
    RecordingGraphics g(&canvas);
    COutlineEffect outline;
    outline.SetParameters(new SolidBrush(Color(0xFF112233)), kA, 2);
    EXPECT_TRUE(DrawWith(outline, g));
    // Only the last call is compared: the fill must come after the outline stroke and carry the
    // brush's colour, not one left from the colour form.
    EXPECT_EQ(g.ops.back(), F(0xFF112233));

    CPlainTextEffect plain;
    // The cast gives the null argument the brush type, so the brush form of SetParameters is the
    // one called.
    plain.SetParameters(static_cast<Brush*>(nullptr));
    EXPECT_FALSE(DrawWith(plain, g));
    EXPECT_FALSE(plain.DrawStringAt(&g, nullptr, 0, 20, u"Ab", Point{0, 0}, nullptr)); // no family: no path
}

TEST(TextEffects, BlendPixel)
{
    struct Case {
        ARGB base, colour;
        int alpha;
        ARGB expected;
    };
    // The middle values fit (colour * alpha + base * (255 - alpha)) / 256, rounded down, per
    // channel. In the fourth row red is 255 * 191 / 256 = 190 (BE) and blue 255 * 64 / 256 = 63
    // (3F). Alpha 0 and 255 give base and colour back untouched, their own alpha included, while
    // the rows between give an opaque result. Equal grey inputs come out one lower, 80 to 7F,
    // because the weights add up to 255 and not 256.
    for (const Case& c : std::vector<Case>{
             {0x40102030, 0xFFFFFFFF, 0, 0x40102030},
             {0x40102030, 0x20FFFFFF, 255, 0x20FFFFFF},
             {0xFF000000, 0xFFFFFFFF, 128, 0xFF7F7F7F},
             {0x00FF0000, 0xFF0000FF, 64, 0xFFBE003F},
             {0xFF808080, 0xFF808080, 200, 0xFF7F7F7F},
         })
        EXPECT_EQ(BlendPixel(c.base, c.colour, c.alpha), c.expected) << std::hex << c.base << " " << c.alpha;
}

TEST(TextEffects, GradientColoursAreOpaqueFromStartToEnd)
{
    CGradientOutlineEffect e;
    // Neither end colour is opaque here, with alpha 0x80 and 0, so the checks below prove that the
    // alpha is replaced by FF.
    e.SetParameters(kText, 0x80FF0000, 0x000000FF, 6);
    EXPECT_EQ(e.m_crStart, 0xFFFF0000u);
    EXPECT_EQ(e.m_crEnd, 0xFF0000FFu);
    std::vector<ARGB> table = e.ColorTable();
    // Stops on a wrong size before front() and back() are read, which an empty table would not
    // allow.
    ASSERT_EQ(table.size(), 6u);
    for (ARGB c : table)
        EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_GT((table.front() >> 16) & 0xFF, table.front() & 0xFF); // nearest the red start
    EXPECT_GT(table.back() & 0xFF, (table.back() >> 16) & 0xFF);  // nearest the blue end
}

TEST(TextEffects, ExtentsOverEveryPointAndInUnits)
{
    GraphicsPath path;
    path.AddLine(-2, 0, 10, 5);
    path.AddBezier(PointF(10, 5), PointF(12, -10), PointF(14, -10), PointF(16, 5));
    // The points span x from -2 to 16 and y from -10 to 5. With the origin at 0, the width is 16 +
    // 2 = 18 and the height 5 + 10 = 15.
    TextExtent e = MeasureTextPath(path, 0, 0);
    EXPECT_EQ(e.startX, -2);
    EXPECT_EQ(e.startY, -10); // a control point
    EXPECT_EQ(e.width, 18);   // greatest x + 2 for the part left of the origin
    EXPECT_EQ(e.height, 15);

    // The ink does not depend on where the text was put.
    GraphicsPath moved;
    moved.AddLine(100, 50, 130, 62);
    TextExtent ink = MeasureTextPathInk(moved);
    EXPECT_EQ(ink.width, 30);
    EXPECT_EQ(ink.height, 12);
    // With the origin given as the line's own start, the extent matches the ink: 130 - 100 = 30.
    EXPECT_EQ(MeasureTextPath(moved, 100, 50).width, 30);

    Bitmap canvas(10, 10);
    Graphics g(&canvas);
    struct Case {
        Unit unit;
        float factor;
    };
    // The factors are for 96 pixels to the inch. A point is 1/72 inch, so 10 points give 10 * 96 /
    // 72 = 13.33 pixels, and 10 millimetres give 37.8.
    for (const Case& c : std::vector<Case>{{UnitPixel, 1}, {UnitDisplay, 1}, {UnitPoint, 96.0f / 72}, {UnitInch, 96},
                                          {UnitDocument, 96.0f / 300}, {UnitMillimeter, 96 / 25.4f}}) {
        g.SetPageUnit(c.unit);
        float w = 0, h = 0;
        ASSERT_TRUE(ToDevicePixels(&g, 10, 20, &w, &h));
        EXPECT_FLOAT_EQ(w, 10 * c.factor);
        EXPECT_FLOAT_EQ(h, 20 * c.factor);
    }
    g.SetPageUnit(UnitWorld);
    float w = 0;
    EXPECT_FALSE(ToDevicePixels(&g, 10, 20, &w, nullptr));
    COutlineEffect outline;
    // The graphics object is still set to UnitWorld, so measuring must fail along with the
    // conversion. One variable can serve all four results because none is read afterwards.
    EXPECT_FALSE(outline.MeasureAt(&g, &kFamily, 0, 20, u"Ab", Point{0, 0}, nullptr, &w, &w, &w, &w));
}

TEST(TextEffects, MeasuringAddsTheThicknessAndGdiFontsGiveTheSameInkAnywhere)
{
    Bitmap canvas(10, 10);
    Graphics g(&canvas);
    COutlineEffect outline;
    outline.SetParameters(kText, kA, 5);
    CPlainTextEffect plain;
    float x1, y1, w1, h1, x2, y2, w2, h2;
    ASSERT_TRUE(outline.MeasureAt(&g, &kFamily, 0, 24, u"礼物", Point{0, 0}, nullptr, &x1, &y1, &w1, &h1));
    ASSERT_TRUE(plain.MeasureAt(&g, &kFamily, 0, 24, u"礼物", Point{0, 0}, nullptr, &x2, &y2, &w2, &h2));
    // The thickness is added once to each size, not once per side: 5 makes the text 5 wider and 5
    // higher, not 10.
    EXPECT_FLOAT_EQ(w1, w2 + 5);
    EXPECT_FLOAT_EQ(h1, h2 + 5);
    EXPECT_GT(w2, 20);

    LOGFONTW lf{};
    // A negative height asks GDI for the character height without internal leading; a positive one
    // would mean the cell height.
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    WideCopy(lf.lfFaceName, LF_FACESIZE, u"Sans");
    GraphicsPath path;
    ASSERT_TRUE(GetTextPathFromFont(&g, &path, u"Ab", lf, 100, 50));
    EXPECT_EQ(path.GetFillMode(), FillModeWinding);
    EXPECT_GE(path.Types().front() & PathPointTypePathTypeMask, 0);
    // The last point must carry the close flag, so the last figure is a closed outline.
    EXPECT_TRUE(path.Types().back() & PathPointTypeCloseSubpath);
    float ax, ay, aw, ah, bx, by, bw, bh;
    ASSERT_TRUE(plain.MeasureGdiInkAt(&g, lf, u"Ab", 0, 0, &ax, &ay, &aw, &ah));
    ASSERT_TRUE(plain.MeasureGdiInkAt(&g, lf, u"Ab", 100, 50, &bx, &by, &bw, &bh));
    // The same text at two places may differ by a pixel in size, but its left edge must move with
    // the origin, here by 100.
    EXPECT_NEAR(bw, aw, 1);
    EXPECT_NEAR(bh, ah, 1);
    EXPECT_NEAR(bx, ax + 100, 1);
    // Against the origin it is placed at, the text's own width.
    float cx, cy, cw, ch;
    ASSERT_TRUE(plain.MeasureGdiAt(&g, lf, u"Ab", 100, 50, &cx, &cy, &cw, &ch));
    // This width runs from the origin to the right edge of the ink, so it includes any gap before
    // the first letter. Ink that starts at 101 and is 25 wide would give 101 + 25 - 100 = 26.
    EXPECT_NEAR(cw, bx + bw - 100, 1);
    // The rectangle form centres the text.
    ASSERT_TRUE(plain.MeasureGdiInkInRect(&g, lf, u"Ab", 0, 0, 400, 40, &cx, &cy, &cw, &ch));
    // The rectangle is 400 wide from 0, so the middle of the ink must lie near 200.
    EXPECT_NEAR(cx + cw / 2, 200, 3);

    LOGFONTW empty = lf;
    EXPECT_FALSE(plain.DrawGdiStringAt(&g, empty, u"", 0, 0)); // an empty path
}

TEST(TextDrawer, ShadowFirstThenTheTextAndOneSizePairWhole)
{
    Bitmap canvas(120, 50);
    RecordingGraphics g(&canvas);
    CTextDrawer drawer;
    drawer.EnableShadow(true);
    drawer.SetDiffusedShadow(0x50922020, 3, 3, 3);
    // Without a main effect only the shadow is drawn, and that is a failure.
    EXPECT_FALSE(drawer.DrawStringAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr));
    // The shadow strokes one ring per width up to 3 and then fills once with colour 0, which is
    // fully transparent: the call is recorded but adds no colour.
    EXPECT_EQ(g.ops, (std::vector<Op>{P(1, 0x50922020), P(2, 0x50922020), P(3, 0x50922020), F(0)}));

    // The recorder keeps adding to its list, so it is emptied before the second drawing is
    // counted.
    g.ops.clear();
    drawer.UseOutline(0xFFFFFBB3, 0xFFC02020, 5);
    EXPECT_TRUE(drawer.DrawStringAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr));
    // Four shadow calls and two for the outline. The shadow must come first, or it would cover the
    // text. The check stops here if calls are lacking, since entries 4 and 5 are read next.
    ASSERT_EQ(g.ops.size(), 6u);
    EXPECT_EQ(g.ops[4], P(5, 0xFFC02020));
    EXPECT_EQ(g.ops[5], F(0xFFFFFBB3));

    float sx, sy, w, h, pw, ph;
    CPlainTextEffect plain;
    // The plain text size, without any thickness, is the base for the sums below.
    plain.MeasureAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr, &sx, &sy, &pw, &ph);
    // The shadow (3 + offset 3) is larger both ways than the outline's 5.
    ASSERT_TRUE(drawer.MeasureAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr, &sx, &sy, &w, &h));
    EXPECT_FLOAT_EQ(w, pw + 6);
    EXPECT_FLOAT_EQ(h, ph + 6);
    // Across, the shadow now needs 3 + 1 = 4, less than the outline's 5; down it still needs 3 + 3
    // = 6. The result takes width and height from one source, picked here by width, so the height
    // grows by 5 and not 6.
    drawer.SetDiffusedShadow(0x50922020, 3, 1, 3);
    ASSERT_TRUE(drawer.MeasureAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr, &sx, &sy, &w, &h));
    EXPECT_FLOAT_EQ(w, pw + 5); // the outline is wider: its pair, height too
    EXPECT_FLOAT_EQ(h, ph + 5);
    drawer.EnableShadow(false);
    ASSERT_TRUE(drawer.MeasureAt(&g, &kFamily, FontStyleBold, 24, u"Ab", Point{0, 0}, nullptr, &sx, &sy, &w, &h));
    EXPECT_FLOAT_EQ(w, pw + 5);
}

TEST(TextDrawer, ACanvasShadowBlendsWhereTheMaskHasTheText)
{
    Bitmap target(60, 40);
    Graphics g(&target);
    CTextDrawer drawer;
    drawer.EnableShadow(true);
    drawer.SetShadow(0x80FF0000, 1, 2, 2);
    drawer.CreateShadowCanvas(0xFF0000FF, 60, 40);
    // An outline without a fill leaves the inside of the letter open, so the blended shadow under
    // it stays visible to the pixel count.
    drawer.UseOutlineOnly(0xFF00FF00, 1, true);
    ASSERT_TRUE(drawer.DrawStringAt(&g, &kFamily, FontStyleBold, 28, u"H", Point{4, 0}, nullptr));
    // The canvas covers the target; where the mask had the text the blue is
    // blended half way to red.
    int blended = 0, plainBlue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            Color c;
            target.GetPixel(x, y, &c);
            // Red with alpha 0x80 over blue gives red 255 * 128 / 256 = 127 (7F) and blue 255 *
            // 127 / 256 = 126 (7E). Exact equality leaves out antialiased edge pixels, which blend
            // by another amount.
            blended += c.GetValue() == 0xFF7F007E;
            plainBlue += c.GetValue() == 0xFF0000FF;
        }
    EXPECT_GT(blended, 10);
    // Of the 60 * 40 = 2400 pixels more than 1000 must keep the canvas colour, which shows that it
    // was painted away from the letter too.
    EXPECT_GT(plainBlue, 1000);
}

TEST(TextDrawer, TheGiftLineOnAnArgbBitmap)
{
    const int W = 260, H = 60;
    Bitmap line(W, H);
    Graphics g(&line);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const ARGB outline = 0xFF2040C0;
    CTextDrawer drawer;
    drawer.UseOutline(0xFFFFFBB3, outline, 5);
    drawer.EnableShadow(true);
    drawer.ClearShadow();
    drawer.SetDiffusedShadow(0x50922020, 3, 3, 3);
    ASSERT_TRUE(drawer.DrawStringAt(&g, &kFamily, FontStyleBold, 24, u"送出 玫瑰", Point{10, 10}, nullptr));

    int yellow = 0, blue = 0;
    // The box starts inside out, so the first opaque pixel sets all four sides. If there is none,
    // maxX stays -1 and the check after the loop stops the test.
    int minX = W, minY = H, maxX = -1, maxY = -1;
    auto pixel = [&](int x, int y) {
        Color c;
        line.GetPixel(x, y, &c);
        return c;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Color c = pixel(x, y);
            yellow += c.GetValue() == 0xFFFFFBB3;
            blue += c.GetValue() == outline;
            // Only fully opaque pixels define the text's box; the shadow is translucent and must
            // not widen it.
            if (c.GetA() == 255) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    EXPECT_GT(yellow, 50);
    EXPECT_GT(blue, 50);
    ASSERT_GE(maxX, 0);
    // The translucent dark red shadow shows past the text at the right and
    // bottom only.
    int rightOrBelow = 0, leftOrAbove = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Color c = pixel(x, y);
            if (c.GetA() == 0)
                continue;
            // One pixel of margin keeps the text's own antialiased edge from counting as shadow.
            // With maxX at 150, counting starts at column 152.
            if (x > maxX + 1 || y > maxY + 1) {
                ++rightOrBelow;
                EXPECT_LT(c.GetA(), 255);
                if (c.GetA() >= 16) { // fainter ones keep too little colour to tell
                    EXPECT_GT(c.GetR(), c.GetB());
                    EXPECT_GT(c.GetR(), c.GetG());
                }
            }
            leftOrAbove += x < minX - 1 || y < minY - 1;
        }
    EXPECT_GT(rightOrBelow, 10);
    // A stroke reaches half its width past the letter. The outline of 5 covers 2.5 on each side,
    // while the shadow's 3, moved by 3, reaches 4.5 to the right and down but starts 1.5 inside
    // the letter at the left and top, where the text hides it.
    EXPECT_EQ(leftOrAbove, 0);
}
