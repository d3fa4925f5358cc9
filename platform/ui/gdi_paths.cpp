// Glyph outlines recorded into a DC's path.
#include "gdi_paths.h"

#include "gdi_internal.h"

#include <cmath>
#include <vector>

using namespace gdi;

namespace {

// Collects glyph outlines in a QPainterPath held by the DC and hands them back as GDI points and
// segment types. BeginPath installs an empty path and raises the recording flag, AddTextToPath
// appends outlines, and EndPath lowers the flag but keeps the path. Only then does GetPath read
// it, through Convert; AbortPath discards path and flag together.
struct PathPoints {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

POINT Rounded(const QPointF& p) { return {static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))}; }

// Qt's elements as GDI segments: a figure whose last point meets its first
// is closed on its last segment.
PathPoints Convert(const QPainterPath& path)
{
    PathPoints out;
    size_t figureStart = 0;
    auto closeFigure = [&] {
        // A figure needs a point besides its move: with figureStart 4 and 5 points stored there is
        // no segment to close.
        if (out.points.size() > figureStart + 1) {
            const POINT& a = out.points[figureStart];
            const POINT& b = out.points.back();
            // The points compared are already rounded, so ends that differ by a fraction of a
            // pixel still count as meeting.
            if (a.x == b.x && a.y == b.y)
                out.types.back() |= PT_CLOSEFIGURE;
        }
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeFigure();
            figureStart = out.points.size();
            out.points.push_back(Rounded(e));
            out.types.push_back(PT_MOVETO);
            break;
        case QPainterPath::LineToElement:
            out.points.push_back(Rounded(e));
            out.types.push_back(PT_LINETO);
            break;
        // Qt stores one cubic as three elements, a curve element and two data elements, giving
        // three PT_BEZIERTO points.
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement:
            out.points.push_back(Rounded(e));
            out.types.push_back(PT_BEZIERTO);
            break;
        }
    }
    // The last figure has no following move to close it.
    closeFigure();
    return out;
}

} // namespace

void gdi::AddTextToPath(DC& dc, const QFont& font, const QString& text, QPoint topLeft)
{
    if (!dc.path)
        dc.path = std::make_shared<QPainterPath>();
    QFontMetrics fm(font);
    // addText positions the baseline, so the ascent is added to the top edge.
    dc.path->addText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), font, text);
}

BOOL BeginPath(HDC h)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    dc->path = std::make_shared<QPainterPath>();
    dc->recordingPath = true;
    return TRUE;
}

BOOL EndPath(HDC h)
{
    auto dc = GetDC(h);
    if (!dc || !dc->recordingPath)
        return FALSE;
    dc->recordingPath = false;
    return TRUE;
}

BOOL AbortPath(HDC h)
{
    auto dc = GetDC(h);
    if (!dc)
        return FALSE;
    dc->recordingPath = false;
    dc->path.reset();
    return TRUE;
}

int GetPath(HDC h, POINT* points, BYTE* types, int count)
{
    auto dc = GetDC(h);
    if (!dc || dc->recordingPath || !dc->path)
        return -1;
    PathPoints p = Convert(*dc->path);
    int n = static_cast<int>(p.points.size());
    if (!points || !types || count == 0)
        return n;
    if (count < n)
        return -1;
    std::copy(p.points.begin(), p.points.end(), points);
    std::copy(p.types.begin(), p.types.end(), types);
    return n;
}
