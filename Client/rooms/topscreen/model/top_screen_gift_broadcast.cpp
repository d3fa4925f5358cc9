/*
 * Turns a gift broadcast record into the line this room shows, then into a chat record.
 * TopScreenBroadcastLine reads the fixed head and takes the names either from the caller's lookup
 * or from the texts behind the head, which ReadTopScreenBroadcastTexts walks one length-prefixed
 * field after another. TopScreenBroadcastRecord then packs the composed line as an inner record
 * inside the text field of an outer one.
 */
#include "top_screen_gift_broadcast.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxTextBytes = 512, kInnerHead = 100, kInnerMax = sizeof(ChatMsgRecord::text);

LONG LongAt(const BYTE* data, size_t offset)
{
    LONG value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// At most `units` UTF-16 units, never ending inside a surrogate pair.
std::u16string Cut(std::u16string text, size_t units)
{
    if (text.size() <= units)
        return text;
    // With 256 units wanted and a high surrogate at index 255, the cut moves back to 255, so no
    // half pair is left at the end.
    if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF)
        --units;
    text.resize(units);
    return text;
}

CString TextOf(const BYTE* bytes, size_t byteCount)
{
    // An odd last byte is dropped: 5 bytes give 2 units. The bytes are copied, not cast, so the
    // record needs no alignment.
    std::u16string text(byteCount / 2, u'\0');
    std::memcpy(text.data(), bytes, text.size() * 2);
    if (auto zero = text.find(u'\0'); zero != std::u16string::npos)
        text.resize(zero);
    text = Cut(std::move(text), kMaxTextBytes / 2);
    return CString(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

GiftBroadcastTexts ReadTopScreenBroadcastTexts(const BYTE* record, size_t size)
{
    GiftBroadcastTexts texts;
    if (!record || size < kGiftNoticeFixedPart)
        return texts;
    WORD ownLength;
    std::memcpy(&ownLength, record + 2, sizeof ownLength);
    // The smaller of the two lengths rules: a record that states 60 bytes of texts but arrives
    // with 40 is read only as far as the 40.
    const size_t end = std::min(size, kGiftNoticeFixedPart + ownLength);
    CString* fields[3] = {&texts.sender, &texts.receiver, &texts.message};
    size_t at = kGiftNoticeFixedPart;
    for (CString* field : fields) {
        if (at + 4 > end)
            break;
        const LONG count = LongAt(record, at);
        at += 4;
        // A bad count ends the walk; fields read before it stay filled, later ones empty. As at +
        // 4 did not pass end, end - at cannot wrap.
        if (count < 0 || static_cast<size_t>(count) > end - at)
            break;
        *field = TextOf(record + at, std::min<size_t>(count, kMaxTextBytes));
        // The step is the full count although the text is cut: a field of 600 bytes shows at most
        // 512, yet the next count is looked for 600 bytes on.
        at += static_cast<size_t>(count);
    }
    return texts;
}

GiftBroadcastLine TopScreenBroadcastLine(const BYTE* record, size_t size, const TopScreenBroadcastLookup& lookup)
{
    GiftBroadcastLine line;
    line.head = ReadGiftBroadcastHead(record, size);
    line.head.fromOtherRoom = 0; // this room shows no "(room)" form of the sender
    // Fewer than 4 bytes cannot hold even one field's count, so the names come from the lookup and
    // the message stays empty.
    if (line.head.dataLength < 4) {
        if (lookup.userName) {
            line.senderName = lookup.userName(line.head.senderId);
            line.receiverName = lookup.userName(line.head.receiverId);
        }
        if (line.receiverName.IsEmpty() && line.head.propId == 1020)
            line.receiverName = u"导播";
    } else {
        const GiftBroadcastTexts texts = ReadTopScreenBroadcastTexts(record, size);
        line.senderName = texts.sender;
        line.receiverName = texts.receiver;
        line.message = texts.message;
    }
    if (lookup.isViewer) {
        line.senderIsViewer = lookup.isViewer(line.head.senderId);
        line.receiverIsViewer = lookup.isViewer(line.head.receiverId);
    }
    line.propName = lookup.propName;
    line.unit = lookup.unit;
    line.area = lookup.area;
    return line;
}

ChatMsgRecord TopScreenBroadcastRecord(const GiftBroadcastLine& line)
{
    const CString full = CString(u":\r\n") + ComposeGiftBroadcastLine(line);
    // The ":\r\n" counts against the room left behind the 100-byte head, so the copy below stays
    // inside the text field.
    const std::u16string text = Cut(std::u16string(full.GetString(), full.GetLength()), (kInnerMax - kInnerHead) / 2);
    ChatMsgRecord record = MakeChatMsgRecord(3, 0, CString());
    BYTE* inner = reinterpret_cast<BYTE*>(record.text);
    // The stored length includes the head: a text of 10 units gives 100 + 20 = 120.
    const WORD kind = 1, length = static_cast<WORD>(kInnerHead + text.size() * 2);
    const LONG colour = 255;
    std::memcpy(inner, &kind, 2);
    std::memcpy(inner + 2, &length, 2);
    std::memcpy(inner + 4, &colour, 4);
    std::memcpy(inner + kInnerHead, text.data(), text.size() * 2);
    return record;
}
