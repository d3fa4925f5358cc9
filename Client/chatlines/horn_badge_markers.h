// Horn texts carry "userflag=<number>;" markers where the sender's badge goes.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <functional>

// The text with each marker replaced by the badge picture the lookup names
// for its number (no picture when the lookup gives an empty path or the
// number is 0 or beyond 32 bits). A marker within the last ten units, or
// one without its ";", stays text.
CString ReplaceBadgeMarkers(const CString& text, const std::function<CString(DWORD flag)>& badgePath);
