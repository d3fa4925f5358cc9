// The rules of the room's timed-notice and greeting editors: the characters
// a notice may not hold, the 350-character rule, the room data that carries
// the notice, and the greeting's font height.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

constexpr int kTimedNoticeTotalLimit = 350;
constexpr int kTimedNoticeLinkLimit = 220;
constexpr size_t kTimedNoticeDataLimit = 1536;

// "<", ">", the double quote, "&", backspace, CR, LF, form feed and tab
// become spaces: the chat view splits the notice at line feeds and writes
// it into its page.
CString BlankTimedNoticeText(const CString& text);

struct TimedNoticeFields {
    CString first, second, link;
};
// More than 350 characters together.
bool IsTimedNoticeTooLong(const TimedNoticeFields& fields);
// Cuts the fields to 350 characters together: with the first message and
// the link already over, the first is cut and the second emptied; else the
// second is cut. False when nothing had to be cut.
bool CutTimedNotice(TimedNoticeFields& fields);

// The first message, two line feeds, the second message, and (while the
// data is under 1532 bytes) two more line feeds and the link; UTF-16, cut
// at 1536 bytes.
std::vector<BYTE> BuildTimedNoticeData(const TimedNoticeFields& fields);

// The greeting's font height is kept within 32 pixels either way.
LONG ClampGreetingHeight(LONG height);
