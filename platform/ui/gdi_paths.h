// Paths of a device context: between BeginPath and EndPath, text drawn with
// TextOut, ExtTextOut or DrawText becomes the outlines of its glyphs instead
// of pixels; GetPath reads the figures back as points and segment types.
#pragma once

#include "windef.h"

constexpr BYTE PT_CLOSEFIGURE = 0x01, PT_LINETO = 0x02, PT_BEZIERTO = 0x04, PT_MOVETO = 0x06;

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
// With null buffers (or a count of 0) returns the number of points; else
// copies up to count points and types and returns how many, or -1 when the
// buffers are too small or no path is closed.
int GetPath(HDC dc, POINT* points, BYTE* types, int count);
