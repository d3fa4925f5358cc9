/*
 * Packs ids, texts and flags into fixed-size binary records, each builder starting from zeroed
 * storage so that gaps and unused tails go out as zeros. Values are copied to byte offsets with
 * memcpy, which needs no alignment. Texts are always cut to the space their record has, never
 * rejected.
 */
#include "room_session_records.h"

#include "textconv.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A narrow field, widened and cut to units (terminator included) at out.
void WidenInto(BYTE* out, size_t units, const char* text, size_t size)
{
    // strnlen stops at the field's end, so a field filled to its last byte needs no NUL.
    std::u16string wide = AnsiToWide(std::string_view(text, strnlen(text, size)));
    // One unit is kept for the terminator: a 16-unit field holds at most 15 units of text.
    const size_t n = std::min(wide.size(), units - 1);
    std::memcpy(out, wide.data(), n * sizeof(char16_t));
    std::memset(out + n * sizeof(char16_t), 0, (units - n) * sizeof(char16_t));
}

void PutLong(BYTE* at, LONG value) { std::memcpy(at, &value, sizeof value); }

} // namespace

RoomUserExtra BuildUserExtra(LONG userId, LONG valid, const char* firstText, size_t firstSize, const char* secondText,
                             size_t secondSize)
{
    BYTE bytes[sizeof(RoomUserExtra)] = {};
    PutLong(bytes, userId);
    PutLong(bytes + 4, valid);
    WidenInto(bytes + 8, 16, firstText, firstSize);
    WidenInto(bytes + 40, 18, secondText, secondSize);
    RoomUserExtra extra;
    std::memcpy(&extra, bytes, sizeof extra);
    return extra;
}

std::array<BYTE, 140> BuildUserInfo(LONG userId, LONG roomId, const char16_t* nick, BYTE partner,
                                    const CString* roomName)
{
    // The area starts at byte 12 and its limit is 124, so 136 of the 140 bytes are used before the
    // final four.
    constexpr size_t kArea = 12, kLimit = 124, kNickUnits = 32;
    std::array<BYTE, 140> r{};
    const WORD size = 140;
    std::memcpy(r.data(), &size, sizeof size);
    PutLong(r.data() + 4, userId);
    PutLong(r.data() + 8, roomId);
    BYTE* area = r.data() + kArea;
    size_t p = 0;
    // A text item: its byte length and its units, cut to the room left.
    auto text = [&](const char16_t* s, size_t units) {
        // Rounded down to even so no UTF-16 unit is split. After a 32-unit nick (68 bytes) and the
        // partner item (8), p is 76, leaving 124 - 80 = 44 bytes, or 22 units, for the room name.
        size_t bytes = std::min(units * sizeof(char16_t), (kLimit - std::min(p + 4, kLimit)) & ~size_t{1});
        PutLong(area + p, static_cast<LONG>(bytes));
        std::memcpy(area + p + 4, s, bytes);
        p += 4 + bytes;
    };
    auto value = [&](LONG v) {
        PutLong(area + p, 4);
        PutLong(area + p + 4, v);
        p += 8;
    };
    size_t nickUnits = 0;
    while (nick && nickUnits < kNickUnits && nick[nickUnits])
        ++nickUnits;
    text(nick, nickUnits);
    if (p + 8 > kLimit)
        return r;
    value(partner);
    if (roomName) {
        text(roomName->GetString(), static_cast<size_t>(roomName->GetLength()));
    } else {
        PutLong(area + p, 0);
        p += 4;
    }
    // After that longest name p is 124; the zero length then fills bytes 136 to 139, the record's
    // last four.
    if (p + 8 <= kLimit)
        value(roomId);
    else
        PutLong(area + p, 0); // the area has four bytes past the limit for it
    return r;
}

std::array<BYTE, 20> BuildTempManager(WORD operation, LONG userId, LONG targetId, LONG roomId)
{
    std::array<BYTE, 20> r{};
    const WORD size = 20;
    std::memcpy(r.data(), &size, sizeof size);
    std::memcpy(r.data() + 2, &operation, sizeof operation);
    PutLong(r.data() + 8, userId);
    PutLong(r.data() + 12, targetId);
    PutLong(r.data() + 16, roomId);
    return r;
}

RoomAVReport BuildAVReport(LONG first, LONG second, LONG third, LONG roomId)
{
    RoomAVReport r{};
    // The order in the record differs from the parameters: second, room id, first, third.
    r.values[0] = second;
    r.values[1] = roomId;
    r.values[2] = first;
    r.values[3] = third;
    return r;
}
