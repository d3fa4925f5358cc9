// The record of one line the room window puts into the chat itself (system
// texts, tips, the room server's room text). Little-endian, 592 bytes.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

struct ChatMsgRecord {
    LONG userId;          // 0: the user the line's links act on (kinds 503, 506, 507)
    LONG kind;            // 4
    BYTE reserved8[8];    // 8
    WCHAR senderName[32]; // 16: a room text's sender; zero in records built here
    WCHAR text[256];      // 80: zero-terminated, or a binary payload for some kinds
};
static_assert(sizeof(ChatMsgRecord) == 592);
static_assert(offsetof(ChatMsgRecord, kind) == 4);
static_assert(offsetof(ChatMsgRecord, senderName) == 16);
static_assert(offsetof(ChatMsgRecord, text) == 80);

#pragma pack(pop)

// A zero-filled record with the text cut to 255 units (never inside a
// surrogate pair).
ChatMsgRecord MakeChatMsgRecord(int kind, DWORD userId, const CString& text);
// The text up to its first zero, within the record.
CString GetChatMsgText(const ChatMsgRecord& record);
