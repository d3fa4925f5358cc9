// The skinned message box as the room's dialogs reach it: the main program
// installs its own at start; without one a question is answered no.
#pragma once

#include "cstring.h"

#include <functional>

class CWnd;

// Returns IDOK/IDCANCEL, or IDYES/IDNO for MB_YESNO, as the message box does.
using RoomMessageBoxFunction = std::function<int(const CString& text, UINT flags, CWnd* parent)>;
void SetRoomMessageBox(RoomMessageBoxFunction show);
int RoomMessageBox(const CString& text, UINT flags, CWnd* parent);
// A yes/no question in that box: true for yes.
bool AskRoomQuestion(const CString& text, CWnd* parent);
