/*
 * Parses gift bytes into a GiftNotice and copies them into a record for broadcasting. Parsing
 * reads no further than both the stated data length and the bytes at hand, while the broadcast
 * copy takes the full stated length.
 */
#include "gift_notice_record.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFixed = sizeof(GiftNoticeRecord);
constexpr int32_t kMaxString = 512;

int32_t ReadInt(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool ReadGiftNotice(const void* data, size_t size, GiftNotice& notice)
{
    notice = GiftNotice();
    if (!data || size < kFixed)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::memcpy(&notice.record, bytes, kFixed);

    const size_t area = notice.record.dataLength > 0 ? static_cast<size_t>(notice.record.dataLength) : 0;
    // With dataLength 100 in an 80-byte buffer, only 12 bytes are left to parse.
    const size_t end = kFixed + std::min(area, size - kFixed);
    size_t at = kFixed;
    for (CString* text : {&notice.sender, &notice.receiver, &notice.note}) {
        if (end - at < 4)
            break;
        const size_t length = static_cast<size_t>(std::clamp(ReadInt(bytes + at), 0, kMaxString));
        at += 4;
        if (end - at < length)
            break;
        std::u16string units;
        // An odd last byte is dropped and a zero unit ends the text, yet the position still moves
        // past the whole field, so the next string is found.
        for (size_t i = 0; i + 1 < length; i += 2) {
            const char16_t unit = static_cast<char16_t>(bytes[at + i] | bytes[at + i + 1] << 8);
            if (unit == 0)
                break;
            units.push_back(unit);
        }
        *text = CString(std::move(units));
        at += length;
    }
    // Strings that could not be read stay empty; only a short fixed part fails.
    return true;
}

// Needs at least 4 readable bytes; a negative length counts as no data area.
size_t BroadcastLineSize(const void* record)
{
    SHORT dataLength = 0;
    std::memcpy(&dataLength, static_cast<const uint8_t*>(record) + 2, sizeof dataLength);
    return kFixed + static_cast<size_t>(std::max<SHORT>(dataLength, 0));
}

std::vector<BYTE> BroadcastLineRecord(const void* gift, size_t size)
{
    if (!gift || size < kFixed)
        return {};
    std::vector<BYTE> record(BroadcastLineSize(gift), 0);
    std::memcpy(record.data(), gift, std::min(size, record.size()));
    return record;
}
