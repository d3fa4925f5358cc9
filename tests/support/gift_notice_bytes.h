// Bytes of a gift notice as a server sends them: the fixed record, then the
// sender's, receiver's and note's lengths and UTF-16 texts.
#pragma once

#include "gift_notice_record.h"

#include <cstdint>
#include <string>

inline std::basic_string<uint8_t> WriteGiftNotice(const GiftNotice& notice)
{
    std::basic_string<uint8_t> area;
    for (const CString* text : {&notice.sender, &notice.receiver, &notice.note}) {
        const uint32_t length = static_cast<uint32_t>(text->str().size() * 2);
        for (int shift = 0; shift < 32; shift += 8)
            area.push_back(static_cast<uint8_t>(length >> shift));
        for (char16_t unit : text->str()) {
            area.push_back(static_cast<uint8_t>(unit));
            area.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    GiftNoticeRecord record = notice.record;
    record.dataLength = static_cast<SHORT>(area.size());
    std::basic_string<uint8_t> out(reinterpret_cast<const uint8_t*>(&record), sizeof(GiftNoticeRecord));
    return out + area;
}
