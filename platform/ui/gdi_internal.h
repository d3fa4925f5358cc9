// The objects behind GDI handles (internal to the window layer: Qt types).
#pragma once

#include "gdi.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <memory>
#include <vector>

namespace gdi {

struct Object {
    virtual ~Object() = default;
};

// A bitmap is an RGB32 image; handles made with ShareBitmap point at the same one.
struct Bitmap : Object {
    QImage image;
};
struct Font : Object {
    LOGFONTW logFont{};
    QFont font;
};
struct Brush : Object {
    bool hollow = false;
    COLORREF color = 0;
    std::shared_ptr<Bitmap> pattern;
};
struct Pen : Object {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};
struct Region : Object {
    QRegion region;
};
struct Icon : Object {
    QImage image; // ARGB32
};

// What a device context draws into and with.
struct DcState {
    HGDIOBJ bitmapHandle = nullptr, fontHandle = nullptr, brushHandle = nullptr, penHandle = nullptr;
    std::shared_ptr<Bitmap> bitmap;
    std::shared_ptr<Font> font;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Pen> pen;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint origin;            // viewport origin, device pixels
    bool clipped = false;
    QRegion clip;             // device coordinates, when clipped
    QPoint current;           // MoveTo position
};

struct DC : Object {
    DcState state;
    std::vector<DcState> saved;
    // BeginPath..EndPath: text drawn in between becomes glyph outlines here.
    std::shared_ptr<QPainterPath> path;
    bool recordingPath = false;
    // A window DC draws into the window's backing image and reports what it
    // changed, so the window shows it without a paint.
    HWND window = nullptr;
    bool reportsDrawing = false;
    // A window without pixels yet (never on the screen) gets them when its
    // DC first draws or is read, not when the DC is taken to measure text.
    std::function<std::shared_ptr<Bitmap>()> pixelsWhenUsed;
};

// The DC's bitmap, made first for a window DC that waited for a use.
inline const std::shared_ptr<Bitmap>& UsedBitmap(DC& dc)
{
    if (!dc.state.bitmap && dc.pixelsWhenUsed)
        dc.state.bitmap = dc.pixelsWhenUsed();
    return dc.state.bitmap;
}

// Handle table: handles are numbers that are never reused.
HGDIOBJ Add(std::shared_ptr<Object> object);
std::shared_ptr<Object> Find(const void* handle);
template <class T> std::shared_ptr<T> Get(const void* handle) { return std::dynamic_pointer_cast<T>(Find(handle)); }
bool Remove(const void* handle);
std::shared_ptr<DC> GetDC(HDC dc);
HDC AddDC(std::shared_ptr<DC> dc);

// Images live as long as a handle or a device context holds them.
long LiveBitmapCount();
std::shared_ptr<Bitmap> NewBitmap(int width, int height);
inline int RegionKind(const QRegion& r) { return r.isEmpty() ? NULLREGION : r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION; }
inline QRect LogicalRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

QColor ToQColor(COLORREF c);
inline QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
QFont FontFromLogFont(const LOGFONTW& lf);
// The font as a LOGFONTW with a negative (em) height; the fields QFont does
// not know (character set, precisions, quality) come from base.
LOGFONTW LogFontFromFont(const QFont& font, const LOGFONTW& base);
LOGFONTW DefaultGuiLogFont();
std::shared_ptr<Font> DefaultGuiFont();

// A window DC: the window layer gives its backing image and is told of drawing.
using DrawReport = void (*)(HWND window, const QRect& deviceRect);
void SetDrawReport(DrawReport report);
HDC CreateWindowDC(HWND window, std::shared_ptr<Bitmap> backing, bool reportsDrawing);
void ReportDrawing(DC& dc, const QRect& deviceRect);

// The place a drawing call lands: image, origin and clip in device pixels.
struct Target {
    QImage* image = nullptr;
    QPoint origin;
    QRegion clip; // always set: the image rectangle, cut by the DC's clip
};
bool Resolve(DC& dc, Target& target);
// A painter set up with the DC's origin and clip.
void SetUpPainter(QPainter& painter, const Target& target);

// While a path is open, text adds its outlines (top-left of the text cell at
// the point) instead of drawing.
void AddTextToPath(DC& dc, const QFont& font, const QString& text, QPoint topLeft);

std::shared_ptr<Icon> ProgramIcon();
QString StripPrefix(const QString& text);

} // namespace gdi
