/*
 * Copies the fixed-size text fields of a channel record into strings, ending at the first zero or
 * the field's end.
 */
#include "channel_record_texts.h"

namespace {

template <size_t N>
CString BoundedText(const WCHAR (&field)[N])
{
    size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return CString(std::u16string(field, length));
}

} // namespace

CString ChannelName(const HallChannelRecord& record) { return BoundedText(record.name); }

CString ChannelPageUrl(const HallChannelRecord& record) { return BoundedText(record.text); }
