/*
 * Forwards each text request to one installed function; installing null empties the texts again.
 */
#include "ui_texts.h"

namespace {
UiTextLookup g_lookup = nullptr;
}

void SetUiTextLookup(UiTextLookup lookup) { g_lookup = lookup; }
CString GetUiText(const char16_t* section, const char16_t* key) { return g_lookup ? g_lookup(section, key) : CString(); }
