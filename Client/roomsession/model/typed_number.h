// A number typed into an edit or a combo box, read as the dialogs read it.
#pragma once

#include "cstring.h"

// Leading blanks, a sign and the digits that follow, clamped to 32 bits; 0
// when there are none.
LONG ReadTypedNumber(const CString& text);
