/*
 * Fills a rectangle with the face colour, then lays its four edges over it as one-pixel strips.
 */
#include "room_frame_paint.h"

#include "cdc.h"

void PaintPlainRoomFrame(CDC* dc, const RECT& r, COLORREF face, COLORREF border)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    dc->FillSolidRect(r.left, r.top, width, height, face);
    dc->FillSolidRect(r.left, r.top, width, 1, border);
    // A RECT's right and bottom are exclusive, so the last row inside is bottom - 1.
    dc->FillSolidRect(r.left, r.bottom - 1, width, 1, border);
    dc->FillSolidRect(r.left, r.top, 1, height, border);
    dc->FillSolidRect(r.right - 1, r.top, 1, height, border);
}
