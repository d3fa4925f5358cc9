// GDI drawing: blits, fills, lines and text into a device context's image.
#include "gdi_internal.h"

#include "cstring.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <unordered_map>

using namespace gdi;

namespace {

// Device rectangle of a logical one, as drawn (clipped to the target).
QRect Drawn(const Target& t, const QRect& logical) { return t.clip.boundingRect().intersected(logical.translated(t.origin)); }

// An opaque fill of a logical rectangle straight into the target's pixels:
// the painter a fill would set up costs more than the fill of a small part.
// False when the target is not a 32-bit image (the caller paints then).
bool FillDirect(DC& dc, const QRect& logical, QRgb colour)
{
    Target t;
    // A DC with nothing to draw on counts as handled: true here keeps the caller from setting up a
    // painter for no pixels.
    if (!Resolve(dc, t))
        return true;
    const QImage::Format f = t.image->format();
    // These three formats keep one 32-bit QRgb a pixel, and a colour with full alpha has the same
    // value premultiplied or not, so a single fill value serves them all.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect dest = logical.translated(t.origin);
    for (const QRect& r : t.clip) {
        // Rows and columns are not checked against the image, so the clip must lie inside it. A
        // clip rectangle that misses dest gives an empty part, whose bottom is above its top, and
        // the row loop does not run.
        const QRect part = r.intersected(dest);
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(t.image->scanLine(y)) + part.left(), part.width(), colour);
    }
    ReportDrawing(dc, Drawn(t, logical));
    return true;
}

// Whether any of a logical rectangle would reach the DC's target.
bool Shows(DC& dc, const QRect& logical)
{
    Target t;
    return Resolve(dc, t) && t.clip.intersects(logical.translated(t.origin));
}

// Widths of the texts measured lately, by font and text: windows measure the
// same labels at every paint, and laying a line out is most of measuring it.
// (Fonts and their substitutes are set once, as the layer starts.)
struct MeasuredText {
    QFont font;
    QString text;
    // The text is compared first because it is the cheaper test and the one more likely to differ.
    bool operator==(const MeasuredText& o) const { return text == o.text && font == o.font; }
};
struct MeasuredTextHash {
    // The font's hash seeds the text's hash, so the same label in two fonts gets separate entries.
    // Both fields that equality compares go in, which keeps equal keys in the same bucket.
    size_t operator()(const MeasuredText& m) const { return qHash(m.text, qHash(m.font)); }
};

// The advance width of one line, laid out only when this thread has not measured the same font and
// text before. The map is per thread, so it needs no lock.
int CachedAdvance(const QFont& font, const QString& text)
{
    constexpr size_t kMost = 2048;
    // Never destroyed: fonts must not outlive the toolkit, which may end first.
    thread_local auto& widths = *new std::unordered_map<MeasuredText, int, MeasuredTextHash>;
    MeasuredText key{font, text};
    if (auto found = widths.find(key); found != widths.end())
        return found->second;
    // A full table is emptied as a whole instead of tracking which entry is oldest. At 2048
    // entries the next new text clears it and becomes the first entry again.
    if (widths.size() >= kMost)
        widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    widths.emplace(std::move(key), width);
    return width;
}


// The image a blit reads from. The pointer may aim at the object's own copy member, so a resolved
// Source must stay where it is: copying or moving it would leave the pointer on the old object.
struct Source {
    const QImage* image = nullptr;
    QPoint origin;
    QImage copy; // when source and target are the same image
};

// Finds the image and origin to read from; false when the handle, its bitmap or its pixels are
// missing. The source DC's clip is not consulted. Unless a copy was made, the pointer leads into
// the DC's bitmap, which must stay alive while s is used.
bool ResolveSource(HDC src, const Target& target, Source& s)
{
    auto dc = GetDC(src);
    if (!dc || !UsedBitmap(*dc) || dc->state.bitmap->image.isNull())
        return false;
    s.origin = dc->state.origin;
    // Scrolling inside one bitmap would otherwise read pixels already overwritten: moving the
    // picture down by one row would write row 0 into row 1, then that same row into row 2, and so
    // on.
    if (&dc->state.bitmap->image == target.image) {
        s.copy = dc->state.bitmap->image.copy();
        s.image = &s.copy;
    } else {
        s.image = &dc->state.bitmap->image;
    }
    return true;
}

// Calls op(dest, sx, sy) for every device pixel of the logical rectangle
// (x, y, w, h) that the clip lets through; sx, sy are the matching source
// coordinates (scaled when the source size differs).
template <class Op>
void ForEachPixel(const Target& t, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH, Op op)
{
    // Zero and negative sizes draw nothing, which also keeps the divisions by w and h below from
    // dividing by zero.
    if (w <= 0 || h <= 0)
        return;
    QRect dest(x + t.origin.x(), y + t.origin.y(), w, h);
    // Skin pictures are mostly drawn at their size: no division a pixel then.
    const bool sameWidth = srcW == w;
    for (const QRect& r : t.clip) {
        QRect part = r.intersected(dest);
        for (int dy = part.top(); dy <= part.bottom(); ++dy) {
            QRgb* row = reinterpret_cast<QRgb*>(t.image->scanLine(dy));
            // The offset counts from the top of the whole rectangle, not of the clipped part, so a
            // partial repaint picks the same source rows as a full one. Scaling takes the nearest
            // row below: with srcH 10 and h 4, rows 0 to 3 read 0, 2, 5 and 7. The product is
            // 64-bit so that large sizes do not overflow.
            int sy = srcY + (srcH == h ? dy - dest.top() : static_cast<int>(static_cast<long long>(dy - dest.top()) * srcH / h));
            for (int dx = part.left(); dx <= part.right(); ++dx) {
                // Columns follow the rule of the rows. For a positive srcW the offset stays below
                // srcW, since the largest dx offset is w - 1.
                int sx = srcX + (sameWidth ? dx - dest.left() : static_cast<int>(static_cast<long long>(dx - dest.left()) * srcW / w));
                op(row[dx], sx, sy);
            }
        }
    }
}

// A source image's row for pixel ops called row after row: looked up once a
// row, not once a pixel.
class SourceRows {
public:
    // Holds a reference only, so the image must outlive this object.
    explicit SourceRows(const QImage& image) : m_image(image) {}
    // The row must exist in the image, so callers check the range first. Row -1 is the "nothing
    // looked up yet" mark and would return the initial null pointer.
    const QRgb* Row(int y)
    {
        if (y != m_y) {
            m_y = y;
            m_row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        }
        return m_row;
    }

private:
    const QImage& m_image;
    int m_y = -1;
    const QRgb* m_row = nullptr;
};

// Combines one pixel by raster operation. The combining codes work on the colour bits and set
// alpha to 0xFF, because inverting or XORing alpha would make the result transparent: XOR of two
// equal opaque pixels gives 0xFF000000, opaque black. An unknown code copies the source.
QRgb Rop(DWORD rop, QRgb dst, QRgb src, QRgb pattern)
{
    switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return 0xFF000000u | (dst | src);
    case SRCAND: return 0xFF000000u | (dst & src);
    case SRCINVERT: return 0xFF000000u | ((dst ^ src) & 0xFFFFFF);
    case NOTSRCCOPY: return 0xFF000000u | (~src & 0xFFFFFF);
    case DSTINVERT: return 0xFF000000u | (~dst & 0xFFFFFF);
    case PATCOPY: return pattern;
    case BLACKNESS: return 0xFF000000u;
    case WHITENESS: return 0xFFFFFFFFu;
    default: return src;
    }
}

// Codes that never look at the source may come with a null source DC. An unknown code counts as
// using it, in step with the default case of Rop.
bool UsesSource(DWORD rop) { return rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT; }

// Shared body of BitBlt, StretchBlt and PatBlt. It takes one of three ways: no source at all, a
// row-by-row memory copy for an unscaled SRCCOPY, or a call of Rop for each pixel.
BOOL Blit(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    auto dc = GetDC(dest);
    Target t;
    // An unknown DC is a failure, but a known DC with no target to draw on is a success that
    // changes nothing.
    if (!dc || !Resolve(*dc, t))
        return dc ? TRUE : FALSE;
    QRgb pattern = dc->state.brush ? ToRgb(dc->state.brush->color) : 0xFFFFFFFFu;
    if (!UsesSource(rop)) {
        // Passing the destination size as the source size keeps ForEachPixel from scaling
        // coordinates that nobody reads.
        ForEachPixel(t, x, y, w, h, 0, 0, w, h, [&](QRgb& d, int, int) { d = Rop(rop, d, 0, pattern); });
        ReportDrawing(*dc, Drawn(t, QRect(x, y, w, h)));
        return TRUE;
    }
    Source s;
    if (!ResolveSource(src, t, s))
        return FALSE;
    int ox = sx + s.origin.x(), oy = sy + s.origin.y();
    const QImage& img = *s.image;
    int iw = img.width(), ih = img.height();
    if (rop == SRCCOPY && sw == w && sh == h) {
        // Row copies for the common case.
        QRect dr(x + t.origin.x(), y + t.origin.y(), w, h);
        for (const QRect& r : t.clip) {
            QRect part = r.intersected(dr);
            for (int dy = part.top(); dy <= part.bottom(); ++dy) {
                int srow = oy + dy - dr.top();
                // Parts of the rectangle that fall outside the source bitmap leave the destination
                // as it was.
                if (srow < 0 || srow >= ih)
                    continue;
                int first = part.left(), last = part.right();
                // The copied span is trimmed to the source's columns. With dr.left() and first at
                // 10, last at 17, ox at -3 and a source 4 wide, scol starts at -3, so first
                // becomes 13 and scol 0. Then last becomes min(17, 13 + 4 - 1) = 16, and four
                // pixels are copied.
                int scol = ox + first - dr.left();
                if (scol < 0)
                    first -= scol, scol = 0;
                last = std::min(last, first + (iw - scol) - 1);
                if (last < first)
                    continue;
                // Source and target memory cannot overlap, as memcpy requires, because
                // ResolveSource made a copy when both are the same image.
                std::memcpy(reinterpret_cast<QRgb*>(t.image->scanLine(dy)) + first,
                            reinterpret_cast<const QRgb*>(img.constScanLine(srow)) + scol,
                            static_cast<size_t>(last - first + 1) * sizeof(QRgb));
            }
        }
    } else {
        SourceRows rows(img);
        ForEachPixel(t, x, y, w, h, ox, oy, sw, sh, [&](QRgb& d, int px, int py) {
            // The range test has to come before the row lookup, since SourceRows does no checking
            // of its own.
            if (px >= 0 && py >= 0 && px < iw && py < ih)
                d = Rop(rop, d, rows.Row(py)[px], pattern);
        });
    }
    ReportDrawing(*dc, Drawn(t, QRect(x, y, w, h)));
    return TRUE;
}

// Runs a painter over the DC's target; draw gets the painter and returns the
// logical rectangle it touched.
template <class Draw>
BOOL Paint(HDC h, Draw draw)
{
    auto dc = GetDC(h);
    Target t;
    if (!dc)
        return FALSE;
    if (!Resolve(*dc, t))
        return TRUE;
    QRect touched;
    {
        // The inner block ends the painter before the drawing is reported, so its work on the
        // image is complete by then.
        QPainter p(t.image);
        SetUpPainter(p, t);
        touched = draw(p, *dc);
    }
    ReportDrawing(*dc, Drawn(t, touched));
    return TRUE;
}

// A hollow brush leaves the pixels alone, and a pattern takes precedence over the colour, its
// image being tiled over the rectangle.
void FillWith(QPainter& p, const QRect& r, const Brush& b)
{
    if (b.hollow)
        return;
    if (b.pattern)
        p.fillRect(r, QBrush(b.pattern->image));
    else
        p.fillRect(r, ToQColor(b.color));
}

bool PenVisible(const DC& dc) { return dc.state.pen && dc.state.pen->style != PS_NULL; }

// Expects a visible pen: PS_NULL is not handled here and would come out solid, so callers ask
// PenVisible first.
QPen ToQPen(const Pen& pen)
{
    QPen q(ToQColor(pen.color));
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; widths of 0 and 1 both map
    // to it.
    q.setWidth(pen.width > 1 ? pen.width : 0);
    if (pen.style == PS_DOT)
        q.setStyle(Qt::DotLine);
    else if (pen.style == PS_DASH)
        q.setStyle(Qt::DashLine);
    return q;
}

// A negative length means the text ends at its terminating zero; null text gives an empty string
// whatever the length.
QString ToQString(LPCWSTR text, int length)
{
    if (!text)
        return QString();
    if (length < 0)
        length = static_cast<int>(WideLength(text));
    return QString::fromUtf16(text, length);
}

} // namespace

// "&x" marks a mnemonic (shown without the marker) and "&&" is a literal "&".
QString gdi::StripPrefix(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // Skips the marker and lets the next character through unexamined, which is what turns
        // "&File" into "File" and "R&&D" into "R&D". A lone "&" at the end has nothing to mark and
        // is dropped by the branch below.
        if (s[i] == u'&' && i + 1 < s.size())
            ++i;
        else if (s[i] == u'&')
            continue;
        out += s[i];
    }
    return out;
}

namespace {

// The font for both measuring and drawing, so the two agree. Without a selected font it is the
// default GUI font, looked up once and kept for the rest of the run.
QFont DcFont(const DC& dc)
{
    if (dc.state.font)
        return dc.state.font->font;
    static const QFont* fallback = new QFont(DefaultGuiFont()->font); // see CachedAdvance
    return *fallback;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    // Equal source and destination sizes let SRCCOPY take the row copy in Blit.
    return Blit(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (sw <= 0 || sh <= 0)
        return FALSE;
    return Blit(dest, x, y, w, h, src, sx, sy, sw, sh, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key)
{
    auto dc = GetDC(dest);
    Target t;
    if (!dc || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    if (!Resolve(*dc, t))
        return TRUE;
    Source s;
    if (!ResolveSource(src, t, s))
        return FALSE;
    const QImage& img = *s.image;
    // The source rectangle must lie inside the source bitmap.
    int ox = sx + s.origin.x(), oy = sy + s.origin.y();
    // With the whole source rectangle inside the bitmap, scaled coordinates stay inside too, so
    // the pixel loop below needs no range test.
    if (ox < 0 || oy < 0 || ox + sw > img.width() || oy + sh > img.height())
        return FALSE;
    // Alpha is masked off on both sides, so the key matches by colour alone. Scaling picks
    // existing pixels and blends none, so key pixels still match exactly when the sizes differ.
    QRgb keyRgb = ToRgb(key) & 0xFFFFFF;
    SourceRows rows(img);
    ForEachPixel(t, x, y, w, h, ox, oy, sw, sh, [&](QRgb& d, int px, int py) {
        QRgb p = rows.Row(py)[px];
        if ((p & 0xFFFFFF) != keyRgb)
            d = p;
    });
    ReportDrawing(*dc, Drawn(t, QRect(x, y, w, h)));
    return TRUE;
}

// Meant for the codes that need no source: Blit finishes those before it looks at the null source
// handle.
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) { return Blit(dc, x, y, w, h, nullptr, 0, 0, w, h, rop); }

int FillRect(HDC h, const RECT* r, HBRUSH brush)
{
    auto b = Get<Brush>(brush);
    if (!r || !b)
        return 0;
    // Plain colours are written straight into the pixels. When FillDirect declines because of the
    // image format, the painter below does the same fill.
    if (!b->hollow && !b->pattern)
        if (auto dc = GetDC(h); dc && FillDirect(*dc, LogicalRect(r->left, r->top, r->right, r->bottom), ToRgb(b->color)))
            return 1;
    return Paint(h, [&](QPainter& p, DC&) {
        QRect q = LogicalRect(r->left, r->top, r->right, r->bottom);
        FillWith(p, q, *b);
        return q;
    });
}

int FrameRect(HDC h, const RECT* r, HBRUSH brush)
{
    auto b = Get<Brush>(brush);
    if (!r || !b || r->right <= r->left || r->bottom <= r->top)
        return 0;
    return Paint(h, [&](QPainter& p, DC&) {
        QRect q = LogicalRect(r->left, r->top, r->right, r->bottom);
        // Four strips one pixel thick, all inside the rectangle: QRect's bottom() and right() name
        // the last row and column that belong to it.
        FillWith(p, QRect(q.left(), q.top(), q.width(), 1), *b);
        FillWith(p, QRect(q.left(), q.bottom(), q.width(), 1), *b);
        FillWith(p, QRect(q.left(), q.top(), 1, q.height()), *b);
        FillWith(p, QRect(q.right(), q.top(), 1, q.height()), *b);
        return q;
    });
}

BOOL FillRgn(HDC h, HRGN region, HBRUSH brush)
{
    auto rg = Get<Region>(region);
    auto b = Get<Brush>(brush);
    if (!rg || !b)
        return FALSE;
    return Paint(h, [&](QPainter& p, DC&) {
        for (const QRect& r : rg->region)
            FillWith(p, r, *b);
        return rg->region.boundingRect();
    });
}

BOOL FrameRgn(HDC h, HRGN region, HBRUSH brush, int width, int height)
{
    auto rg = Get<Region>(region);
    auto b = Get<Brush>(brush);
    if (!rg || !b)
        return FALSE;
    // The frame is the region less the region shrunk by the frame size on each side.
    QRegion inner = rg->region.translated(width, 0)
                        .intersected(rg->region.translated(-width, 0))
                        .intersected(rg->region.translated(0, height))
                        .intersected(rg->region.translated(0, -height));
    // For a 10 by 10 region at 0,0 with width 2 and height 1, the shifted copies overlap in
    // columns 2 to 7 and rows 1 to 8. Taking that away leaves two columns at each side and one row
    // at top and bottom.
    QRegion frame = rg->region.subtracted(inner);
    return Paint(h, [&](QPainter& p, DC&) {
        for (const QRect& r : frame)
            FillWith(p, r, *b);
        return frame.boundingRect();
    });
}

BOOL Rectangle(HDC h, int l, int t, int r, int b)
{
    return Paint(h, [&](QPainter& p, DC& dc) {
        QRect q = LogicalRect(l, t, r, b);
        // The inside is filled first and the outline drawn over its edge. Without a visible pen
        // the whole rectangle is filled below, so no unpainted border remains.
        if (dc.state.brush)
            FillWith(p, q.adjusted(1, 1, -1, -1), *dc.state.brush);
        if (PenVisible(dc)) {
            p.setPen(ToQPen(*dc.state.pen));
            p.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers one pixel more than the given width and height.
            // Shrinking by one puts the outline of a rectangle from 0 to 10 on pixels 0 and 9,
            // leaving out the right and bottom edge as GDI does.
            p.drawRect(q.adjusted(0, 0, -1, -1));
        } else if (dc.state.brush) {
            FillWith(p, q, *dc.state.brush);
        }
        return q;
    });
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hh)
{
    return Paint(h, [&](QPainter& p, DC& dc) {
        QRect q = LogicalRect(l, t, r, b);
        p.setPen(PenVisible(dc) ? ToQPen(*dc.state.pen) : QPen(Qt::NoPen));
        const Brush* br = dc.state.brush.get();
        p.setBrush(br && !br->hollow ? QBrush(ToQColor(br->color)) : QBrush(Qt::NoBrush));
        // GDI gives the full width and height of the corner ellipse while Qt takes radii, hence
        // the halves: a width of 10 becomes a radius of 5.
        p.drawRoundedRect(q.adjusted(0, 0, -1, -1), w / 2.0, hh / 2.0);
        return q;
    });
}

BOOL Ellipse(HDC h, int l, int t, int r, int b)
{
    return Paint(h, [&](QPainter& p, DC& dc) {
        QRect q = LogicalRect(l, t, r, b);
        p.setPen(PenVisible(dc) ? ToQPen(*dc.state.pen) : QPen(Qt::NoPen));
        const Brush* br = dc.state.brush.get();
        p.setBrush(br && !br->hollow ? QBrush(ToQColor(br->color)) : QBrush(Qt::NoBrush));
        p.drawEllipse(q.adjusted(0, 0, -1, -1));
        return q;
    });
}

BOOL MoveToEx(HDC h, int x, int y, POINT* old)
{
    // The current position is kept in logical coordinates in the DC's state and needs no bitmap;
    // LineTo starts from it and moves it on.
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    if (old)
        *old = {dc->state.current.x(), dc->state.current.y()};
    dc->state.current = QPoint(x, y);
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    QPoint from = dc->state.current, to(x, y);
    // The position moves before the pen is looked at, so a line drawn with a null pen still
    // advances it for the next LineTo.
    dc->state.current = to;
    if (!PenVisible(*dc))
        return TRUE;
    return Paint(h, [&](QPainter& p, DC& d) {
        // GDI leaves out the last pixel of a line.
        QPoint end = to;
        // Horizontal and vertical lines are shortened against their direction: from x 0 to 10 the
        // last pixel drawn is 9, and from 10 to 0 it is 1.
        if (from.y() == to.y() && from.x() != to.x())
            end.rx() += to.x() > from.x() ? -1 : 1;
        else if (from.x() == to.x() && from.y() != to.y())
            end.ry() += to.y() > from.y() ? -1 : 1;
        p.setPen(ToQPen(*d.state.pen));
        if (from == to)
            return QRect();
        p.drawLine(from, end);
        // The margin of one pen width covers the thickness of the line on either side. The
        // rectangle is normalized because a line may run left or up.
        int w = std::max(1, d.state.pen->width);
        return QRect(from, end).normalized().adjusted(-w, -w, w, w);
    });
}

BOOL Polyline(HDC h, const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    POINT saved{};
    // LineTo works from the DC's current position, so that is borrowed for the run and put back at
    // the end. The last MoveToEx also supplies the result, which is FALSE for an unknown DC.
    MoveToEx(h, points[0].x, points[0].y, &saved);
    for (int i = 1; i < count; ++i)
        LineTo(h, points[i].x, points[i].y);
    return MoveToEx(h, saved.x, saved.y, nullptr);
}

BOOL Polygon(HDC h, const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    return Paint(h, [&](QPainter& p, DC& dc) {
        QPolygon poly;
        for (int i = 0; i < count; ++i)
            poly << QPoint(points[i].x, points[i].y);
        p.setPen(PenVisible(dc) ? ToQPen(*dc.state.pen) : QPen(Qt::NoPen));
        const Brush* br = dc.state.brush.get();
        p.setBrush(br && !br->hollow ? QBrush(ToQColor(br->color)) : QBrush(Qt::NoBrush));
        // drawPolygon joins the last point to the first by itself, so the list need not repeat the
        // starting point.
        p.drawPolygon(poly);
        return poly.boundingRect().adjusted(-1, -1, 1, 1);
    });
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color)
{
    auto dc = GetDC(h);
    Target t;
    if (!dc || !Resolve(*dc, t))
        return CLR_INVALID;
    QPoint d(x + t.origin.x(), y + t.origin.y());
    if (!t.clip.contains(d))
        return CLR_INVALID;
    t.image->setPixel(d, ToRgb(color));
    // The point is already in device coordinates and inside the clip, so it is reported without
    // going through Drawn.
    ReportDrawing(*dc, QRect(d, QSize(1, 1)));
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC h, int x, int y)
{
    auto dc = GetDC(h);
    if (!dc || !UsedBitmap(*dc))
        return CLR_INVALID;
    const QImage& img = dc->state.bitmap->image;
    // Reads the bitmap directly: the origin applies but the clip does not, so pixels outside the
    // clip can still be read.
    QPoint d(x + dc->state.origin.x(), y + dc->state.origin.y());
    if (!img.rect().contains(d))
        return CLR_INVALID;
    return FromRgb(img.pixel(d));
}

// Works in one of three ways: text is added to a path being recorded, several lines are left to
// the toolkit's layout, and a single line is placed here with cached widths. Each way returns a
// height, and DT_CALCRECT only measures and changes the rectangle's right and bottom.
int DrawTextW(HDC h, LPCWSTR text, int length, RECT* rect, UINT format)
{
    auto dc = GetDC(h);
    if (!dc || !rect)
        return 0;
    QString s = ToQString(text, length);
    // Markers go before any measuring, so they take up no width.
    if (!(format & DT_NOPREFIX))
        s = gdi::StripPrefix(s);
    QFont font = DcFont(*dc);
    QFontMetrics fm(font);
    QRect box = LogicalRect(rect->left, rect->top, rect->right, rect->bottom);
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single)
        s.remove(u'\r').replace(u'\n', u' ');
    if (dc->recordingPath && !(format & DT_CALCRECT)) {
        // Lines from the top, each placed by the horizontal alignment.
        const QStringList lines = single ? QStringList{s} : s.split(u'\n');
        int top = box.top();
        // A box 20 high with a font 14 high moves the text down by 3. Vertical alignment applies
        // to single lines only.
        if (single && (format & DT_VCENTER))
            top += (box.height() - fm.height()) / 2;
        else if (single && (format & DT_BOTTOM))
            top = box.bottom() + 1 - fm.height();
        for (QString line : lines) {
            line.remove(u'\r');
            int width = fm.horizontalAdvance(line);
            int left = (format & DT_CENTER) ? box.left() + (box.width() - width) / 2
                       : (format & DT_RIGHT) ? box.left() + box.width() - width
                                             : box.left();
            AddTextToPath(*dc, font, line, QPoint(left, top));
            top += fm.height();
        }
        return fm.height() * static_cast<int>(lines.size());
    }

    if (!single) {
        // Several lines: the toolkit lays them out with the same alignment.
        int qtFlags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        qtFlags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            qtFlags |= Qt::TextWordWrap;
        if (format & DT_EXPANDTABS)
            qtFlags |= Qt::TextExpandTabs;
        // Without word wrap the width of 100000 stands for no limit, so lines break only at
        // newlines. The height is just as generous, so text taller than the box is measured in
        // full.
        QRect bounds = fm.boundingRect(QRect(box.left(), box.top(), (format & DT_WORDBREAK) ? box.width() : 100000, 100000),
                                       qtFlags, s);
        if (format & DT_CALCRECT) {
            rect->right = rect->left + bounds.width();
            rect->bottom = rect->top + bounds.height();
            return bounds.height();
        }
        Paint(h, [&](QPainter& p, DC& d) {
            if (!(format & DT_NOCLIP))
                p.setClipRect(box, Qt::IntersectClip);
            p.setFont(font);
            // The background covers the height of the text, not the whole box.
            if (d.state.bkMode == OPAQUE)
                p.fillRect(QRect(box.left(), box.top(), box.width(), bounds.height()), ToQColor(d.state.bkColor));
            p.setPen(ToQColor(d.state.textColor));
            p.drawText(box, qtFlags, s);
            return box;
        });
        return bounds.height();
    }

    const int height = fm.height();
    int y = box.top();
    if (format & DT_VCENTER)
        y = box.top() + (box.height() - height) / 2;
    else if (format & DT_BOTTOM)
        y = box.bottom() + 1 - height;
    // A line kept to its box shows nothing when the box is outside the clip
    // (a paint of another part of the window): it is not laid out at all.
    if (!(format & (DT_CALCRECT | DT_NOCLIP)) && !Shows(*dc, box))
        return y - box.top() + height;
    // Eliding changes the text, so the width is measured again afterwards; when nothing was cut,
    // that second call is a cache hit.
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && CachedAdvance(font, s) > box.width())
        s = fm.elidedText(s, (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, box.width());
    int width = CachedAdvance(font, s);
    // Coming after the ellipsis step, the measured width is that of the shortened text.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    // QRect's right() is the last column inside, hence the + 1 for right alignment: in a box from
    // 0 to 100 a text 30 wide starts at 99 + 1 - 30 = 70.
    int x = box.left();
    if (format & DT_CENTER)
        x = box.left() + (box.width() - width) / 2;
    else if (format & DT_RIGHT)
        x = box.right() + 1 - width;
    Paint(h, [&](QPainter& p, DC& d) {
        if (!(format & DT_NOCLIP))
            p.setClipRect(box, Qt::IntersectClip);
        QRect line(x, y, width, height);
        if (d.state.bkMode == OPAQUE)
            p.fillRect(line, ToQColor(d.state.bkColor));
        p.setFont(font);
        p.setPen(ToQColor(d.state.textColor));
        // Qt places text by its baseline, while y is the top of the line.
        p.drawText(QPoint(x, y + fm.ascent()), s);
        return line.intersected(box);
    });
    // The result runs from the top of the box to the bottom of the text, not just the line height:
    // 14 high text centred in a box 20 high gives 3 + 14 = 17.
    return y - box.top() + height;
}

BOOL ExtTextOutW(HDC h, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT*)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    // A fill without text (FillSolidRect's way).
    if (length == 0 && (options & ETO_OPAQUE) && rect && !dc->recordingPath &&
        FillDirect(*dc, LogicalRect(rect->left, rect->top, rect->right, rect->bottom), ToRgb(dc->state.bkColor)))
        return TRUE;
    QString s = ToQString(text, static_cast<int>(length));
    QFont font = DcFont(*dc);
    QFontMetrics fm(font);
    if (dc->recordingPath) {
        int width = fm.horizontalAdvance(s);
        UINT align = dc->state.textAlign;
        // TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM
        // (8), so the wider value must be compared in full and first. With x 100 and a width of
        // 40, centred text starts at 80 and right-aligned text at 60.
        int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
        int top = (align & TA_BASELINE) == TA_BASELINE ? y - fm.ascent() : (align & TA_BOTTOM) ? y - fm.height() : y;
        AddTextToPath(*dc, font, s, QPoint(left, top));
        return TRUE;
    }
    const int width = CachedAdvance(font, s);
    const UINT align = dc->state.textAlign;
    const int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
    // For TA_BASELINE the ascent taken off here is added back in drawText, so the baseline lands
    // exactly on y.
    const int top = (align & TA_BASELINE) == TA_BASELINE ? y - fm.ascent() : (align & TA_BOTTOM) ? y - fm.height() : y;
    const QRect line(left, top, width, fm.height());
    const QRect box = rect ? LogicalRect(rect->left, rect->top, rect->right, rect->bottom) : QRect();
    // Text nowhere near the clip (a paint of another part) is not drawn at
    // all; the margin keeps glyphs that reach past their advance.
    const int margin = fm.height();
    // Clipped text cannot leave its box, so the box alone decides. An opaque fill is added below,
    // since it may be visible where the text is not.
    QRect reach = ((options & ETO_CLIPPED) && rect) ? box : line.adjusted(-margin, -margin, margin, margin);
    if ((options & ETO_OPAQUE) && rect)
        reach |= box;
    if (!Shows(*dc, reach))
        return TRUE;
    return Paint(h, [&](QPainter& p, DC& d) {
        // The fill comes before the clip and the text, so the glyphs end up on top of it.
        if ((options & ETO_OPAQUE) && rect)
            p.fillRect(box, ToQColor(d.state.bkColor));
        if ((options & ETO_CLIPPED) && rect)
            p.setClipRect(box, Qt::IntersectClip);
        // ETO_OPAQUE replaces the background mode's own fill behind the line.
        if (d.state.bkMode == OPAQUE && !(options & ETO_OPAQUE))
            p.fillRect(line, ToQColor(d.state.bkColor));
        p.setFont(font);
        p.setPen(ToQColor(d.state.textColor));
        p.drawText(QPoint(left, top + fm.ascent()), s);
        // An empty text (a plain fill) touches only its rectangle.
        if (!rect)
            return line;
        return s.isEmpty() ? box : box.united(line);
    });
}

BOOL TextOutW(HDC h, int x, int y, LPCWSTR text, int length)
{
    // ExtTextOutW takes an unsigned length, so a negative one has to be turned into a real count
    // first.
    return ExtTextOutW(h, x, y, 0, nullptr, text, length < 0 ? static_cast<UINT>(WideLength(text)) : length, nullptr);
}


BOOL GetTextExtentPoint32W(HDC h, LPCWSTR text, int length, SIZE* size)
{
    auto dc = GetDC(h);
    if (!dc || !size)
        return FALSE;
    const QFont font = DcFont(*dc);
    // Shares font and cache with the drawing calls, so the extent matches the width they use.
    // Unlike DrawTextW it keeps "&" as an ordinary character and counts its width.
    size->cx = CachedAdvance(font, ToQString(text, length));
    size->cy = QFontMetrics(font).height();
    return TRUE;
}

BOOL GetTextMetricsW(HDC h, TEXTMETRICW* tm)
{
    auto dc = GetDC(h);
    if (!dc || !tm)
        return FALSE;
    QFont f = DcFont(*dc);
    QFontMetrics fm(f);
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    // The part of the line height beyond the font's pixel size, never below zero: a height of 15
    // at size 12 gives 3.
    tm->tmInternalLeading = std::max(0, fm.height() - f.pixelSize());
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    // The weight is the one asked for in the logical font, not one read back from the toolkit's
    // font.
    tm->tmWeight = dc->state.font ? dc->state.font->logFont.lfWeight : FW_NORMAL;
    return TRUE;
}

BOOL DrawIconEx(HDC h, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT)
{
    auto i = Get<Icon>(icon);
    if (!i)
        return FALSE;
    return Paint(h, [&](QPainter& p, DC&) {
        // A width or height of zero or less means the image's own size, each taken separately;
        // DrawIcon relies on this by passing 0 for both.
        QRect q(x, y, width > 0 ? width : i->image.width(), height > 0 ? height : i->image.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(q, i->image);
        return q;
    });
}

BOOL DrawIcon(HDC h, int x, int y, HICON icon) { return DrawIconEx(h, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

UINT SetTextAlign(HDC h, UINT align)
{
    auto dc = GetDC(h);
    if (!dc)
        return 0xFFFFFFFF;
    UINT old = dc->state.textAlign;
    // Stored as given and applied when ExtTextOutW places its text; DrawTextW aligns by its format
    // flags instead.
    dc->state.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC h)
{
    auto dc = GetDC(h);
    // An unknown DC gives the same all-ones value as SetTextAlign.
    return dc ? dc->state.textAlign : 0xFFFFFFFF;
}
