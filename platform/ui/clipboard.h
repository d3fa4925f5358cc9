// The clipboard's text (CF_UNICODETEXT).
#pragma once

#include "cstring.h"

BOOL SetClipboardUnicodeText(const CString& text);
CString GetClipboardUnicodeText();
// Whether the clipboard holds text that a paste would insert.
BOOL ClipboardHasText();
