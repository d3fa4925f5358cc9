/*
 * Turns raw reply bodies into records, checking sizes before reading. The notice has fixed
 * offsets, the bulletins are a run of tagged items, and the id list is a plain array of 32-bit
 * numbers.
 */
#include "hall_replies.h"

#include "byte_order.h"
#include "text_fields.h"
#include "tlv_item.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// A NUL-padded UTF-8 field of the wire.
std::string_view WireText(const BYTE* field, size_t size)
{
    const char* text = reinterpret_cast<const char*>(field);
    // strnlen stops at the field's end, since a full field carries no NUL.
    return {text, strnlen(text, size)};
}

} // namespace

std::optional<NoticeRecord> DecodeNotice(const BYTE* body, size_t size)
{
    if (!body || size < kNoticeWireSize)
        return std::nullopt;
    NoticeRecord n{};
    n.sequence = GetLE32(body);
    Utf8ToWideField(n.text, WireText(body + 4, 512));
    Utf8ToWideField(n.title, WireText(body + 516, 64));
    n.kind = GetLE32(body + 580);
    std::memcpy(n.extra, body + 584, sizeof n.extra);
    return n;
}

int DecodeBulletins(const BYTE* body, size_t size, BulletinItem (&items)[kMaxBulletins])
{
    std::fill(std::begin(items), std::end(items), BulletinItem{});
    int complete = 0;
    TlvWalker walker(body, size);
    TlvItem item;
    while (complete < kMaxBulletins && walker.Next(item)) {
        // Id and value collect in the slot that the next text completes: tags 50, 57, 54 fill
        // items[0] and move on to items[1]. An id without a text after it stays in its slot
        // uncounted. The loop tests the count first, so items[12] is never touched.
        BulletinItem& current = items[complete];
        switch (item.tag) {
        case 50:
            if (item.HasInt())
                current.id = item.Int();
            break;
        case 57:
            if (item.HasInt())
                current.value = item.Int();
            break;
        case 54:
            if (item.length <= 512) {
                RawToField(current.text, item.Bytes());
                ++complete;
            }
            break;
        default:
            break;
        }
    }
    return complete;
}

std::optional<std::vector<LONG>> DecodeIdList(const BYTE* body, size_t size)
{
    if (size > kMaxIdListBody)
        return std::nullopt;
    std::vector<LONG> ids;
    // A null body gives an empty list, not none. Trailing bytes short of four are ignored: 10
    // bytes yield two ids at most.
    for (size_t at = 0; body && at + 4 <= size; at += 4) {
        LONG id = GetLE32(body + at);
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}
