// Server HTML shown in a pane that can reach window.external: only text
// markup, pictures and web links pass; scripts, event attributes and other
// schemes are dropped, and every open tag is closed at the end.
#pragma once

#include "cstring.h"

CString SanitizeServerHtml(const CString& html);
