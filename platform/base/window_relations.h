// The relations GetWindow and GetNextWindow walk, with their Windows values;
// in the base layer so that code without the window layer can name them.
#pragma once

#include "wintypes.h"

constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5;
