// What a chat view or a chat bar's formatter keeps between lines.
#pragma once

#include "cstring.h"
#include "wintypes.h"

struct TimedNotice {
    CString text;     // section 1
    CString second;   // section 2
    CString picture;  // section 3, an http(s) address or empty
};

struct ChatLineState {
    DWORD othersVisible = 1;
    DWORD applySpan = 0;
    DWORD watchSpan = 0;
    DWORD refuseSpan = 0;
    // The view's strings, or the owning chat bar's for the formatter.
    TimedNotice timed;
    // The formatter's own picture address for its timer.
    CString formatterPicture;
    // The formatter has an owning chat bar.
    bool hasOwner = true;
    // The partner number the room window handed over; it picks the star lists.
    int partner = 0;
    // The last Flash line's height, width and movie.
    CString flashHeight, flashWidth, flashMovie;
};
