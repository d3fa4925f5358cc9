// The digits-only rule of edits and combo boxes: backspace passes, a digit
// passes while the text is shorter than a maximum above 0, anything else is
// swallowed.
#pragma once

#include "wintypes.h"

inline bool DigitPasses(UINT ch, int currentLength, int maxLength)
{
    if (ch == 8)
        return true;
    if (ch < '0' || ch > '9')
        return false;
    return maxLength <= 0 || currentLength < maxLength;
}
