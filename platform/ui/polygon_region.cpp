/*
 * Turns a list of points into a region handle; null or fewer than three points give null, and
 * modes other than WINDING fill odd-even.
 */
#include "polygon_region.h"

#include "gdi_internal.h"

#include <QPolygon>

using namespace gdi;

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 3)
        return nullptr;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    auto rg = std::make_shared<Region>();
    rg->region = QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return Add(rg);
}
