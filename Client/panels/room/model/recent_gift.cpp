/*
 * Parses a gift record made of a 68-byte fixed part and up to three length-prefixed texts, then
 * turns it into display strings. ReadRecentGift notes in namesInRecord whether the record has a
 * text part, and MakeGiftTickerNames uses that to choose between the record's names and a lookup
 * by user id.
 */
#include "recent_gift.h"

#include "format_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t kFixedPart = 68;
constexpr size_t kMaxNameChars = 255;

LONG Read32(const BYTE* p, size_t at)
{
    LONG value;
    std::memcpy(&value, p + at, sizeof value);
    return value;
}

// One length-prefixed UTF-16 item at *offset inside the first `bound`
// bytes of the variable part; false when it does not lie inside.
bool ReadItem(const BYTE* part, size_t bound, size_t& offset, CString& out)
{
    // Checking this first keeps the subtraction below from wrapping around.
    if (offset + 4 > bound)
        return false;
    const LONG bytes = Read32(part, offset);
    if (bytes < 0 || static_cast<size_t>(bytes) > bound - offset - 4)
        return false;
    // Only the stored text is limited to 255 characters; offset still advances by the full stated
    // length, so the next item is found.
    std::u16string text(std::min(static_cast<size_t>(bytes) / 2, kMaxNameChars), u'\0');
    std::memcpy(text.data(), part + offset + 4, text.size() * 2);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    out = CString(std::move(text));
    offset += 4 + static_cast<size_t>(bytes);
    return true;
}

} // namespace

std::optional<RecentGift> ReadRecentGift(const BYTE* data, size_t size)
{
    if (!data || size < kFixedPart)
        return std::nullopt;
    RecentGift gift;
    gift.senderId = Read32(data, 4);
    gift.receiverId = Read32(data, 8);
    gift.propId = Read32(data, 12);
    gift.amount = Read32(data, 24);
    gift.time = Read32(data, 48);
    gift.senderHidden = data[56] != 0;
    gift.receiverHidden = data[57] != 0;
    int16_t stated;
    // The stated length is signed. Anything under 4, negatives included, cannot hold even one
    // length prefix, so the fixed fields are returned alone.
    std::memcpy(&stated, data + 2, sizeof stated);
    if (stated < 4)
        return gift;
    // The stated length may exceed the data: with size 100 and 60 stated, only 32 bytes are used.
    const size_t bound = std::min(static_cast<size_t>(stated), size - kFixedPart);
    const BYTE* part = data + kFixedPart;
    size_t offset = 0;
    gift.namesInRecord = true;
    // The order is that of the record. After a bad item the next start is unknown, so reading
    // stops; earlier texts are kept and the rest stay unset.
    for (std::optional<CString>* item : {&gift.senderName, &gift.receiverName, &gift.note}) {
        CString text;
        if (!ReadItem(part, bound, offset, text))
            break;
        *item = text;
    }
    return gift;
}

CString RecentGiftPicture(LONG propId, bool ownPartner, LONG roomKind)
{
    // The own partner folder wins over room kind 11: prop 5 gives Item\5_4.png there, whatever the
    // room.
    const char16_t* folder = ownPartner ? u"Item\\" : roomKind == 11 ? u"Item_KTV\\" : u"ItemRv\\";
    return CString(FormatText(u"%s%d_4.png", folder, propId));
}

CString GiftTimeText(LONG time)
{
    // Going through DWORD reads the value as unsigned, so one with the top bit set does not become
    // a time before 1970.
    const std::time_t t = static_cast<std::time_t>(static_cast<DWORD>(time));
    std::tm local{};
    if (!localtime_r(&t, &local))
        return CString();
    char text[32];
    std::strftime(text, sizeof text, "(%m.%d %H:%M)", &local);
    std::u16string wide;
    // The format yields only ASCII, so widening each char by itself is enough.
    for (const char* c = text; *c; ++c)
        wide += static_cast<char16_t>(*c);
    return CString(std::move(wide));
}

GiftTickerNames MakeGiftTickerNames(const RecentGift& gift, LONG viewerId,
                                    const std::function<CString(LONG userId)>& roomNameOf)
{
    GiftTickerNames names;
    auto withId = [](const CString& name, LONG id) { return name + CString(FormatText(u"(%d)", id)); };
    // Without a lookup function the name is empty and only the id shows, as in "(77)".
    if (!gift.namesInRecord) {
        names.sender = withId(roomNameOf ? roomNameOf(gift.senderId) : CString(), gift.senderId);
        names.receiver = withId(roomNameOf ? roomNameOf(gift.receiverId) : CString(), gift.receiverId);
        return names;
    }
    auto shown = [&](const std::optional<CString>& name, LONG id, bool hidden) -> std::optional<CString> {
        // Tested before the name, so a hidden user gets the placeholder even if the name is unset;
        // hidden users still see their own name.
        if (hidden && id != viewerId)
            return CString(u"神秘人");
        return name ? std::optional<CString>(withId(*name, id)) : std::nullopt;
    };
    names.sender = shown(gift.senderName, gift.senderId, gift.senderHidden);
    names.receiver = shown(gift.receiverName, gift.receiverId, gift.receiverHidden);
    // An empty note stays empty instead of becoming "()", and an unset one leaves names.note
    // untouched.
    if (gift.note)
        names.note = gift.note->IsEmpty() ? CString() : u"(" + *gift.note + u")";
    names.time = GiftTimeText(gift.time);
    return names;
}
