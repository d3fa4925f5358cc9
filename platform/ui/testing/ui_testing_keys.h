// Keys with modifiers for tests, delivered where a keyboard would deliver
// them: the focused part inside the window, or the part it hands its focus
// to (a web view's page).
#pragma once

#include "cwnd.h"

namespace uitest {

enum KeyModifiers : unsigned { NoModifier = 0, Ctrl = 1, Alt = 2, Shift = 4 };
// A press and release of the key (VK_*, 'A'-'Z', '0'-'9', F1-F12).
void KeyCombo(CWnd* window, UINT virtualKey, unsigned modifiers = NoModifier, char16_t text = 0);

} // namespace uitest
