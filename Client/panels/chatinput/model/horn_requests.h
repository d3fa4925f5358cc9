// What the horn dialogs send: the binary horn record, the temporary notice
// and its local echo, and the JSON requests of horns taken from the package.
#pragma once

#include "chat_records.h"
#include "cstring.h"
#include "text_format.h"
#include "wintypes.h"

#include <string>

// A chat record with only the colour in its format (the dialogs send no
// font); kind 0, the text cut at the record's 1024 bytes.
ChatSendRecord BuildHornRecord(COLORREF color, const CString& text);
// Kind 266 with the whole horn format.
ChatSendRecord BuildTempNoticeRecord(const TextFormat& hornFormat, const CString& text);
// The notice as the room's chat shows a received line of the sender.
QueuedChatRecord BuildTempNoticeEcho(const ChatSendRecord& sent, LONG ownId);

// The text as UTF-8 with its terminator into a buffer of size bytes, cut
// before the first character that does not fit; 0 when size is 0.
int WideToUtf8(char* buffer, size_t size, const CString& text);

struct HornJsonFields {
    LONG userId = 0;
    int partnerId = 0;
    LONG roomId = 0;
    COLORREF color = 0;
    CString nick;
    CString content;
};
// Package prop 1059 (a small horn) and 1060 (a fly-screen horn, no colour),
// indented by four spaces, members in the order the server reads them.
std::string SmallHornJson(const HornJsonFields& fields);
std::string FlyScreenHornJson(const HornJsonFields& fields);
