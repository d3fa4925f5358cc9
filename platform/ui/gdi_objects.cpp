// GDI handles, objects, device-context state, regions and bitmap pixels.
#include "gdi_internal.h"

#include "paths.h"

// Keeps the table that turns GDI handles into shared objects and implements on it the calls that
// make, select, query and delete them. A handle is looked up with Find or Get, and the shared
// pointer that comes back keeps the object alive even if its handle is removed meanwhile. Each
// device context stores both the handle and the object of what is selected, so a deleted object
// stays usable until another is selected. Drawing code gets its image, origin and clip from
// Resolve and passes what it changed to ReportDrawing. One mutex guards the table and the list of
// stock handles, and it must not be held when calling Add, Find or Remove.
void EnsureWindowLayer();

#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

// Never destroyed: global objects of other files release handles at exit.
std::mutex& g_lock = *new std::mutex;
std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>& g_objects =
    *new std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>;
// The next handle, guarded by g_lock. Starting at 0x10000 keeps handles apart from small integers,
// such as the region kinds SelectObject returns and the resource ids LoadIconW accepts.
std::uintptr_t g_next = 0x10000;
std::atomic<long> g_liveBitmaps{0};
DrawReport g_drawReport = nullptr;

// Counts pixel holders rather than handles: two handles from ShareBitmap point at one object and
// add one to the count.
struct CountedBitmap : Bitmap {
    CountedBitmap() { ++g_liveBitmaps; }
    ~CountedBitmap() override { --g_liveBitmaps; }
};

} // namespace

// The count in LiveBitmapCount rests on bitmaps being made here. A zero or negative size gives a
// null image, which Resolve refuses to draw into; LoadImageW asks for 0 x 0 and then puts its own
// image in.
std::shared_ptr<Bitmap> NewBitmap(int width, int height)
{
    auto b = std::make_shared<CountedBitmap>();
    b->image = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    b->image.fill(Qt::black);
    return b;
}

namespace {

// Stock objects are made once and never deleted.
constexpr int kDefaultBitmap = 1000;
// Callers hold g_lock while they use the list; the function itself does not lock.
std::vector<HGDIOBJ>& StockHandles()
{
    static std::vector<HGDIOBJ> handles;
    return handles;
}

// Makes the object on the first request and returns the same handle from then on. The cache has
// its own mutex, because Add locks g_lock while this one is held. An unknown number gives null and
// is not cached.
HGDIOBJ Stock(int which)
{
    static std::unordered_map<int, HGDIOBJ> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> g(lock);
    auto it = made.find(which);
    if (it != made.end())
        return it->second;
    std::shared_ptr<Object> o;
    auto brush = [](COLORREF c, bool hollow = false) {
        auto b = std::make_shared<Brush>();
        b->color = c;
        b->hollow = hollow;
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto p = std::make_shared<Pen>();
        p->style = style;
        p->color = c;
        return p;
    };
    switch (which) {
    case WHITE_BRUSH: o = brush(0xFFFFFF); break;
    case LTGRAY_BRUSH: o = brush(0xC0C0C0); break;
    case GRAY_BRUSH: o = brush(0x808080); break;
    case DKGRAY_BRUSH: o = brush(0x404040); break;
    case BLACK_BRUSH: o = brush(0); break;
    case NULL_BRUSH: o = brush(0, true); break;
    case WHITE_PEN: o = pen(PS_SOLID, 0xFFFFFF); break;
    case BLACK_PEN: o = pen(PS_SOLID, 0); break;
    case NULL_PEN: o = pen(PS_NULL, 0); break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        // A font can only be built once the toolkit runs. AddDC asks for this font, so making the
        // first device context also brings the window layer up.
        EnsureWindowLayer();
        o = DefaultGuiFont();
        break;
    case kDefaultBitmap: o = NewBitmap(1, 1); break;
    default: return nullptr;
    }
    HGDIOBJ h = Add(o);
    made[which] = h;
    // Taken only now because Add above locks the same mutex, which is not recursive: holding it
    // earlier would deadlock.
    std::lock_guard<std::mutex> g2(g_lock);
    StockHandles().push_back(h);
    return h;
}

bool IsStock(HGDIOBJ h)
{
    std::lock_guard<std::mutex> g(g_lock);
    auto& s = StockHandles();
    return std::find(s.begin(), s.end(), h) != s.end();
}

// Combines a region in device coordinates with the current clip. RGN_COPY lands in the default
// case and replaces the clip.
void ApplyClip(DcState& s, const QRegion& region, int mode)
{
    // With no clip set, a huge rectangle around zero stands for "everything", so that RGN_DIFF has
    // something to cut from and RGN_AND yields the region itself.
    QRegion current = s.clipped ? s.clip : QRegion(QRect(-1000000, -1000000, 2000000, 2000000));
    switch (mode) {
    case RGN_AND: s.clip = current.intersected(region); break;
    case RGN_DIFF: s.clip = current.subtracted(region); break;
    case RGN_OR: s.clip = current.united(region); break;
    default: s.clip = region; break;
    }
    // Set even when the result is empty: an empty clip hides all drawing, while clipped = false
    // means no limit.
    s.clipped = true;
}


} // namespace

// Each call takes a new handle, 0x10000, then 0x10004 and so on, even for an object already in the
// table; ShareBitmap relies on this.
HGDIOBJ Add(std::shared_ptr<Object> object)
{
    std::lock_guard<std::mutex> g(g_lock);
    std::uintptr_t h = g_next;
    g_next += 4;
    g_objects.emplace(h, std::move(object));
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<Object> Find(const void* handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == g_objects.end() ? nullptr : it->second;
}

bool Remove(const void* handle)
{
    std::shared_ptr<Object> dropped; // destroyed outside the lock
    // Declared after dropped, so it is destroyed first: the mutex is released before the object's
    // destructor runs.
    std::lock_guard<std::mutex> g(g_lock);
    auto it = g_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == g_objects.end())
        return false;
    dropped = std::move(it->second);
    g_objects.erase(it);
    return true;
}

std::shared_ptr<DC> GetDC(HDC dc) { return Get<DC>(dc); }

// Fills in the default font, brush and pen before the DC gets its handle. The bitmap is left to
// the caller, which keeps its own pointer to the DC and sets it afterwards.
HDC AddDC(std::shared_ptr<DC> dc)
{
    dc->state.fontHandle = GetStockObject(DEFAULT_GUI_FONT);
    dc->state.font = Get<Font>(dc->state.fontHandle);
    dc->state.brushHandle = GetStockObject(WHITE_BRUSH);
    dc->state.brush = Get<Brush>(dc->state.brushHandle);
    dc->state.penHandle = GetStockObject(BLACK_PEN);
    dc->state.pen = Get<Pen>(dc->state.penHandle);
    return reinterpret_cast<HDC>(Add(std::move(dc)));
}

long LiveBitmapCount() { return g_liveBitmaps; }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A negative height is the em size in pixels (-12 gives 12), a positive one the cell height, and
// zero falls back to 12 pixels.
QFont FontFromLogFont(const LOGFONTW& lf)
{
    QFont f(QString::fromUtf16(lf.lfFaceName[0] ? lf.lfFaceName : u"宋体"));
    int h = lf.lfHeight;
    if (h < 0) {
        f.setPixelSize(-h);
    } else if (h > 0) {
        // A positive height is the cell height: scale the em size down to it.
        f.setPixelSize(h);
        // Measured with the em size set to h, the cell comes out as some other height; scaling by
        // h / cell corrects it. For h = 16 and a measured cell of 20, 16 * 16 / 20 = 12.8 rounds
        // to 13 pixels.
        qreal cell = QFontMetricsF(f).height();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(h * h / (cell > 0 ? cell : h)))));
    } else {
        f.setPixelSize(12);
    }
    // Weight 0 means "don't care" and keeps Qt's default; other weights are held to 100..900, so
    // 1000 becomes 900.
    if (lf.lfWeight > 0)
        f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

LOGFONTW LogFontFromFont(const QFont& font, const LOGFONTW& base)
{
    LOGFONTW lf = base;
    int pixels = font.pixelSize();
    // Qt returns -1 as the pixel size of a font set in points; convert at 96 dpi, so 9 points
    // become 12 pixels.
    if (pixels <= 0)
        pixels = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.lfHeight = -std::max(1, pixels);
    lf.lfWidth = 0;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const std::u16string family = font.family().toStdU16String();
    WideCopy(lf.lfFaceName, LF_FACESIZE, family.c_str());
    return lf;
}

LOGFONTW DefaultGuiLogFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    WideCopy(lf.lfFaceName, LF_FACESIZE, u"宋体");
    return lf;
}

std::shared_ptr<Font> DefaultGuiFont()
{
    auto f = std::make_shared<Font>();
    f->logFont = DefaultGuiLogFont();
    f->font = FontFromLogFont(f->logFont);
    return f;
}

void SetDrawReport(DrawReport report) { g_drawReport = report; }

// The backing image has no handle of its own, so bitmapHandle stays null. A null backing is
// allowed when pixelsWhenUsed is set later; UsedBitmap then makes the image on first use.
HDC CreateWindowDC(HWND window, std::shared_ptr<Bitmap> backing, bool reportsDrawing)
{
    auto dc = std::make_shared<DC>();
    dc->window = window;
    dc->reportsDrawing = reportsDrawing;
    HDC h = AddDC(dc);
    dc->state.bitmap = std::move(backing);
    return h;
}

// Does nothing for a DC that does not report, before SetDrawReport was called, or for an empty
// rectangle.
void ReportDrawing(DC& dc, const QRect& deviceRect)
{
    if (dc.reportsDrawing && g_drawReport && !deviceRect.isEmpty())
        g_drawReport(dc.window, deviceRect);
}

// Returns false when there is no image or nothing visible is left, so the caller can skip drawing.
// The image pointer in target belongs to the DC's bitmap and is valid only while that bitmap
// lives.
bool Resolve(DC& dc, Target& target)
{
    if (!UsedBitmap(dc) || dc.state.bitmap->image.isNull())
        return false;
    target.image = &dc.state.bitmap->image;
    target.origin = dc.state.origin;
    QRegion bounds(target.image->rect());
    target.clip = dc.state.clipped ? bounds.intersected(dc.state.clip) : bounds;
    return !target.clip.isEmpty();
}

void SetUpPainter(QPainter& painter, const Target& target)
{
    // The clip is in device pixels and Qt reads it through the current transform, so it must be
    // set before the translation; afterwards it would be shifted by the origin.
    painter.setClipRegion(target.clip);
    painter.translate(target.origin);
}

// Drawn once and then shared, so callers must not change it; LoadIconW hands out a copy. Square
// and circle are both centred on (16, 16): 2 + 28 / 2 and 9 + 14 / 2.
std::shared_ptr<Icon> ProgramIcon()
{
    // The program's own icon: a rounded square in the default theme blue.
    static std::shared_ptr<Icon> icon = [] {
        auto i = std::make_shared<Icon>();
        i->image = QImage(32, 32, QImage::Format_ARGB32);
        i->image.fill(Qt::transparent);
        QPainter p(&i->image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x2F, 0x7F, 0xD0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 9, 14, 14));
        return i;
    }();
    return icon;
}

} // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_shared<DC>();
    HDC h = AddDC(dc);
    // A new memory DC holds a 1 x 1 bitmap until one is selected.
    dc->state.bitmapHandle = Stock(kDefaultBitmap);
    dc->state.bitmap = Get<Bitmap>(dc->state.bitmapHandle);
    return h;
}

// The GetDC test keeps a handle of another kind, such as a pen, from being removed here.
BOOL DeleteDC(HDC dc) { return GetDC(dc) && Remove(dc) ? TRUE : FALSE; }

// Returns the new depth, 1 for the first save, which RestoreDC accepts as its level. The copied
// state holds shared pointers, so the saved objects outlive their handles. An open path is not
// part of it.
int SaveDC(HDC h)
{
    auto dc = GetDC(h);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int saved)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // Negative levels count back from the latest save: with three saved, -1 gives 3 and -3 gives
    // 1. Zero and anything beyond the stack fail below.
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n)
        return FALSE;
    dc->state = dc->saved[level - 1];
    // Drops the restored level and all saved after it: restoring level 2 of 3 leaves one.
    dc->saved.resize(level - 1);
    return TRUE;
}

// The object's real type decides which slot it fills, and the handle it displaces is returned so
// that the caller can select it again. Null means failure, but also that the slot held no handle.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object)
{
    auto dc = GetDC(h);
    auto o = Find(object);
    if (!dc || !o)
        return nullptr;
    DcState& s = dc->state;
    HGDIOBJ old = nullptr;
    if (auto b = std::dynamic_pointer_cast<Bitmap>(o)) {
        if (dc->window)
            return nullptr; // a window DC draws into its window only
        old = s.bitmapHandle;
        s.bitmapHandle = object;
        s.bitmap = b;
        // A newly selected bitmap starts without a clip, so a clip has to be set after selecting
        // it.
        s.clipped = false;
    } else if (auto f = std::dynamic_pointer_cast<Font>(o)) {
        old = s.fontHandle, s.fontHandle = object, s.font = f;
    } else if (auto br = std::dynamic_pointer_cast<Brush>(o)) {
        old = s.brushHandle, s.brushHandle = object, s.brush = br;
    } else if (auto p = std::dynamic_pointer_cast<Pen>(o)) {
        old = s.penHandle, s.penHandle = object, s.pen = p;
    } else if (auto r = std::dynamic_pointer_cast<Region>(o)) {
        ApplyClip(s, r->region.translated(s.origin), RGN_COPY);
        // For a region the result is the kind of the new clip cast to a handle, not an object to
        // select back.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(RegionKind(s.clip)));
    }
    return old;
}

// Returns the handle stored at selection, which may since have been deleted. For a window DC the
// bitmap is null, as its image has no handle.
HGDIOBJ GetCurrentObject(HDC h, UINT type)
{
    auto dc = GetDC(h);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.penHandle;
    case OBJ_BRUSH: return dc->state.brushHandle;
    case OBJ_FONT: return dc->state.fontHandle;
    case OBJ_BITMAP: return dc->state.bitmapHandle;
    }
    return nullptr;
}

// Generates a setter that swaps one field of the state and returns the old value, or fail for an
// unknown DC.
#define DC_FIELD_SETTER(Name, Type, field, fail)                                                                   \
    Type Name(HDC h, Type value)                                                                                   \
    {                                                                                                              \
        auto dc = GetDC(h);                                                                                        \
        if (!dc)                                                                                                   \
            return fail;                                                                                           \
        Type old = dc->state.field;                                                                                \
        dc->state.field = value;                                                                                   \
        return old;                                                                                                \
    }
DC_FIELD_SETTER(SetTextColor, COLORREF, textColor, CLR_INVALID)
DC_FIELD_SETTER(SetBkColor, COLORREF, bkColor, CLR_INVALID)
DC_FIELD_SETTER(SetBkMode, int, bkMode, 0)
#undef DC_FIELD_SETTER

COLORREF GetTextColor(HDC h)
{
    auto dc = GetDC(h);
    return dc ? dc->state.textColor : CLR_INVALID;
}
COLORREF GetBkColor(HDC h)
{
    auto dc = GetDC(h);
    return dc ? dc->state.bkColor : CLR_INVALID;
}
int GetBkMode(HDC h)
{
    auto dc = GetDC(h);
    return dc ? dc->state.bkMode : 0;
}
// Ignores the requested mode and reports COLORONCOLOR as the previous one.
int SetStretchBltMode(HDC, int) { return COLORONCOLOR; }

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    if (old)
        *old = {dc->state.origin.x(), dc->state.origin.y()};
    dc->state.origin = QPoint(x, y);
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    return SetViewportOrgEx(h, dc->state.origin.x() + dx, dc->state.origin.y() + dy, old);
}
BOOL GetViewportOrgEx(HDC h, POINT* origin)
{
    auto dc = GetDC(h);
    if (!dc || !origin)
        return FALSE;
    *origin = {dc->state.origin.x(), dc->state.origin.y()};
    return TRUE;
}
// Only the viewport origin is stored, so the window origin is kept as its negative: (10, 20) sets
// the viewport to (-10, -20), and logical (10, 20) lands on pixel (0, 0). This call and
// SetViewportOrgEx therefore overwrite each other.
BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old)
{
    POINT prev{};
    BOOL ok = SetViewportOrgEx(h, -x, -y, &prev);
    if (ok && old)
        *old = {-prev.x, -prev.y};
    return ok;
}

int SelectClipRgn(HDC h, HRGN region)
{
    auto dc = GetDC(h);
    if (!dc)
        return RGN_ERROR;
    // A null region removes the clip, whereas an empty one would hide everything.
    if (!region) {
        dc->state.clipped = false;
        return SIMPLEREGION;
    }
    auto r = Get<Region>(region);
    if (!r)
        return RGN_ERROR;
    // Clip regions are given in device units.
    ApplyClip(dc->state, r->region, RGN_COPY);
    return RegionKind(dc->state.clip);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b)
{
    auto dc = GetDC(h);
    if (!dc)
        return RGN_ERROR;
    // The rectangle is in logical units and the clip in device pixels: with the origin at (10, 0),
    // 0..50 across becomes 10..60.
    ApplyClip(dc->state, QRegion(LogicalRect(l, t, r, b).translated(dc->state.origin)), RGN_AND);
    return RegionKind(dc->state.clip);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b)
{
    auto dc = GetDC(h);
    if (!dc)
        return RGN_ERROR;
    ApplyClip(dc->state, QRegion(LogicalRect(l, t, r, b).translated(dc->state.origin)), RGN_DIFF);
    return RegionKind(dc->state.clip);
}

// The visible part is the bitmap's area cut by the clip. Asking for it counts as a use, so a
// window DC still waiting for its pixels gets them here.
int GetClipBox(HDC h, RECT* box)
{
    auto dc = GetDC(h);
    if (!dc || !box)
        return RGN_ERROR;
    QRegion r = UsedBitmap(*dc) ? QRegion(dc->state.bitmap->image.rect()) : QRegion();
    if (dc->state.clipped)
        r = r.intersected(dc->state.clip);
    // Back to logical units: an unclipped bitmap 100 wide with the origin at x = 10 gives -10..90.
    // The right edge is left plus width, because QRect::right() is one less.
    QRect b = r.boundingRect().translated(-dc->state.origin);
    *box = {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(r);
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Deleting a stock object reports success but leaves it in place, since its handle is shared
    // by all who asked for it.
    if (IsStock(object))
        return TRUE;
    // Device contexts go through DeleteDC only.
    if (std::dynamic_pointer_cast<DC>(Find(object)))
        return FALSE;
    return Remove(object) ? TRUE : FALSE;
}

// With a null out, returns the size the caller must provide. A bitmap needs the full structure; a
// font copies as many bytes as fit.
int GetObjectW(HGDIOBJ object, int size, void* out)
{
    auto o = Find(object);
    if (!o)
        return 0;
    if (auto b = std::dynamic_pointer_cast<Bitmap>(o)) {
        if (!out)
            return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        BITMAP bm{};
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        // Describes 24-bit rows padded to 2 bytes, though the image itself holds 32 bits per
        // pixel. A width of 3 gives (72 + 15) / 16 = 5 words, 10 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * 24 + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 24;
        std::memcpy(out, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    if (auto f = std::dynamic_pointer_cast<Font>(o)) {
        if (!out)
            return sizeof(LOGFONTW);
        int n = std::min<int>(size, sizeof(LOGFONTW));
        std::memcpy(out, &f->logFont, n);
        return n;
    }
    return 0;
}

HGDIOBJ GetStockObject(int which) { return Stock(which); }

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    // A zero side becomes 1, so the new bitmap always asks for at least one pixel.
    return Add(NewBitmap(std::max(width, 1), std::max(height, 1)));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto b = NewBitmap(width, height);
    if (bits && bitsPerPixel == 32) {
        // Source rows are read top row first with no padding, width * 4 bytes each.
        for (int y = 0; y < height; ++y)
            std::memcpy(b->image.scanLine(y), static_cast<const BYTE*>(bits) + y * width * 4, width * 4);
    }
    return Add(b);
}

// Both handles see the same pixels, which live until the last handle, DC or brush lets go.
HBITMAP ShareBitmap(HBITMAP bitmap)
{
    auto b = Get<Bitmap>(bitmap);
    return b ? Add(b) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_shared<Brush>();
    b->color = color & 0xFFFFFF;
    return Add(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto bm = Get<Bitmap>(bitmap);
    if (!bm)
        return nullptr;
    auto b = std::make_shared<Brush>();
    // The brush shares the bitmap rather than copying it: later drawing into the bitmap shows in
    // the pattern, and deleting the bitmap's handle does not harm the brush.
    b->pattern = bm;
    return Add(b);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    auto p = std::make_shared<Pen>();
    p->style = style;
    // Width 0 is taken as one pixel.
    p->width = std::max(width, 1);
    p->color = color & 0xFFFFFF;
    return Add(p);
}

HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return nullptr;
    EnsureWindowLayer(); // fonts need the toolkit running
    auto f = std::make_shared<Font>();
    f->logFont = *lf;
    // The caller's face name may fill the whole array; ending it here bounds the read in
    // FontFromLogFont.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    f->font = FontFromLogFont(f->logFont);
    return Add(f);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf{height,
                width,
                escapement,
                orientation,
                weight,
                static_cast<BYTE>(italic),
                static_cast<BYTE>(underline),
                static_cast<BYTE>(strikeOut),
                static_cast<BYTE>(charSet),
                static_cast<BYTE>(outPrecision),
                static_cast<BYTE>(clipPrecision),
                static_cast<BYTE>(quality),
                static_cast<BYTE>(pitchAndFamily),
                {}};
    WideCopy(lf.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirectW(&lf);
}

// Values are COLORREFs with blue in the high byte: 0xD77800 is red 0x00, green 0x78, blue 0xD7.
// Indexes not listed get a light grey.
DWORD GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT: return 0x000000;
    case COLOR_HIGHLIGHT: return 0xD77800;
    case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
    case COLOR_BTNFACE: return 0xF0F0F0;
    case COLOR_BTNSHADOW: return 0xA0A0A0;
    case COLOR_GRAYTEXT: return 0x6D6D6D;
    case COLOR_BTNHIGHLIGHT: return 0xFFFFFF;
    case COLOR_INFOBK: return 0xE1FFFF;
    default: return 0xC8C8C8;
    }
}

HBRUSH GetSysColorBrush(int index)
{
    static std::mutex lock;
    static std::unordered_map<int, HBRUSH> brushes;
    std::lock_guard<std::mutex> g(lock);
    // The first request for an index inserts a null handle, which is then filled in. Later callers
    // get the same brush, so it is not theirs to delete.
    HBRUSH& b = brushes[index];
    if (!b)
        b = CreateSolidBrush(GetSysColor(index));
    return b;
}
