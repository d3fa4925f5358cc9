// The greeting a room's manager whispers to each user who enters: who may
// send it, its text, and the record that goes out.
#pragma once

#include "chat_send_bytes.h"
#include "cstring.h"
#include "wintypes.h"

#include <functional>

// Deputy owners, owners and room managers greet.
bool MayGreet(DWORD viewerRole);
// The ranks whose greetings keep class-D emoticons.
bool KeepsClassDEmoticons(DWORD viewerRole, DWORD eventWordA, DWORD eventWordB);
// Each ":" followed by a known class-D code (any character, 'D', two of
// '*' to '9') becomes "～" with its code.
CString ReplaceClassDEmoticons(const CString& text, const std::function<bool(const CString& code)>& isKnownFace);
// "<viewer> 对： <entered> 悄悄地说： <greeting>".
CString ComposeGreeting(const CString& viewerNick, const CString& enteredName, const CString& greeting);
// A whisper (kind 272) with the room's greeting format. The room library
// refuses records over 512 bytes, so the text is cut to fit them (never
// inside a surrogate pair).
ChatSendBytes BuildGreetingRecord(const CString& text, const TextFormat& format);
