// Polygon regions (window shapes with slanted edges, such as a balloon's tail).
#pragma once

#include "gdi.h"

constexpr int ALTERNATE = 1, WINDING = 2;

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
