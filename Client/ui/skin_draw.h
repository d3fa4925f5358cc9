// Drawing from skin pictures: tiling, the transparent key colour, and
// pictures cut into three columns or three by three cells whose caps keep
// their size while the middle repeats. Multi-state pictures stack n equal
// rows (or columns); state i is row (column) i.
#pragma once

#include "cdc.h"

class CMemoryDC;

// Repeats the source tile over the rectangle, row by row; the last column
// and row are cut to the rectangle. Returns 1.
int TileBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int tileWidth,
             int tileHeight, DWORD rop);
BOOL TransparentBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                     int srcHeight, COLORREF key);
int TransparentTileBlit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int tileWidth,
                        int tileHeight, COLORREF key);
// The nine cells over (left, top)-(right, bottom); the centre only when asked.
BOOL DrawNinePart(CDC* dc, int left, int top, int right, int bottom, HBITMAP bitmap, BOOL drawCentre);
// One row state in three slices across x..right.
int DrawThreePartH(CDC* dc, int x, int y, int right, int bottom, HBITMAP bitmap, int rows, int row,
                   CMemoryDC* source);
// One row state at full width from x while x < right (the last copy is not cut).
int DrawTiledRow(CDC* dc, int x, int y, int right, int bottom, HBITMAP bitmap, int rows, int row, CMemoryDC* source);
// Row `row` of a strip of `rows` equal rows at (x, y) with the key colour
// left out; width and height above 0 cut it (or, beyond the picture, reach
// past it). The state pictures of buttons and caption buttons, icons.
BOOL DrawStripRow(CDC* dc, int x, int y, HBITMAP strip, int rows, int row, COLORREF key, int width = 0,
                  int height = 0);
// One column state at (x, y) with the key colour left out.
void DrawTransparentCell(CDC* dc, int x, int y, int right, int bottom, HBITMAP bitmap, int columns, int column,
                         CMemoryDC* source, COLORREF key);
