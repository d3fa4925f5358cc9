/*
 * Packs a line's text into the fixed-size chat record and reads it back, keeping both directions
 * within the text array.
 */
#include "chat_msg_record.h"

#include <algorithm>
#include <cstring>

ChatMsgRecord MakeChatMsgRecord(int kind, DWORD userId, const CString& text)
{
    ChatMsgRecord record;
    std::memset(&record, 0, sizeof(record));
    record.userId = static_cast<LONG>(userId);
    record.kind = kind;
    const std::u16string& s = text.str();
    size_t units = std::min<size_t>(s.size(), std::size(record.text) - 1);
    // If a cut at 255 units would end on a high surrogate, that unit is dropped too and 254 are
    // copied.
    if (units > 0 && units < s.size() && (s[units - 1] & 0xFC00) == 0xD800)
        --units;
    std::copy_n(s.data(), units, record.text);
    return record;
}

CString GetChatMsgText(const ChatMsgRecord& record)
{
    size_t units = 0;
    while (units < std::size(record.text) && record.text[units] != 0)
        ++units;
    return CString(record.text, static_cast<int>(units));
}
