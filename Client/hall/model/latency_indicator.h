// The latency strip of the main window's caption: which of netrate.bmp's ten
// frames shows a round trip, and its tip.
#pragma once

#include "cstring.h"

constexpr int kLatencyFrames = 10;

// Frames 0 to 4 for the default and telecom lines, 5 to 9 for network area
// 2; an area outside 0 to 2 still picks a frame that netrate.bmp has.
int LatencyFrame(int roundTripMs, int networkArea);
CString LatencyTip(int roundTripMs, int networkArea);
