/*
 * Packs text or raw bytes into the fixed-size record for sending and reads them back out of the
 * queued record. Both setters go through one helper that writes the header fields, then copy their
 * payload in behind it. The stored length includes the header, so the readers take the header off
 * and hold the rest to the buffer before they touch the payload.
 */
#include "chat_records.h"

#include <algorithm>
#include <cstring>

namespace {

// Clears the whole record, so it must run before the payload is copied in; unused payload bytes
// stay zero.
void SetHead(ChatSendRecord& record, WORD kind, const TextFormat* format, size_t payloadBytes)
{
    std::memset(&record, 0, sizeof(record));
    record.kind = kind;
    record.length = static_cast<WORD>(kChatRecordHeader + payloadBytes);
    if (format)
        record.format = *format;
}

} // namespace

void SetChatText(ChatSendRecord& record, WORD kind, const TextFormat* format, const CString& text)
{
    // Counted in UTF-16 units: 924 payload bytes hold 462.
    size_t units = std::min<size_t>(text.str().size(), sizeof(record.payload) / 2);
    // A high surrogate whose partner was cut off would arrive as garbage.
    if (units > 0 && units < text.str().size() && (text.str()[units - 1] & 0xFC00) == 0xD800)
        --units;
    SetHead(record, kind, format, units * 2);
    std::memcpy(record.payload, text.str().data(), units * 2);
}

void SetChatPayload(ChatSendRecord& record, WORD kind, const TextFormat* format, const void* data, size_t size)
{
    size = std::min(size, sizeof(record.payload));
    SetHead(record, kind, format, size);
    if (size)
        std::memcpy(record.payload, data, size);
}

size_t ChatPayloadSize(const QueuedChatRecord& record)
{
    if (record.length <= kChatRecordHeader)
        return 0;
    // A stated length of 600 would give 500 bytes; the cap brings that down to the 412 the queue
    // record holds.
    return std::min<size_t>(record.length - kChatRecordHeader, sizeof(record.payload));
}

CString GetChatText(const QueuedChatRecord& record)
{
    size_t units = ChatPayloadSize(record) / 2;
    std::u16string text;
    text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        char16_t ch = static_cast<char16_t>(record.payload[2 * i] | (record.payload[2 * i + 1] << 8));
        if (ch == 0)
            break;
        text += ch;
    }
    return CString(std::move(text));
}

bool GetUserCommandBody(const QueuedChatRecord& record, UserCommandBody& body)
{
    if (ChatPayloadSize(record) < sizeof(body))
        return false;
    std::memcpy(&body, record.payload, sizeof(body));
    return true;
}

QueuedChatRecord MakeQueuedChatRecord(const ChatSendRecord& sent, LONG targetId, LONG senderId)
{
    QueuedChatRecord record;
    std::memset(&record, 0, sizeof(record));
    record.targetId = targetId;
    record.senderId = senderId;
    record.kind = sent.kind;
    // 512 is the 100-byte header plus the 412 payload bytes copied below, so the length never
    // claims more than was kept.
    record.length = static_cast<WORD>(std::min<size_t>(sent.length, kChatWireLimit));
    record.format = sent.format;
    std::memcpy(record.payload, sent.payload, sizeof(record.payload));
    return record;
}
