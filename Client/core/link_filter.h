// Defusing web links in chat text: each link prefix becomes one space, so
// the text can no longer be opened as a link.
#pragma once

#include "wintypes.h"

// Writes the text into output with every occurrence of pattern (letters a
// to z compared without case) replaced by one space. Only the first 1024
// characters are searched; the rest is copied unchanged. Returns the new
// length, or -1 when an argument is missing or the result and its terminator
// do not fit outputSize characters (then the output is left untouched).
// output may be the text itself. The caller's pattern is left as it is.
int BlankOutNoCase(const char16_t* text, const char16_t* pattern, char16_t* output, int outputSize);

// Runs BlankOutNoCase in place for "http://", "www", "rtsp://" and
// "file://", in this order. text holds length characters and a terminator.
// Returns the result of the last run.
int FindLinks(char16_t* text, int length);
