// The chat record a client sends and the one it receives, as they cross to
// the room library. Little-endian, fixed offsets.
#pragma once

#include "cstring.h"
#include "text_format.h"
#include "wintypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The record built for sending; up to 1024 bytes are built, the room library
// refuses more than 512 on the wire.
struct ChatSendRecord {
    WORD kind;            // 0
    WORD length;          // 2: 100 + payload bytes
    TextFormat format;    // 4
    BYTE payload[924];    // 100
};
static_assert(sizeof(ChatSendRecord) == 1024);
static_assert(offsetof(ChatSendRecord, payload) == 100);

// One received chat line as the room connection queues it.
struct QueuedChatRecord {
    BYTE reserved0[4];    // 0
    LONG targetId;       // 4: addressee, 0 = everyone
    BYTE reserved8[4];    // 8
    LONG senderId;       // 12
    BYTE reserved16[12];  // 16
    WORD kind;            // 28: the ChatSendRecord as sent from here on
    WORD length;          // 30
    TextFormat format;    // 32
    BYTE payload[412];    // 128
};
static_assert(sizeof(QueuedChatRecord) == 540);
static_assert(offsetof(QueuedChatRecord, targetId) == 4);
static_assert(offsetof(QueuedChatRecord, senderId) == 12);
static_assert(offsetof(QueuedChatRecord, kind) == 28);
static_assert(offsetof(QueuedChatRecord, format) == 32);
static_assert(offsetof(QueuedChatRecord, payload) == 128);

// The 12-byte payload of the private-mic and card-game commands.
struct UserCommandBody {
    LONG userId;
    LONG operation;
    LONG value;
};
static_assert(sizeof(UserCommandBody) == 12);

#pragma pack(pop)

constexpr int kChatRecordHeader = 100;
constexpr int kChatWireLimit = 512;

// Fills the record with a text payload, cut to the buffer (924 bytes) and
// never inside a surrogate pair. A null format leaves zeros.
void SetChatText(ChatSendRecord& record, WORD kind, const TextFormat* format, const CString& text);
// Fills the record with a binary payload, cut to the buffer.
void SetChatPayload(ChatSendRecord& record, WORD kind, const TextFormat* format, const void* data, size_t size);

// Bytes of the payload a received record carries: its length less the
// header, within the record.
size_t ChatPayloadSize(const QueuedChatRecord& record);
// The text of a received record: up to its first zero unit or its length.
CString GetChatText(const QueuedChatRecord& record);
// The command body of kinds 268 and 273; false when the payload is shorter.
bool GetUserCommandBody(const QueuedChatRecord& record, UserCommandBody& body);
// A received record built from a sent one (the local echo, and tests).
QueuedChatRecord MakeQueuedChatRecord(const ChatSendRecord& sent, LONG targetId, LONG senderId);
