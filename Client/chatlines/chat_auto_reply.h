// The viewer's automatic reply to a private line.
#pragma once

#include "chat_preferences.h"
#include "cstring.h"

// The answer the reply status chooses, made fit to send (links defused, at
// most five lines); false when the status asks for none.
bool ChooseAutoReply(const IChatPreferences& preferences, CString& answer);
// "own 对： sender 悄悄地说： answer".
CString AutoReplyMessage(const CString& ownName, const CString& senderName, const CString& answer);
