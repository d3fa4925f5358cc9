// Escapers for texts composed into chat HTML.
#pragma once

#include "cstring.h"

// For text between tags: brackets and the double quote become entities, line
// breaks are dropped; "&" is kept, so a typed "&lt;" shows as "<".
CString EscapeHtml(const CString& text);
// The chat bar's form: as above, and apostrophes are dropped too.
CString EscapeHtmlNoApostrophe(const CString& text);
// For every value put into an attribute or a quoted script argument: "&",
// quotes and brackets become entities, the apostrophe "&prime;" and "\" "\\",
// so the value can neither end its attribute nor its script string.
CString EscapeArgument(const CString& text);
