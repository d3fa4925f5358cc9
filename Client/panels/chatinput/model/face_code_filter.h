// Emoticon codes a viewer may not send: ":" and four characters naming a
// known face of a letter outside the viewer's rank become "～".
#pragma once

#include "catalogue_files.h"
#include "cstring.h"
#include "wintypes.h"

// One pass: every ":" followed by a free character, one of the letters, and
// two characters from '*' to '9', whose code the catalogue knows, is
// replaced by "～". Everything else stays as typed.
CString ReplaceFaceCodes(const CString& text, const char16_t* letters, const CCatalogueFiles& catalogue);
// Both passes of the send path: letters D and E without the crown
// emoticons, then B to G without the member emoticons.
CString FilterFaceCodesForRank(const CString& text, DWORD role, DWORD badge, const CCatalogueFiles& catalogue);
