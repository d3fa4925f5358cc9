/*
 * Decodes a gift notice from raw bytes and words it as one line of escaped text. The head comes
 * from fixed offsets, the names and message from the variable data area behind it, and the end of
 * that area is where a following record starts, so a caller can walk several gifts in one buffer.
 * The readers share no state and each checks the size itself, so they can be called in any order.
 */
#include "gift_broadcast_line.h"

#include "chat_escape.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the bytes out because a field need not be aligned in the buffer. The caller must have
// checked that the whole value lies inside it.
template <typename T>
T ReadAt(const BYTE* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

constexpr LONG kMaxTextBytes = 512;
constexpr int kMaxTextUnits = 255;

CString TextOf(const BYTE* bytes, size_t byteCount)
{
    // An odd last byte is dropped: 7 bytes give 3 units. The text then ends at its first zero, if
    // it has one.
    std::u16string text(byteCount / 2, u'\0');
    std::memcpy(text.data(), bytes, text.size() * 2);
    if (auto zero = text.find(u'\0'); zero != std::u16string::npos)
        text.resize(zero);
    if (text.size() > kMaxTextUnits)
        text.resize(kMaxTextUnits);
    return CString(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

GiftBroadcastHead ReadGiftBroadcastHead(const BYTE* record, size_t size)
{
    GiftBroadcastHead h;
    if (!record || size < kGiftNoticeFixedPart)
        return h;
    h.dataLength = ReadAt<SHORT>(record, 2);
    h.senderId = ReadAt<LONG>(record, 4);
    h.receiverId = ReadAt<LONG>(record, 8);
    h.propId = ReadAt<LONG>(record, 12);
    h.count = ReadAt<LONG>(record, 24);
    h.roomId = ReadAt<LONG>(record, 40);
    h.hasFollowing = record[44];
    h.serverNumber = record[45];
    h.showKind = record[46];
    h.time = ReadAt<LONG>(record, 48);
    h.senderHidden = record[56];
    h.receiverHidden = record[57];
    h.fromOtherRoom = ReadAt<WORD>(record, 58);
    return h;
}

GiftBroadcastTexts ReadGiftBroadcastTexts(const BYTE* record, size_t size)
{
    GiftBroadcastTexts texts;
    if (!record || size < kGiftNoticeFixedPart)
        return texts;
    const SHORT dataLength = ReadAt<SHORT>(record, 2);
    if (dataLength < 0)
        return texts;
    // The smaller bound wins: with 40 data bytes the area ends at 108, even in a buffer of 200.
    const size_t end = std::min(size, kGiftNoticeFixedPart + static_cast<size_t>(dataLength));
    CString* fields[3] = {&texts.sender, &texts.receiver, &texts.message};
    size_t at = kGiftNoticeFixedPart;
    for (CString* field : fields) {
        if (at + 4 > end)
            break;
        // A negative count becomes 0, which leaves this text empty and lets the next one follow
        // right after the count.
        const size_t count = static_cast<size_t>(std::clamp(ReadAt<LONG>(record, at), LONG{0}, kMaxTextBytes));
        at += 4;
        if (at + count > end)
            break;
        *field = TextOf(record + at, count);
        at += count;
    }
    return texts;
}

std::optional<size_t> FollowingGiftRecordOffset(const BYTE* record, size_t size)
{
    if (!record || size < kGiftNoticeFixedPart || record[44] == 0)
        return std::nullopt;
    const SHORT dataLength = ReadAt<SHORT>(record, 2);
    if (dataLength < 0)
        return std::nullopt;
    // Relative to this record, so a caller that moves on must also take the offset off its
    // remaining size.
    const size_t at = kGiftNoticeFixedPart + static_cast<size_t>(dataLength);
    if (at > size || size - at < kGiftNoticeFixedPart)
        return std::nullopt;
    return at;
}

CString ComposeGiftBroadcastLine(const GiftBroadcastLine& plain)
{
    // Escaping works on a copy and happens here, so the caller passes plain texts; escaped ones
    // would be escaped twice.
    GiftBroadcastLine line = plain;
    for (CString* text : {&line.senderName, &line.receiverName, &line.message, &line.propName, &line.unit, &line.area})
        *text = EscapeHtml(*text);
    const GiftBroadcastHead& h = line.head;
    CString sender;
    // Tested first, so that a hidden sender still sees the own name and id in the line.
    if (line.senderIsViewer)
        sender.Format(u"%s(%d)", line.senderName.GetString(), h.senderId);
    else if (h.senderHidden == 1)
        sender = u"神秘人";
    else if (h.fromOtherRoom != 0)
        sender.Format(u"%s(%d房间)", line.senderName.GetString(), h.senderId);
    else
        sender.Format(u"%s(%d)", line.senderName.GetString(), h.senderId);
    CString receiver;
    if (line.receiverIsViewer || h.receiverHidden != 1)
        receiver.Format(u"%s(%d)", line.receiverName.GetString(), h.receiverId);
    else
        receiver = u"神秘人";
    CString text;
    if (!line.area.IsEmpty())
        text.Format(u"%s的 ", line.area.GetString());
    CString body;
    body.Format(u"%s 在%d房间送给 %s %d%s%s", sender.GetString(), h.roomId, receiver.GetString(), h.count,
                line.unit.GetString(), line.propName.GetString());
    text += body;
    if (!line.message.IsEmpty()) {
        text += u"(";
        text += line.message;
        text += u")";
    }
    text += u"!";
    return text;
}
