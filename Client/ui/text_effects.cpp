/*
 * Turns text into a GDI+ path, then decorates or measures that path. The path comes from AddString
 * for a font family, or from a GDI path bracket on the Graphics' DC for a LOGFONT. CTextEffect's
 * public methods build it and pass it to the virtual Render, or take its bounds, scale them to
 * device pixels and add the virtual Thickness(). Where an effect has both strokes and a fill, the
 * fill comes last, because a pen straddles the outline and its inner half would otherwise cover
 * the glyphs. SetParameters stores the colours, sizes and brush that later Render calls read.
 */
#include "text_effects.h"

#include "gdi.h"
#include "gdi_paths.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Gdiplus;

// Paths ----------------------------------------------------------------------

namespace {

// Records the text in a GDI path bracket, copies the points out and replays them into the GDI+
// path. With a box the text is centred in it and x and y are not used; without one it starts at
// (x, y). A null argument, a failed GDI call or text that leaves no points gives false.
bool PathFromFont(Graphics* g, GraphicsPath* path, LPCWSTR text, const LOGFONTW& lf, int x, int y, const RECT* box)
{
    if (!g || !path || !text)
        return false;
    // The Graphics stays locked while its DC is out, so every exit from here on must pass through
    // ReleaseHDC.
    HDC dc = g->GetHDC();
    if (!dc)
        return false;
    path->Reset();
    // Reset puts the fill mode back to alternate, so winding is set after it. Winding keeps
    // overlapping contours of a glyph solid where alternate would leave holes.
    path->SetFillMode(FillModeWinding);
    // In opaque mode GDI would add the characters' background boxes to the path as well as the
    // glyphs.
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HFONT font = ::CreateFontIndirectW(&lf);
    if (!font) {
        ::SetBkMode(dc, oldMode);
        g->ReleaseHDC(dc);
        return false;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::BeginPath(dc);
    if (box) {
        // DrawTextW wants a writable RECT, so it gets a copy.
        RECT r = *box;
        ::DrawTextW(dc, text, -1, &r, DT_CENTER);
    } else {
        ::TextOutW(dc, x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    }
    ::EndPath(dc);
    // The first call only asks for the number of points; it is -1 on failure, which max turns into
    // empty arrays. The second call fills both arrays, one type for each point.
    int n = ::GetPath(dc, nullptr, nullptr, 0);
    std::vector<POINT> points(static_cast<size_t>(std::max(n, 0)));
    std::vector<BYTE> types(points.size());
    if (n > 0)
        n = ::GetPath(dc, points.data(), types.data(), n);
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::DeleteObject(font);
    g->ReleaseHDC(dc);
    if (n <= 0)
        return false;

    // GDI's segments as figures of the path.
    bool open = false;
    PointF start, current;
    auto at = [&](int i) { return PointF(static_cast<REAL>(points[i].x), static_cast<REAL>(points[i].y)); };
    for (int i = 0; i < n; ++i) {
        // The close mark is a flag added to the type of a figure's last point, so it is split off
        // before the types are compared.
        BYTE type = types[i] & ~PT_CLOSEFIGURE;
        bool close = (types[i] & PT_CLOSEFIGURE) != 0;
        if (type == PT_MOVETO) {
            // A move while a figure is still open ends that figure, so that each contour is closed
            // and can be stroked all round.
            if (open)
                path->CloseFigure();
            path->StartFigure();
            start = current = at(i);
            open = true;
        } else if (type == PT_LINETO) {
            // GDI records only the end of a line, so its beginning is the point carried along in
            // current.
            path->AddLine(current.X, current.Y, at(i).X, at(i).Y);
            current = at(i);
        } else if (type == PT_BEZIERTO && i + 2 < n) {
            // A curve takes three entries: two control points and the end. The close flag sits on
            // the third, so it is read again from there, and i skips two entries besides the
            // loop's own step. The test i + 2 < n keeps a cut-off triple from reading past the
            // arrays.
            path->AddBezier(current, at(i), at(i + 1), at(i + 2));
            close = (types[i + 2] & PT_CLOSEFIGURE) != 0;
            current = at(i + 2);
            i += 2;
        }
        if (close && open) {
            path->CloseFigure();
            open = false;
            // GDI's position returns to the figure's start after a close, and a following line
            // without a move would begin there.
            current = start;
        }
    }
    // The last figure may lack a close flag; it is led back to its start and closed like the
    // others.
    if (open) {
        path->AddLine(current.X, current.Y, start.X, start.Y);
        path->CloseFigure();
    }
    return path->GetPointCount() > 0;
}

// The size is the em height in the units of the path, not a point size. Any status other than Ok
// gives false, and the callers then neither draw nor measure.
bool PathFromFamily(GraphicsPath& path, const FontFamily* family, int style, int size, LPCWSTR text,
                    const RectF& box, const StringFormat* format)
{
    return path.AddString(text, -1, family, style, static_cast<REAL>(size), box, format) == Ok;
}

RectF Box(const Gdiplus::Rect& r) { return RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)); }
// A layout box without width and height sets no limit for GDI+, so the text is not wrapped; the
// format's alignment works against the point itself.
RectF Box(const Gdiplus::Point& p) { return RectF(REAL(p.X), REAL(p.Y), 0, 0); }

struct Bounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// A path without points gives all zeros rather than the extreme values the search starts from.
Bounds PathBounds(const GraphicsPath& path)
{
    Bounds b;
    const auto& pts = path.Points();
    if (pts.empty())
        return b;
    b.minX = b.minY = std::numeric_limits<float>::max();
    // lowest() is the most negative float, whereas min() is the smallest positive one and would be
    // a wrong maximum for a path lying wholly below zero.
    b.maxX = b.maxY = std::numeric_limits<float>::lowest();
    for (const PointF& p : pts) {
        b.minX = std::min(b.minX, p.X);
        b.maxX = std::max(b.maxX, p.X);
        b.minY = std::min(b.minY, p.Y);
        b.maxY = std::max(b.maxY, p.Y);
    }
    return b;
}

// The pen is centred on the outline: width 4 shows 2 units outside the glyph and 2 inside, where a
// later fill covers them. The effects do not look at the status returned.
Status Stroke(Graphics* g, const GraphicsPath& path, ARGB color, REAL width, bool round = true)
{
    Pen pen{Color(color), width};
    pen.SetLineJoin(round ? LineJoinRound : LineJoinMiter);
    return g->DrawPath(&pen, &path);
}

} // namespace

bool GetTextPathFromFont(Graphics* graphics, GraphicsPath* path, LPCWSTR text, const LOGFONTW& font, int x, int y)
{
    return PathFromFont(graphics, path, text, font, x, y, nullptr);
}

bool GetTextPathFromFont(Graphics* graphics, GraphicsPath* path, LPCWSTR text, const LOGFONTW& font, int x, int y,
                         int width, int height)
{
    // RECT holds edges, not sizes: x 10 with width 100 gives left 10 and right 110.
    RECT box{x, y, x + width, y + height};
    return PathFromFont(graphics, path, text, font, x, y, &box);
}

// The size runs from the origin, so the gap before the first glyph counts: origin 10 with points
// from 12 to 60 gives width 50. A least point below zero adds its distance from zero: origin 0
// with points from -3 to 50 gives 53.
TextExtent MeasureTextPath(const GraphicsPath& path, float originX, float originY)
{
    Bounds b = PathBounds(path);
    TextExtent e;
    e.startX = b.minX;
    e.startY = b.minY;
    e.width = b.maxX - originX + (b.minX < 0 ? -b.minX : 0);
    e.height = b.maxY - originY + (b.minY < 0 ? -b.minY : 0);
    return e;
}

// No origin here, so the leading gap is left out: points from 12 to 60 give width 48.
TextExtent MeasureTextPathInk(const GraphicsPath& path)
{
    Bounds b = PathBounds(path);
    return {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
}

// Either output may be null. On false neither is written.
bool ToDevicePixels(const Graphics* graphics, float width, float height, float* widthOut, float* heightOut)
{
    if (!graphics)
        return false;
    float dx = graphics->GetDpiX(), dy = graphics->GetDpiY();
    float sx = 1, sy = 1;
    // At 96 dpi, 72 points, 300 document units and 25.4 millimetres each come to 96 pixels.
    // Display and pixel units keep the factor 1.
    switch (graphics->GetPageUnit()) {
    case UnitWorld: return false;
    case UnitDisplay:
    case UnitPixel: break;
    case UnitPoint: sx = dx / 72, sy = dy / 72; break;
    case UnitInch: sx = dx, sy = dy; break;
    case UnitDocument: sx = dx / 300, sy = dy / 300; break;
    case UnitMillimeter: sx = dx / 25.4f, sy = dy / 25.4f; break;
    }
    if (widthOut)
        *widthOut = width * sx;
    if (heightOut)
        *heightOut = height * sy;
    return true;
}

ARGB BlendPixel(ARGB base, ARGB colour, int alpha)
{
    // The ends are taken apart because dividing by 256 loses a little: two channels of 255 at
    // alpha 128 give 65025 / 256 = 254. Alpha 255 thus returns the colour with its own alpha byte,
    // and 0 the base with its own.
    if (alpha <= 0)
        return base;
    if (alpha >= 255)
        return colour;
    auto channel = [&](int shift) {
        ARGB b = (base >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        return ((b * static_cast<ARGB>(255 - alpha) + c * static_cast<ARGB>(alpha)) / 256) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The effects' common operations ---------------------------------------------

bool CTextEffect::DrawStringInRect(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                                   const Gdiplus::Rect& layout, const StringFormat* format)
{
    GraphicsPath path(FillModeAlternate);
    return PathFromFamily(path, family, style, size, text, Box(layout), format) && Render(g, path);
}

bool CTextEffect::DrawStringAt(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                               const Gdiplus::Point& at, const StringFormat* format)
{
    GraphicsPath path(FillModeAlternate);
    return PathFromFamily(path, family, style, size, text, Box(at), format) && Render(g, path);
}

bool CTextEffect::DrawGdiStringInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                      int height)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y, width, height) && Render(g, path);
}

bool CTextEffect::DrawGdiStringAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y) && Render(g, path);
}

// Converts the extent and the thickness alike from page units, then adds the whole thickness to
// each size, half a pen for either side. The starts remain those of the bare glyphs. At 96 dpi in
// points, width 72 and thickness 3 give 96 + 4 = 100 pixels. Outputs may be null and are written
// only once every conversion has succeeded, so the world unit leaves them untouched.
bool CTextEffect::Measured(Graphics* g, const TextExtent& e, float* startX, float* startY, float* w, float* h) const
{
    float sx = 0, sy = 0, width = 0, height = 0, tx = 0, ty = 0;
    if (!ToDevicePixels(g, e.startX, e.startY, &sx, &sy) || !ToDevicePixels(g, e.width, e.height, &width, &height) ||
        !ToDevicePixels(g, static_cast<float>(Thickness()), static_cast<float>(Thickness()), &tx, &ty))
        return false;
    if (startX)
        *startX = sx;
    if (startY)
        *startY = sy;
    if (w)
        *w = width + tx;
    if (h)
        *h = height + ty;
    return true;
}

bool CTextEffect::MeasureInRect(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                                const Gdiplus::Rect& layout, const StringFormat* format, float* startX, float* startY,
                                float* width, float* height)
{
    GraphicsPath path(FillModeAlternate);
    if (!PathFromFamily(path, family, style, size, text, Box(layout), format))
        return false;
    return Measured(g, MeasureTextPath(path, REAL(layout.X), REAL(layout.Y)), startX, startY, width, height);
}

bool CTextEffect::MeasureAt(Graphics* g, const FontFamily* family, int style, int size, LPCWSTR text,
                            const Gdiplus::Point& at, const StringFormat* format, float* startX, float* startY,
                            float* width, float* height)
{
    GraphicsPath path(FillModeAlternate);
    if (!PathFromFamily(path, family, style, size, text, Box(at), format))
        return false;
    return Measured(g, MeasureTextPath(path, REAL(at.X), REAL(at.Y)), startX, startY, width, height);
}

// The Graphics serves twice here: its DC supplies the glyph outlines, and its page unit and dpi
// scale the result.
bool CTextEffect::MeasureGdiInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                   int height, float* startX, float* startY, float* w, float* h)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y, width, height) &&
           Measured(g, MeasureTextPath(path, REAL(x), REAL(y)), startX, startY, w, h);
}

bool CTextEffect::MeasureGdiAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, float* startX,
                               float* startY, float* w, float* h)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y) &&
           Measured(g, MeasureTextPath(path, REAL(x), REAL(y)), startX, startY, w, h);
}

bool CTextEffect::MeasureGdiInkInRect(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, int width,
                                      int height, float* startX, float* startY, float* w, float* h)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y, width, height) &&
           Measured(g, MeasureTextPathInk(path), startX, startY, w, h);
}

bool CTextEffect::MeasureGdiInkAt(Graphics* g, const LOGFONTW& font, LPCWSTR text, int x, int y, float* startX,
                                  float* startY, float* w, float* h)
{
    GraphicsPath path;
    return GetTextPathFromFont(g, &path, text, font, x, y) && Measured(g, MeasureTextPathInk(path), startX, startY, w, h);
}

// Fills ----------------------------------------------------------------------

TextFill::TextFill(const TextFill& other)
    : m_color(other.m_color), m_pBrush(other.m_pBrush ? other.m_pBrush->Clone() : nullptr),
      m_bUseColor(other.m_bUseColor)
{
}

// The copy constructor clones the brush, so each TextFill deletes one of its own. The effects'
// Clone() methods rest on this: with a shared pointer two effects would delete the same brush.
TextFill::~TextFill() { delete m_pBrush; }

// A brush set earlier stays owned but idle until it is replaced or the fill is destroyed.
void TextFill::SetColor(ARGB color)
{
    m_color = color;
    m_bUseColor = 1;
}

void TextFill::SetBrush(Brush* brush)
{
    // Setting the brush already held must not delete it, as the pointer stays in use.
    if (m_pBrush != brush)
        delete m_pBrush;
    m_pBrush = brush;
    m_bUseColor = 0;
}

bool TextFill::Fill(Graphics* g, const GraphicsPath& path) const
{
    if (m_bUseColor) {
        SolidBrush solid{Color(m_color)};
        return g->FillPath(&solid, &path) == Ok;
    }
    return g->FillPath(m_pBrush, &path) == Ok;
}

// Effects --------------------------------------------------------------------

void COutlineEffect::SetParameters(ARGB text, ARGB outline, int thickness)
{
    m_fill.SetColor(text);
    m_crOutline = outline;
    m_nThickness = thickness;
}

void COutlineEffect::SetParameters(Brush* text, ARGB outline, int thickness)
{
    m_fill.SetBrush(text);
    m_crOutline = outline;
    m_nThickness = thickness;
}

// The result is that of the fill alone; a failed stroke does not show in it.
bool COutlineEffect::Render(Graphics* g, const GraphicsPath& path)
{
    Stroke(g, path, m_crOutline, static_cast<REAL>(m_nThickness));
    return m_fill.Fill(g, path);
}

void CGlowEffect::SetParameters(ARGB text, ARGB glow, int thickness)
{
    m_fill.SetColor(text);
    m_crGlow = glow;
    m_nThickness = thickness;
}

void CGlowEffect::SetParameters(Brush* text, ARGB glow, int thickness)
{
    m_fill.SetBrush(text);
    m_crGlow = glow;
    m_nThickness = thickness;
}

bool CGlowEffect::Render(Graphics* g, const GraphicsPath& path)
{
    // With thickness 3, a point 0.4 outside the glyph lies under all three pens, one 1.2 outside
    // only under the widest, which reaches 1.5. A thickness of 0 draws no ring and leaves the
    // plain fill.
    for (int w = 1; w <= m_nThickness; ++w)
        Stroke(g, path, m_crGlow, static_cast<REAL>(w));
    return m_fill.Fill(g, path);
}

void CShadowGlowEffect::SetParameters(ARGB text, ARGB glow, int thickness, bool singleFill)
{
    m_fill.SetColor(text);
    m_crGlow = glow;
    m_nThickness = thickness;
    m_bSingleFill = singleFill;
}

// Render fills with m_color, which this overload leaves as it was: opaque black if no colour was
// ever set.
void CShadowGlowEffect::SetParameters(Brush* text, ARGB glow, int thickness, bool singleFill)
{
    m_fill.SetBrush(text);
    m_crGlow = glow;
    m_nThickness = thickness;
    m_bSingleFill = singleFill;
}

bool CShadowGlowEffect::Render(Graphics* g, const GraphicsPath& path)
{
    for (int w = 1; w <= m_nThickness; ++w)
        Stroke(g, path, m_crGlow, static_cast<REAL>(w));
    // Always the text colour: the brush is only kept.
    SolidBrush solid{Color(m_fill.m_color)};
    // Repeated fills deepen a translucent colour: alpha 128 laid twice covers about three
    // quarters. The result is that of the last fill, and stays true when thickness 0 asks for
    // none.
    int fills = m_bSingleFill ? 1 : m_nThickness;
    bool filled = true;
    for (int i = 0; i < fills; ++i)
        filled = g->FillPath(&solid, &path) == Ok;
    return filled;
}

void CTwoToneEffect::SetParameters(ARGB text, ARGB color1, ARGB color2, int thickness1, int thickness2)
{
    m_fill.SetColor(text);
    m_crColor1 = color1;
    m_crColor2 = color2;
    m_nThickness1 = thickness1;
    m_nThickness2 = thickness2;
}

void CTwoToneEffect::SetParameters(Brush* text, ARGB color1, ARGB color2, int thickness1, int thickness2)
{
    m_fill.SetBrush(text);
    m_crColor1 = color1;
    m_crColor2 = color2;
    m_nThickness1 = thickness1;
    m_nThickness2 = thickness2;
}

bool COutlineGlowEffect::Render(Graphics* g, const GraphicsPath& path)
{
    // With thicknesses 2 and 3 the glow pens are 2, 3, 4 and 5 wide. The pen of width 2 in colour
    // 1 then goes over them, so the glow shows from 1 to 2.5 units outside the glyph.
    for (int w = m_nThickness1; w <= m_nThickness1 + m_nThickness2; ++w)
        Stroke(g, path, m_crColor2, static_cast<REAL>(w));
    Stroke(g, path, m_crColor1, static_cast<REAL>(m_nThickness1));
    return m_fill.Fill(g, path);
}

bool CDoubleOutlineEffect::Render(Graphics* g, const GraphicsPath& path)
{
    // The wide pen must come first. With thicknesses 2 and 3 it reaches 2.5 units out, and the
    // second pen covers the inner 1, leaving a band of 1.5 in colour 2.
    Stroke(g, path, m_crColor2, static_cast<REAL>(m_nThickness1 + m_nThickness2));
    Stroke(g, path, m_crColor1, static_cast<REAL>(m_nThickness1));
    return m_fill.Fill(g, path);
}

void CGradientOutlineEffect::SetParameters(ARGB text, ARGB start, ARGB end, int thickness)
{
    m_fill.SetColor(text);
    // Forcing the alpha to 255 lets each narrower pen hide the wider one beneath it instead of
    // mixing with it; 0x00112233 becomes 0xFF112233.
    m_crStart = start | 0xFF000000u;
    m_crEnd = end | 0xFF000000u;
    m_nThickness = thickness;
}

void CGradientOutlineEffect::SetParameters(Brush* text, ARGB start, ARGB end, int thickness)
{
    m_fill.SetBrush(text);
    m_crStart = start | 0xFF000000u;
    m_crEnd = end | 0xFF000000u;
    m_nThickness = thickness;
}

// Lets GDI+ paint the gradient into a strip one pixel high and reads it back, so entry i is the
// colour at pixel i, from the start colour towards the end.
std::vector<ARGB> CGradientOutlineEffect::ColorTable() const
{
    std::vector<ARGB> table;
    // No bitmap or gradient can be made with a width of 0, so the table stays empty.
    if (m_nThickness <= 0)
        return table;
    LinearGradientBrush brush(RectF(0, 0, REAL(m_nThickness), 1), Color(m_crStart), Color(m_crEnd),
                              LinearGradientModeHorizontal);
    Gdiplus::Bitmap strip(m_nThickness, 1, PixelFormat32bppARGB);
    {
        // The inner scope ends the Graphics before the pixels are read, so its drawing is finished
        // by then.
        Graphics g(&strip);
        g.FillRectangle(&brush, 0, 0, m_nThickness, 1);
    }
    for (int x = 0; x < m_nThickness; ++x) {
        Color c;
        strip.GetPixel(x, 0, &c);
        table.push_back(c.GetValue());
    }
    return table;
}

bool CGradientOutlineEffect::Render(Graphics* g, const GraphicsPath& path)
{
    std::vector<ARGB> table = ColorTable();
    // Widest first, or the wide pens would cover the narrow ones. Width w takes entry w - 1, so
    // the start colour lies against the glyph and the end colour outermost. With thickness 0 the
    // loop does not run and the empty table is not indexed.
    for (int w = m_nThickness; w >= 1; --w)
        Stroke(g, path, table[static_cast<size_t>(w - 1)], static_cast<REAL>(w));
    return m_fill.Fill(g, path);
}

void CPlainTextEffect::SetParameters(ARGB text) { m_fill.SetColor(text); }
void CPlainTextEffect::SetParameters(Brush* text) { m_fill.SetBrush(text); }
// Nothing is stroked, and Thickness() keeps its base value of 0, so measuring adds no room.
bool CPlainTextEffect::Render(Graphics* g, const GraphicsPath& path) { return m_fill.Fill(g, path); }

void COutlineOnlyEffect::SetParameters(ARGB outline, int thickness, bool roundJoins)
{
    m_crOutline = outline;
    m_nThickness = thickness;
    m_bRoundJoins = roundJoins;
}

bool COutlineOnlyEffect::Render(Graphics* g, const GraphicsPath& path)
{
    // Without round joins the pen mitres its corners and they stay sharp. The stroke's status is
    // dropped.
    Stroke(g, path, m_crOutline, static_cast<REAL>(m_nThickness), m_bRoundJoins != 0);
    return true;
}
