// The documents the chat panes load once, and the wrapper that lets the
// viewer hide lines that do not concern him.
#pragma once

#include "cstring.h"
#include "wintypes.h"

// The chat view's upper pane: no notme script, it never gets wrappers.
CString PublicChatDocument();
// The chat view's lower pane, with getElementsByName2 and ChangeState.
CString PrivateChatDocument();
// The chat bar's pane; its box styles name pictures under the program folder.
CString ChatBarDocument(const CString& appPath);

// The line inside a notme division, shown or hidden from the start by the
// others-visible flag.
CString WrapNotMe(const CString& line, DWORD othersVisible);
// The others-visible flag a filter status gives: 1 (hide) gives 0.
DWORD OthersVisibleForStatus(int status);
class IChatPane;
// The filter message: sets the flag and has the pane show or hide every
// earlier notme line with ChangeState.
void ApplyChatFilter(IChatPane& pane, int status, DWORD& othersVisible);
