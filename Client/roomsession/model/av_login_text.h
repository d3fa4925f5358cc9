// The text the AV engines of a room log in to the AV relay with: a
// deployment setting (Server.ini [Security] AVLoginText), never written to a
// log.
#pragma once

#include "cstring.h"

inline constexpr const char16_t* kDefaultAVLoginText = u"qpzx";

// Read from the program folder's Server.ini each time; an empty value gives
// the default.
CString GetAVLoginText();
