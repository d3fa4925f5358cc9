// Where the toolkit takes its UI texts from: the client's text table
// installs its lookup at start-up; until then every text is empty.
#pragma once

#include "cstring.h"

using UiTextLookup = CString (*)(const char16_t* section, const char16_t* key);
void SetUiTextLookup(UiTextLookup lookup);
CString GetUiText(const char16_t* section, const char16_t* key);
