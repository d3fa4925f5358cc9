// The line of a notice popup: a text, a highlighted part in red and the
// rest, side by side with 5 pixels between them.
#pragma once

#include "cdc.h"

struct NoticeTexts {
    CString before, highlighted, after;
};

// From (x, y) in the skin's text font: before and after in BlueTextColor.
void DrawNoticeTexts(CDC* dc, int x, int y, const NoticeTexts& texts);
