// Escapers for texts composed into chat HTML.
#pragma once

#include "cstring.h"

// For text between tags: brackets and the double quote become entities, line
// breaks are dropped; "&" is kept, so a typed "&lt;" shows as "<".
CString EscapeHtml(const CString& text);
// The chat bar's form: as above, and apostrophes are dropped too.
CString EscapeHtmlNoApostrophe(const CString& text);
// For a value in a plain attribute (a picture path, a link): "&", quotes and
// brackets (and the apostrophe) become entities, so the value cannot end its
// attribute. Backslashes of paths stay as they are.
CString EscapeAttribute(const CString& text);
// For a value in a quoted script argument inside an attribute: as above, but
// the apostrophe becomes "&prime;" and "\" "\\", so the value cannot end
// its script string either.
CString EscapeArgument(const CString& text);
