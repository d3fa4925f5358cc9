// The plain face the room windows draw instead of the skinned frame: the
// whole rectangle in the face colour inside a one-pixel border.
#pragma once

#include "wintypes.h"

class CDC;

void PaintPlainRoomFrame(CDC* dc, const RECT& frame, COLORREF face, COLORREF border);
