// Showing and hiding the main window's tray notification popup from
// anywhere in the client. Both do nothing while there is no main window.
#pragma once

#include "cstring.h"

// Type 3 shows the text with the command button of commandId (ShowTip);
// other types do nothing.
void ShowTrayBalloon(const CString& text, int type, UINT commandId);
// An empty text hides the popup; any other shows a plain tip at (x, y).
void ShowTrayText(const CString& text, int x, int y);
