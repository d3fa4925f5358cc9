// GDI+ drawing over Qt painters: into a DC's image (reported like GDI
// drawing, so windows show it) or into an ARGB bitmap.
#include "gdiplus.h"

#include "gdi_internal.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

// Carries out GDI+ drawing with QPainter. GraphicsPath gathers figures as points with type bytes;
// the drawing calls turn paths, pens and brushes into Qt objects and pass a lambda to
// Graphics::Paint. Paint opens a painter on the bitmap's or the DC's image, applies modes and page
// scale, runs the lambda and, for a DC, reports the device rectangle it returns. Text takes a
// detour: TextPath lays it out as Qt outlines, which AddString copies into a GraphicsPath to be
// drawn like other figures.
void EnsureWindowLayer();

namespace Gdiplus {

// Defined here so that the header needs no Qt types. GetPixel and SetPixel convert between this
// premultiplied form and Color's plain ARGB.
struct Image::Data {
    QImage image; // premultiplied ARGB
};

namespace {

QColor ToQ(const Color& c) { return QColor::fromRgba(c.GetValue()); }

QPainterPath ToQPath(const GraphicsPath& path)
{
    QPainterPath q;
    q.setFillRule(path.GetFillMode() == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const auto& pts = path.Points();
    const auto& types = path.Types();
    QPointF start;
    for (size_t i = 0; i < pts.size(); ++i) {
        QPointF p(pts[i].X, pts[i].Y);
        // The mask strips the close flag: 0x83 becomes 3, a Bézier point.
        BYTE kind = types[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart) {
            q.moveTo(p);
            start = p;
        } else if (kind == PathPointTypeBezier && i + 2 < pts.size()) {
            q.cubicTo(p, QPointF(pts[i + 1].X, pts[i + 1].Y), QPointF(pts[i + 2].X, pts[i + 2].Y));
            // Skips the two points just used and leaves i on the curve's end point, whose type
            // byte is the one that may hold the close flag tested below.
            i += 2;
        } else {
            // Line points land here, as does a Bézier point with fewer than two points after it.
            q.lineTo(p);
        }
        if (types[i] & PathPointTypeCloseSubpath)
            q.closeSubpath();
    }
    return q;
}

// Returns false for a null brush or a brush class without a branch here, since both casts then
// give null; callers report InvalidParameter.
bool ToQBrush(const Brush* brush, QBrush& out)
{
    if (auto* s = dynamic_cast<const SolidBrush*>(brush)) {
        Color c;
        s->GetColor(&c);
        out = QBrush(ToQ(c));
        return true;
    }
    if (auto* g = dynamic_cast<const LinearGradientBrush*>(brush)) {
        RectF r = g->Rectangle();
        Color c[2];
        g->GetLinearColors(c);
        // The axis starts as horizontal, left to right along the top edge, and the other modes
        // move its ends. For a rectangle at (10, 20) of 100 x 50, vertical runs from (10, 20) to
        // (10, 70).
        QPointF from(r.X, r.Y), to(r.X + r.Width, r.Y);
        switch (g->Mode()) {
        case LinearGradientModeVertical: to = QPointF(r.X, r.Y + r.Height); break;
        case LinearGradientModeForwardDiagonal: to = QPointF(r.X + r.Width, r.Y + r.Height); break;
        case LinearGradientModeBackwardDiagonal:
            from = QPointF(r.X + r.Width, r.Y);
            to = QPointF(r.X, r.Y + r.Height);
            break;
        default: break;
        }
        QLinearGradient lg(from, to);
        lg.setColorAt(0, ToQ(c[0]));
        lg.setColorAt(1, ToQ(c[1]));
        // Beyond the rectangle the colours run back and forth instead of stopping at the end
        // colour.
        lg.setSpread(QGradient::ReflectSpread);
        out = QBrush(lg);
        return true;
    }
    return false;
}

// Device pixels per page unit.
double UnitScale(Unit unit, double dpi)
{
    // At 96 dpi a point is 96 / 72 = 1.33 pixels and an inch 96. World, display and pixel units
    // map one to one.
    switch (unit) {
    case UnitPoint: return dpi / 72.0;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300.0;
    case UnitMillimeter: return dpi / 25.4;
    default: return 1.0;
    }
}

// The text's lines as outlines, each line's box placed by the format.
QPainterPath TextPath(const WCHAR* text, INT length, const FontFamily& family, INT style, REAL emSize,
                      const RectF& box, const StringFormat* format)
{
    EnsureWindowLayer(); // fonts need the toolkit running
    QFont font(QString::fromStdU16String(family.Name()));
    // Qt takes whole pixel sizes above zero: 12.5 becomes 13, and 0.3 rounds to 0 and is raised to
    // 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(emSize))));
    font.setBold((style & FontStyleBold) != 0);
    font.setItalic((style & FontStyleItalic) != 0);
    font.setUnderline((style & FontStyleUnderline) != 0);
    font.setStrikeOut((style & FontStyleStrikeout) != 0);
    QFontMetricsF fm(font);
    // A negative length means the text runs to its terminating zero.
    QString s = length < 0 ? QString::fromUtf16(text) : QString::fromUtf16(text, length);
    const QStringList lines = s.split(u'\n');
    const StringAlignment align = format ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment lineAlign = format ? format->GetLineAlignment() : StringAlignmentNear;
    double total = fm.lineSpacing() * lines.size();
    double top = box.Y;
    // A box without height, as the point form of AddString passes, leaves the text at its top.
    // With height 100 and two lines of 20, centring moves the top by 30 and far alignment by 60.
    if (box.Height > 0 && lineAlign == StringAlignmentCenter)
        top += (box.Height - total) / 2;
    else if (box.Height > 0 && lineAlign == StringAlignmentFar)
        top += box.Height - total;
    QPainterPath out;
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return of a CR LF pair, which would
        // otherwise count in the width and be drawn.
        line.remove(u'\r');
        double width = fm.horizontalAdvance(line);
        double left = box.X;
        // Each line is aligned by its own width, so centred lines of unequal length start at
        // different x positions.
        if (box.Width > 0 && align == StringAlignmentCenter)
            left += (box.Width - width) / 2;
        else if (box.Width > 0 && align == StringAlignmentFar)
            left += box.Width - width;
        // Qt places text on its baseline; the box's top is an ascent above it.
        out.addText(QPointF(left, top + fm.ascent()), font, line);
        top += fm.lineSpacing();
    }
    return out;
}

} // namespace

// Formats --------------------------------------------------------------------

const StringFormat* StringFormat::GenericDefault()
{
    // One shared object, built on first use; callers must not delete it.
    static const StringFormat f;
    return &f;
}

const StringFormat* StringFormat::GenericTypographic()
{
    // A separate object from GenericDefault's, with the same near alignments.
    static const StringFormat f;
    return &f;
}

// Paths ----------------------------------------------------------------------

void GraphicsPath::Append(const PointF& p, BYTE type)
{
    // Both lists grow together here, keeping the type at index i paired with the point at index i.
    m_points.push_back(p);
    m_types.push_back(type);
}

Status GraphicsPath::CloseFigure()
{
    // Marks the last point, turning a line's 0x01 into 0x81. When no figure is open nothing is
    // marked, so a second call in a row has no effect.
    if (!m_types.empty() && m_figureOpen)
        m_types.back() |= PathPointTypeCloseSubpath;
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    // An open figure has at least one point, so back() is valid in the other branch. Lines
    // (0,0)-(10,0) and (10,0)-(10,10) share a corner and store three points; had the second begun
    // at (20,0), a joining line to it would be stored first, making four.
    if (!m_figureOpen) {
        Append({x1, y1}, PathPointTypeStart);
        m_figureOpen = true;
    } else if (m_points.back().X != x1 || m_points.back().Y != y1) {
        Append({x1, y1}, PathPointTypeLine);
    }
    Append({x2, y2}, PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    // The start point is stored only when it opens the figure or differs from the current end, so
    // a run of joined curves adds three points per curve.
    if (!m_figureOpen) {
        Append(p1, PathPointTypeStart);
        m_figureOpen = true;
    } else if (m_points.back().X != p1.X || m_points.back().Y != p1.Y) {
        Append(p1, PathPointTypeLine);
    }
    Append(p2, PathPointTypeBezier);
    Append(p3, PathPointTypeBezier);
    Append(p4, PathPointTypeBezier);
    return Ok;
}

Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const PointF& origin, const StringFormat* format)
{
    // A box of zero width and height switches alignment off in TextPath, so the origin is the
    // top-left corner whatever the format says.
    return AddString(text, length, family, style, emSize, RectF(origin.X, origin.Y, 0, 0), format);
}

Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const RectF& layout, const StringFormat* format)
{
    // Checked before anything is appended, so a rejected call leaves the path as it was.
    if (!text || !family || family->GetLastStatus() != Ok || emSize <= 0)
        return InvalidParameter;
    QPainterPath q = TextPath(text, length, *family, style, emSize, layout, format);
    // Qt's figures as GDI+ figures: each ends closed.
    for (int i = 0; i < q.elementCount(); ++i) {
        QPainterPath::Element e = q.elementAt(i);
        PointF p(static_cast<REAL>(e.x), static_cast<REAL>(e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // Closes the previous glyph figure, and also a figure the caller had left open, before
            // the new one starts.
            CloseFigure();
            Append(p, PathPointTypeStart);
            m_figureOpen = true;
            break;
        case QPainterPath::LineToElement: Append(p, PathPointTypeLine); break;
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement: Append(p, PathPointTypeBezier); break;
        }
    }
    // No move follows the last outline, so it is closed here; a later AddLine then begins a new
    // figure.
    CloseFigure();
    return Ok;
}

Status GraphicsPath::Reset()
{
    m_points.clear();
    m_types.clear();
    m_figureOpen = false;
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const
{
    // The buffer must hold the whole path; a short one gets nothing copied.
    if (!points || count < GetPointCount())
        return InsufficientBuffer;
    std::copy(m_points.begin(), m_points.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const
{
    if (!types || count < GetPointCount())
        return InsufficientBuffer;
    std::copy(m_types.begin(), m_types.end(), types);
    return Ok;
}

// Images ---------------------------------------------------------------------

Image::Image() : m_data(std::make_unique<Data>()) {}
// Has to stand where Data is complete, because unique_ptr deletes it here.
Image::~Image() = default;
UINT Image::GetWidth() const { return static_cast<UINT>(m_data->image.width()); }
UINT Image::GetHeight() const { return static_cast<UINT>(m_data->image.height()); }

Bitmap::Bitmap(INT width, INT height, INT)
{
    // The image stays null, which makes Graphics and DrawImage refuse this bitmap.
    if (width <= 0 || height <= 0) {
        m_status = InvalidParameter;
        return;
    }
    m_data->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialized pixels, so they must be cleared.
    m_data->image.fill(Qt::transparent);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    const QImage& img = m_data->image;
    if (!color || x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return InvalidParameter;
    color->SetValue(qUnpremultiply(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    QImage& img = m_data->image;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return InvalidParameter;
    // Premultiplying loses colour at low alpha: 0x00FF0000 is stored as 0 and reads back as 0.
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qPremultiply(color.GetValue());
    return Ok;
}

// Graphics -------------------------------------------------------------------

Graphics::Graphics(HDC dc) : m_dc(dc)
{
    // Only checks the handle; Paint looks the DC up again on each call, as it may be gone by then.
    if (!gdi::GetDC(dc))
        m_status = InvalidParameter;
}

Graphics::Graphics(Image* image) : m_image(image)
{
    if (!image || image->GetData()->image.isNull())
        m_status = InvalidParameter;
}

Graphics::~Graphics()
{
    // Only the DC made by GetHDC is deleted; the target DC or image stays with the caller.
    if (m_measuringDc)
        DeleteDC(m_measuringDc);
}

// Runs draw(painter) on the target with the page transform and the modes;
// draw returns the device rectangle it touched.
template <class Draw>
Status Graphics::Paint(Draw draw)
{
    if (m_status != Ok)
        return WrongState;
    auto setUp = [this](QPainter& p) {
        bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
        p.setRenderHint(QPainter::Antialiasing, smooth);
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_interpolation != InterpolationModeNearestNeighbor);
        if (m_compositing == CompositingModeSourceCopy)
            p.setCompositionMode(QPainter::CompositionMode_Source);
        // Page units to pixels: inches at 96 dpi with a page scale of 0.5 give a factor of 48.
        double sx = UnitScale(m_unit, GetDpiX()) * m_scale, sy = UnitScale(m_unit, GetDpiY()) * m_scale;
        p.scale(sx, sy);
    };
    if (m_image) {
        QPainter p(&m_image->GetData()->image);
        // Modes and scale must be set before draw runs, since draw reads the painter's transform
        // for its rectangle.
        setUp(p);
        draw(p);
        return Ok;
    }
    auto dc = gdi::GetDC(m_dc);
    if (!dc)
        return InvalidParameter;
    gdi::Target t;
    // Without a surface to draw on, the call succeeds and paints nothing.
    if (!gdi::Resolve(*dc, t))
        return Ok;
    QRectF touched;
    {
        // The inner block ends the painter, so drawing is finished before it is reported.
        QPainter p(t.image);
        gdi::SetUpPainter(p, t);
        setUp(p);
        touched = draw(p);
    }
    // The rectangle is rounded outward and widened by a pixel for antialiased edges, then cut to
    // the clip's bounds.
    gdi::ReportDrawing(*dc, t.clip.boundingRect().intersected(touched.toAlignedRect().adjusted(-1, -1, 1, 1)));
    return Ok;
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!pen || !path)
        return InvalidParameter;
    Color c;
    pen->GetColor(&c);
    Qt::PenJoinStyle join = pen->GetLineJoin() == LineJoinRound ? Qt::RoundJoin
                            : pen->GetLineJoin() == LineJoinBevel ? Qt::BevelJoin
                                                                  : Qt::MiterJoin;
    QPen qpen(QBrush(ToQ(c)), pen->GetWidth(), Qt::SolidLine, Qt::FlatCap, join);
    QPainterPath q = ToQPath(*path);
    return Paint([&](QPainter& p) {
        p.strokePath(q, qpen);
        // Pads by the full pen width in page units, although a stroke reaches half of it to each
        // side, then maps to device pixels.
        return p.transform().mapRect(q.boundingRect().adjusted(-pen->GetWidth(), -pen->GetWidth(), pen->GetWidth(), pen->GetWidth()));
    });
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    QBrush b;
    if (!path || !ToQBrush(brush, b))
        return InvalidParameter;
    QPainterPath q = ToQPath(*path);
    return Paint([&](QPainter& p) {
        p.fillPath(q, b);
        return p.transform().mapRect(q.boundingRect());
    });
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    QBrush b;
    if (!ToQBrush(brush, b))
        return InvalidParameter;
    QRectF r(rect.X, rect.Y, rect.Width, rect.Height);
    return Paint([&](QPainter& p) {
        p.fillRect(r, b);
        return p.transform().mapRect(r);
    });
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    if (!image || image->GetData()->image.isNull())
        return InvalidParameter;
    QRectF r(x, y, width, height);
    return Paint([&](QPainter& p) {
        // Stretches the whole image into the rectangle, given in page units.
        p.drawImage(r, image->GetData()->image);
        return p.transform().mapRect(r);
    });
}

Status Graphics::Clear(const Color& color)
{
    return Paint([&](QPainter& p) {
        // Clear covers the target in device pixels, so the page scale must go. Source mode makes
        // the colour replace what is there; a transparent colour would otherwise change nothing.
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        QRectF all(0, 0, p.device()->width(), p.device()->height());
        p.fillRect(all, ToQ(color));
        return all;
    });
}

HDC Graphics::GetHDC()
{
    if (m_dc)
        return m_dc;
    // A bitmap's Graphics has no DC of its own, so one is made on first request and reused until
    // the destructor deletes it.
    if (!m_measuringDc)
        m_measuringDc = CreateCompatibleDC(nullptr);
    return m_measuringDc;
}

void Graphics::ReleaseHDC(HDC) {}

} // namespace Gdiplus
