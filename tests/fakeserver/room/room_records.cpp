#include "room_records.h"

#include "room_wire.h"
#include "wire_bytes.h"

namespace fake {

namespace {

void PutText(std::string& record, size_t at, size_t width, const std::string& text)
{
    record.replace(at, width, TextField(text, width));
}

// The next code point of a UTF-8 text, or U+FFFD for a bad sequence.
uint32_t NextCodePoint(const std::string& s, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size())
        return 0xFFFD;
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

} // namespace

std::string Utf16Bytes(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += Le16(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            cp = 0xDC00 + (cp & 0x3FF);
        }
        out += Le16(static_cast<uint16_t>(cp));
    }
    return out;
}

std::string WriteRoomInfo(const RoomInfo& info)
{
    std::string record(kRoomInfoBytes, '\0');
    Put32(record, 8, info.roomId);
    PutText(record, 12, 64, info.name);
    Put32(record, 80, info.managerId);
    Put16(record, 84, info.roomValue);
    Put32(record, 96, static_cast<int32_t>(info.avAddress));
    PutText(record, 112, 64, info.password);
    Put16(record, 176, info.avPort);
    return record;
}

std::string WriteBroadcast(int32_t kind, const std::string& name, const std::string& text)
{
    std::string record(kBroadcastBytes, '\0');
    Put32(record, 4, kind);
    PutText(record, 16, 64, name);
    PutText(record, 80, 1024, text);
    return record;
}

std::string WriteChatLine(const ChatLine& line)
{
    constexpr size_t kChatAt = 28, kTextAt = 100, kMaxRecord = 512;
    std::string text = Utf16Bytes(line.text).substr(0, kMaxRecord - kTextAt);
    std::string record(kChatRecordBytes, '\0');
    Put32(record, 4, line.addressee);
    Put32(record, 12, line.senderId);
    Put32(record, 20, line.roomId);
    Put16(record, kChatAt, line.kind);
    Put16(record, kChatAt + 2, static_cast<uint16_t>(kTextAt + text.size()));
    record.replace(kChatAt + kTextAt, text.size(), text);
    return record;
}

std::string WriteChatSettings(uint32_t flags, int32_t interval)
{
    std::string record(kChatSettingsBytes, '\0');
    Put32(record, 8, static_cast<int32_t>(flags));
    Put32(record, 12, interval);
    return record;
}

std::string WriteManagerResult(int16_t operation, int32_t target, int32_t roomId, int32_t actor, int32_t code)
{
    std::string record(kManagerResultBytes, '\0');
    Put16(record, 0, static_cast<uint16_t>(kManagerResultBytes));
    Put16(record, 4, static_cast<uint16_t>(operation));
    Put16(record, 6, code == 0 ? 1 : 0);
    Put32(record, 8, target);
    Put32(record, 12, roomId);
    Put32(record, 16, actor);
    Put32(record, 20, code);
    return record;
}

} // namespace fake
