// Drawing one skin picture (or a part of it) with the key colour left out.
#pragma once

#include "cdc.h"

BITMAP PictureSize(HBITMAP picture);
// A width or height below 0 takes the picture's; srcY picks a row of a
// multi-state picture. A null picture draws nothing.
void BlitPicture(CDC* dc, int x, int y, HBITMAP picture, int width = -1, int height = -1, int srcY = 0);
// The picture repeated across x..right, the last copy cut.
void TilePictureRow(CDC* dc, int x, int y, int right, HBITMAP picture);
