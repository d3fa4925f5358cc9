// The save-file dialog, as GetSaveFileName with OFN_OVERWRITEPROMPT: the
// user may name a new file, and choosing an existing one asks first.
#pragma once

#include "cstring.h"
#include "winmsg.h"

// filter: "Name(*.ext)|*.ext|" pairs. path: the suggested name in, the
// chosen one out; false when the user gave up.
bool AskSaveFileName(HWND owner, const CString& filter, CString& path);
