// The "转播" links that open the temporary horn dialog with a ready text,
// and who is offered them.
#pragma once

#include "chat_profile.h"
#include "cstring.h"
#include "wintypes.h"

// Managers, high VIPs, generals and room owners; the flag-31 holders too
// where a line offers it to them, the room owner unless left out.
bool HasRelayRights(DWORD role, bool withFlagBit31, bool withRoomOwner = true);

// The text as the script argument of the link: control characters become
// blanks, then it is escaped so that it can end neither the attribute nor the
// script string, and the dialog gets the text as it was composed.
CString RelayArgument(const CString& text);

// The opening of the link with the text as its argument: underlined in the
// chat view, plain in the chat bar. The caller adds "转播" and "</span>".
CString RelayLinkOpen(const ChatProfile& profile, const CString& text);
