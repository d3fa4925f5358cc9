// The chat line that plays a Flash movie (the room's game) in a chat pane:
// every value escaped where it enters the markup.
#pragma once

#include "cstring.h"

CString FlashObjectLine(const CString& height, const CString& width, const CString& movie);
