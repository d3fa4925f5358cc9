// What every text this client sends into a room goes through: web links
// defused, line ends trimmed, at most five lines.
#pragma once

#include "cstring.h"

// Each "http://", "www", "rtsp://" and "file://", in any letter case,
// becomes one blank; trailing CR and LF are trimmed; from a fifth line feed
// on the text is cut, before the CR of that line break when there is one.
CString LimitOutgoingText(const CString& text);
