/*
 * Writes the room's binary records as strings with values put at fixed offsets, so bytes that are
 * not set stay zero. Text takes one of three ways: through TextField into a fixed-width field,
 * through Utf16Bytes for chat, horn and gift texts, or through GbkBytes, which the record writers
 * here do not call. No function keeps state between calls.
 */
#include "room_records.h"

#include "room_wire.h"
#include "wire_bytes.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace fake {

namespace {

void PutText(std::string& record, size_t at, size_t width, const std::string& text)
{
    // Offsets after the field stay right only if TextField returns exactly width bytes.
    record.replace(at, width, TextField(text, width));
}

// The next code point of a UTF-8 text, or U+FFFD for a bad sequence.
uint32_t NextCodePoint(const std::string& s, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    // The number of continuation bytes the lead announces; a stray continuation byte (0x80 to
    // 0xBF) gives -1.
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size())
        return 0xFFFD;
    // The mask drops the length bits of the lead. For 中 (E4 B8 AD) it leaves 4, and the two rounds
    // below make 0x138, then 0x4E2D.
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it; the lead already was,
        // so i moves on at each call and the caller's loop ends.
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
        // Above 0xFFFF a code point takes two units: U+1F600 less 0x10000 is 0xF600, giving 0xD83D
        // and then 0xDE00.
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
    // At most 412 bytes, an even number, so no UTF-16 unit is cut in half.
    std::string text = Utf16Bytes(line.text).substr(0, kMaxRecord - kTextAt);
    std::string record(kChatRecordBytes, '\0');
    Put32(record, 4, line.addressee);
    Put32(record, 12, line.senderId);
    Put32(record, 16, line.secondTarget);
    Put32(record, 20, line.roomId);
    Put16(record, kChatAt, line.kind);
    // The length counts from the chat part at 28, not from the start of the record.
    Put16(record, kChatAt + 2, static_cast<uint16_t>(kTextAt + text.size()));
    // Without a face the colour, height and weight stay zero too, whatever the line holds.
    if (!line.fontFace.empty()) {
        constexpr size_t kColourAt = 32, kFontAt = 36, kFaceAt = kFontAt + 28, kFaceBytes = 62;
        Put32(record, kColourAt, static_cast<int32_t>(line.colour));
        Put32(record, kFontAt, line.fontHeight);
        Put32(record, kFontAt + 16, line.fontWeight);
        // 31 units at most, ending before byte 126; the two zero bytes before the text at 128 end
        // the name.
        const std::string face = Utf16Bytes(line.fontFace).substr(0, kFaceBytes);
        record.replace(kFaceAt, face.size(), face);
    }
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
    // Success is stated twice, as 1 here and as code 0 at 20.
    Put16(record, 6, code == 0 ? 1 : 0);
    Put32(record, 8, target);
    Put32(record, 12, roomId);
    Put32(record, 16, actor);
    Put32(record, 20, code);
    return record;
}

} // namespace fake

namespace fake {

std::string GbkBytes(const std::string& utf8)
{
    iconv_t cd = ::iconv_open("GBK", "UTF-8");
    // With no converter the text goes out unchanged, still in UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    std::string out;
    // iconv wants a pointer to non-const text, hence the copy.
    std::string in = utf8;
    char* from = in.data();
    size_t left = in.size();
    while (left > 0) {
        char buffer[256];
        char* to = buffer;
        size_t room = sizeof buffer;
        size_t n = ::iconv(cd, &from, &left, &to, &room);
        // Output made before an error is kept; E2BIG only means the buffer is full, and the next
        // round goes on with an empty one.
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (n == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character GBK lacks, or a broken sequence: one "?" for its bytes.
            out += '?';
            // Starts at 1 so that even a lone bad byte is skipped and the loop cannot stall.
            size_t i = 1;
            while (i < left && (static_cast<unsigned char>(from[i]) & 0xC0) == 0x80)
                ++i;
            from += i;
            left -= i;
        }
    }
    ::iconv_close(cd);
    return out;
}

// Unlike in WriteManagerResult, the operation comes at 2, the code at 4 and the actor before the
// target.
std::string WriteTempManagerResult(int16_t operation, int16_t code, int32_t actor, int32_t target, int32_t roomId)
{
    std::string record(20, '\0');
    Put16(record, 0, 20);
    Put16(record, 2, static_cast<uint16_t>(operation));
    Put16(record, 4, static_cast<uint16_t>(code));
    Put32(record, 8, actor);
    Put32(record, 12, target);
    Put32(record, 16, roomId);
    return record;
}

std::string WriteGiftNotice(const GiftNotice& g)
{
    constexpr size_t kHead = 68;
    // A ready nameBlock replaces the three texts; otherwise each goes as its byte length and
    // UTF-16 bytes, an empty one as a bare length of 0.
    std::string data = g.nameBlock;
    for (const std::string* text : {&g.senderName, &g.receiverName, &g.note}) {
        if (!g.nameBlock.empty())
            break;
        std::string units = Utf16Bytes(*text);
        data += Le32(static_cast<int32_t>(units.size())) + units;
    }
    std::string record(kHead, '\0');
    Put16(record, 0, kHead);
    Put16(record, 2, static_cast<uint16_t>(data.size()));
    Put32(record, 4, g.senderId);
    Put32(record, 8, g.receiverId);
    Put32(record, 12, g.propId);
    Put32(record, 16, g.count);
    Put32(record, 20, g.senderBalance);
    Put32(record, 24, g.units);
    Put32(record, 28, g.receiverValue);
    Put16(record, 32, g.result);
    record[34] = static_cast<char>(g.receiverBalanceKind);
    record[35] = g.subtract ? 1 : 0;
    Put32(record, 36, g.base);
    Put32(record, 40, g.roomId);
    record[45] = static_cast<char>(g.serverNumber);
    record[46] = static_cast<char>(g.pictureKind);
    record[47] = static_cast<char>(g.senderBalanceKind);
    Put32(record, 48, g.time);
    record[56] = g.senderHidden ? 1 : 0;
    record[57] = g.receiverHidden ? 1 : 0;
    // Derived from the id below, so flag and id cannot disagree.
    Put16(record, 58, g.otherRoomId != 0 ? 1 : 0);
    Put32(record, 60, g.otherRoomId);
    Put32(record, 64, static_cast<int32_t>(g.money));
    return record + data;
}

std::string WriteHorn(int32_t source, const std::string& name, uint16_t hornKind, const std::string& text)
{
    constexpr size_t kChatAt = 80, kTextAt = 100;
    // The text and its terminator stay inside the record.
    std::string units = Utf16Bytes(text).substr(0, kBroadcastBytes - kChatAt - kTextAt - 2);
    std::string record(kBroadcastBytes, '\0');
    Put32(record, 4, source);
    PutText(record, 16, 64, name);
    Put16(record, kChatAt, hornKind);
    Put16(record, kChatAt + 2, static_cast<uint16_t>(kTextAt + units.size()));
    // Swaps equal lengths, so the record keeps its size.
    record.replace(kChatAt + kTextAt, units.size(), units);
    return record;
}

std::string WriteCarRecord(int32_t userId, int32_t carNumber, const std::string& name)
{
    std::string record(76, '\0');
    Put32(record, 0, userId);
    Put32(record, 4, carNumber);
    PutText(record, 8, 32, name);
    return record;
}

} // namespace fake

namespace fake {

std::string WriteAvServerList(uint32_t area1, uint32_t area2, uint16_t port1, uint16_t port2, const std::string& list)
{
    std::string record(540, '\0');
    Put32(record, 0, static_cast<int32_t>(area1));
    Put32(record, 4, static_cast<int32_t>(area2));
    Put16(record, 8, port1);
    Put16(record, 10, port2);
    // At most 511 bytes go in, from 28 to 538, which leaves byte 539 zero as the terminator.
    record.replace(28, std::min(list.size(), record.size() - 29), list.substr(0, record.size() - 29));
    return record;
}

std::string WriteAvParams() { return std::string(20, '\0'); }

// The four values follow the member order of MicRequest.
std::string WriteMicRecord(int32_t ownId, int32_t operation, int32_t seat, int32_t targetId)
{
    return Le32(ownId) + Le32(operation) + Le32(seat) + Le32(targetId);
}

} // namespace fake
