/*
 * Builds a chat record from text or a raw payload and hands it on as a plain byte buffer.
 */
#include "chat_send_bytes.h"

#include "chat_records.h"

#include <cstring>

namespace {

ChatSendBytes ToBytes(const ChatSendRecord& record)
{
    ChatSendBytes out;
    // Copies the whole record, used or not; length carries the record's own measure of it.
    std::memcpy(out.data.data(), &record, sizeof record);
    out.length = record.length;
    return out;
}

} // namespace

ChatSendBytes MakeChatSendText(WORD kind, const TextFormat* format, const CString& text)
{
    ChatSendRecord record;
    SetChatText(record, kind, format, text);
    return ToBytes(record);
}

ChatSendBytes MakeChatSendPayload(WORD kind, const TextFormat* format, const void* payload, size_t size)
{
    ChatSendRecord record;
    SetChatPayload(record, kind, format, payload, size);
    return ToBytes(record);
}
