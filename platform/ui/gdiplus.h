// The part of GDI+ the client draws with: a Graphics over a device context
// or a 32-bit ARGB bitmap, figure paths (text outlines among them), pens,
// solid and linear gradient brushes, page units and the rendering modes.
// Paths keep GDI+'s points and point types, so callers read them back as
// GDI+ gives them (curve control points included).
#pragma once

#include "windef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gdiplus {

using REAL = float;
using ARGB = std::uint32_t;

// Declares the GDI+ objects that callers build and hand to Graphics. Pens, brushes, formats and
// paths are plain value holders that draw nothing themselves; Graphics reads them during a call
// and paints on either a DC or an Image. Setters return a Status in GDI+ manner, and constructors
// that can fail leave theirs for GetLastStatus, so check it after construction. Images keep their
// pixels behind an opaque Data, which leaves this header free of Qt.
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, InsufficientBuffer = 5,
              NotImplemented = 6, WrongState = 8, FontFamilyNotFound = 14 };
// Point, inch, document and millimetre are scaled by the dpi; the first three values count as
// pixels.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
            UnitMillimeter = 6 };
// Alternate becomes Qt's odd-even rule, under which overlapping areas of a path cancel out;
// winding fills them.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };
// Bit flags, combined with |: bold 1 and italic 2 make 3, and adding underline gives 7.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
                 FontStyleUnderline = 4, FontStyleStrikeout = 8 };
// Near, centre and far apply across the line for alignment and down the box for line alignment.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Only HighQuality and AntiAlias turn antialiasing on; the others, the default included, draw hard
// edges.
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2,
                     SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
// SourceOver blends by alpha, while SourceCopy overwrites the target's pixels, alpha included.
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality { CompositingQualityDefault = 0, CompositingQualityHighSpeed = 1,
                          CompositingQualityHighQuality = 2, CompositingQualityGammaCorrected = 3,
                          CompositingQualityAssumeLinear = 4 };
// Nearest neighbour turns smooth image scaling off; the other values all use Qt's smooth
// transform.
enum InterpolationMode { InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                         InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3,
                         InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
                         InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7 };
enum TextRenderingHint { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
                         TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
                         TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5 };
enum LinearGradientMode { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
                          LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3 };
// A type byte holds the kind in its low three bits and the close flag in the top bit, so 0x83 is a
// Bézier point that ends a closed figure. Mask before comparing kinds.
enum PathPointType : BYTE { PathPointTypeStart = 0, PathPointTypeLine = 1, PathPointTypeBezier = 3,
                            PathPointTypePathTypeMask = 0x07, PathPointTypeCloseSubpath = 0x80 };
constexpr int PixelFormat32bppARGB = 0x26200A;

// A colour packed as 0xAARRGGBB with alpha not multiplied in, the layout QRgb also uses, so the
// value passes to Qt unchanged.
class Color {
public:
    Color() = default;
    explicit Color(ARGB argb) : m_argb(argb) {}
    Color(BYTE r, BYTE g, BYTE b) : Color(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Color(MakeARGB(a, r, g, b)) {}
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to unsigned 32 bits first; shifted as an int, an alpha of 128 or
        // more would run into the sign bit. For example (128, 255, 0, 0) gives 0x80FF0000.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    // The cast keeps the low byte: 0x80FF0000 shifted by 16 is 0x80FF, which leaves 0xFF.
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }

private:
    // Opaque black, not transparent, unless a value is given.
    ARGB m_argb = 0xFF000000;
};

struct PointF {
    REAL X = 0, Y = 0;
    // Has to be spelled out, because the constructor below suppresses the implicit one.
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Point {
    INT X = 0, Y = 0;
};
struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
};
struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
};

// A font family by name; the toolkit picks the nearest installed family.
class FontFamily {
public:
    FontFamily() = default;
    // A null name becomes an empty one, which GetLastStatus reports and AddString then refuses.
    explicit FontFamily(const WCHAR* name) : m_name(name ? name : u"") {}
    // Tests only that a name was given, not that such a font is installed.
    Status GetLastStatus() const { return m_name.empty() ? FontFamilyNotFound : Ok; }
    const std::u16string& Name() const { return m_name; }

private:
    std::u16string m_name;
};

// Alignment takes effect only along a side where the layout box has a size above zero; text placed
// at a point ignores it.
class StringFormat {
public:
    Status SetAlignment(StringAlignment a) { m_align = a; return Ok; }
    StringAlignment GetAlignment() const { return m_align; }
    Status SetLineAlignment(StringAlignment a) { m_lineAlign = a; return Ok; }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

private:
    StringAlignment m_align = StringAlignmentNear, m_lineAlign = StringAlignmentNear;
};

// The virtual functions also let drawing find the concrete class by dynamic_cast. A new kind of
// brush needs its own branch in ToQBrush, or fills with it return InvalidParameter.
class Brush {
public:
    virtual ~Brush() = default;
    // Returns a new heap object that the caller must delete.
    virtual Brush* Clone() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& c) : m_color(c) {}
    Brush* Clone() const override { return new SolidBrush(m_color); }
    // The comma expression copies the colour first and then yields Ok; a null pointer is refused
    // without a write.
    Status GetColor(Color* c) const { return c ? (*c = m_color, Ok) : InvalidParameter; }
    Status SetColor(const Color& c) { m_color = c; return Ok; }

private:
    Color m_color;
};

// The rectangle sets where the colours start and end, not the area filled; the mode picks the
// direction across it.
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const RectF& rect, const Color& start, const Color& end, LinearGradientMode mode)
        : m_rect(rect), m_start(start), m_end(end), m_mode(mode) {}
    Brush* Clone() const override { return new LinearGradientBrush(m_rect, m_start, m_end, m_mode); }
    // Writes two entries, start then end, so the array must have room for both.
    Status GetLinearColors(Color* colors) const { return colors ? (colors[0] = m_start, colors[1] = m_end, Ok) : InvalidParameter; }
    RectF Rectangle() const { return m_rect; }
    LinearGradientMode Mode() const { return m_mode; }

private:
    RectF m_rect;
    Color m_start, m_end;
    LinearGradientMode m_mode;
};

// The width is in page units, since strokes are drawn under the page scale: 2 in UnitPoint comes
// to about 2.67 pixels.
class Pen {
public:
    explicit Pen(const Color& c, REAL width = 1) : m_color(c), m_width(width) {}
    Status SetLineJoin(LineJoin j) { m_join = j; return Ok; }
    LineJoin GetLineJoin() const { return m_join; }
    REAL GetWidth() const { return m_width; }
    Status SetWidth(REAL w) { m_width = w; return Ok; }
    Status GetColor(Color* c) const { return c ? (*c = m_color, Ok) : InvalidParameter; }
    Status SetColor(const Color& c) { m_color = c; return Ok; }

private:
    Color m_color;
    REAL m_width;
    LineJoin m_join = LineJoinMiter;
};

// Figures of lines and Bézier curves. AddString puts the text's layout box
// with its top-left corner at the point (or into the rectangle).
class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillModeAlternate) : m_fillMode(mode) {}
    FillMode GetFillMode() const { return m_fillMode; }
    Status SetFillMode(FillMode mode) { m_fillMode = mode; return Ok; }
    // Ends the current figure without marking it closed, so the next line or curve starts a new
    // one.
    Status StartFigure() { m_figureOpen = false; return Ok; }
    Status CloseFigure();
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const PointF& origin, const StringFormat* format);
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layout, const StringFormat* format);
    Status Reset();
    INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    // A reference to the live list: adding to the path can move its storage, so don't keep
    // iterators across such calls.
    const std::vector<PointF>& Points() const { return m_points; }
    const std::vector<BYTE>& Types() const { return m_types; }

private:
    void Append(const PointF& p, BYTE type);
    FillMode m_fillMode;
    // Parallel to m_types: both have the same length, and entry i of each describes one point.
    std::vector<PointF> m_points;
    std::vector<BYTE> m_types;
    // While true, m_points is not empty; AddLine and AddBezier rely on this when they read the
    // last point.
    bool m_figureOpen = false;
};

class Image {
public:
    virtual ~Image();
    UINT GetWidth() const;
    UINT GetHeight() const;
    Status GetLastStatus() const { return m_status; }
    struct Data;
    // The Image keeps ownership, so the pointer is good only while the Image lives.
    Data* GetData() const { return m_data.get(); }

protected:
    Image();
    std::unique_ptr<Data> m_data;
    Status m_status = Ok;
};

// A 32-bit ARGB bitmap, transparent black when made.
class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, INT format = PixelFormat32bppARGB);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
};

// Draws on one target fixed at construction, which it does not own; a DC or Image must outlive the
// drawing done through it. Settings last until changed and apply to later calls.
class Graphics {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image* image);
    // Returns an object the caller must delete, even when GetLastStatus shows an error.
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    virtual ~Graphics();
    // A copy would share m_measuringDc and both destructors would delete it.
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    virtual Status DrawPath(const Pen* pen, const GraphicsPath* path);
    virtual Status FillPath(const Brush* brush, const GraphicsPath* path);
    virtual Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
    {
        return FillRectangle(brush, RectF(REAL(x), REAL(y), REAL(width), REAL(height)));
    }
    virtual Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status Clear(const Color& color);

    Status SetPageUnit(Unit unit) { m_unit = unit; return Ok; }
    Unit GetPageUnit() const { return m_unit; }
    // A scale of zero or less is refused and the old one stays, so the page transform never
    // collapses or flips.
    Status SetPageScale(REAL scale) { return scale > 0 ? (m_scale = scale, Ok) : InvalidParameter; }
    REAL GetPageScale() const { return m_scale; }
    // Fixed at 96, so page units come out the same size on DCs and bitmaps.
    REAL GetDpiX() const { return 96; }
    REAL GetDpiY() const { return 96; }
    Status SetSmoothingMode(SmoothingMode m) { m_smoothing = m; return Ok; }
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetCompositingMode(CompositingMode m) { m_compositing = m; return Ok; }
    CompositingMode GetCompositingMode() const { return m_compositing; }
    Status SetCompositingQuality(CompositingQuality q) { m_quality = q; return Ok; }
    CompositingQuality GetCompositingQuality() const { return m_quality; }
    Status SetInterpolationMode(InterpolationMode m) { m_interpolation = m; return Ok; }
    InterpolationMode GetInterpolationMode() const { return m_interpolation; }
    Status SetTextRenderingHint(TextRenderingHint h) { m_textHint = h; return Ok; }
    TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
    // The DC drawn into, or one to measure with for a bitmap's Graphics.
    HDC GetHDC();
    void ReleaseHDC(HDC dc);
    Status GetLastStatus() const { return m_status; }

private:
    struct Painter;
    // The body is in gdiplus.cpp, so only code there can instantiate it.
    template <class Draw>
    Status Paint(Draw draw);
    // At most one of m_dc and m_image is set; Paint tries the image first.
    HDC m_dc = nullptr;
    Image* m_image = nullptr;
    // Made by GetHDC on first use for a bitmap target, and owned by this object.
    HDC m_measuringDc = nullptr;
    // Set by the constructors; anything but Ok makes Paint return WrongState.
    Status m_status = Ok;
    Unit m_unit = UnitDisplay;
    REAL m_scale = 1;
    SmoothingMode m_smoothing = SmoothingModeDefault;
    CompositingMode m_compositing = CompositingModeSourceOver;
    CompositingQuality m_quality = CompositingQualityDefault;
    InterpolationMode m_interpolation = InterpolationModeDefault;
    TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
};

} // namespace Gdiplus
