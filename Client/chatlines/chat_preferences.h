// The viewer's settings the chat's receive and send rules read: the chat
// filters, the automatic reply, the chat font, and the viewer's own state.
#pragma once

#include "cstring.h"
#include "text_format.h"
#include "wintypes.h"

#include <vector>

// Own state bit of a viewer who holds a private-mic seat.
constexpr DWORD kOwnPrivateMicSeat = 0x4;

class IChatPreferences {
public:
    virtual ~IChatPreferences() = default;
    // Non-zero shows received private lines and private automatic replies.
    virtual int PrivateChatShown() const = 0;
    // Non-zero shows received public lines, colour bars and public replies.
    virtual int PublicChatShown() const = 0;
    // Non-zero hides colour bars.
    virtual int ColourBarsHidden() const = 0;
    // 0 off, 1 to n a saved answer, n + 1 the custom answer.
    virtual int AutoReplyStatus() const = 0;
    virtual CString CustomAutoReply() const = 0;
    virtual const std::vector<CString>& SavedAutoReplies() const = 0;
    // The viewer's chat font; null when there is none.
    virtual const TextFormat* ChatTextFormat() const = 0;
    virtual DWORD OwnState() const = 0;
};
