/*
 * Packs a gift's fields into the head at fixed byte offsets, then appends each name as a byte
 * length followed by its UTF-16 units, without a terminator.
 */
#include "gift_request.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
void Put(GiftRequestBytes& out, size_t offset, T value)
{
    // Nothing checks the bounds here, so offset plus size must stay within the buffer.
    std::memcpy(out.data() + offset, &value, sizeof value);
}

} // namespace

GiftRequestBytes BuildGiftRequest(const GiftRequestFields& f)
{
    GiftRequestBytes out{};
    Put<WORD>(out, 0, static_cast<WORD>(kGiftRequestHead));
    Put<LONG>(out, 4, f.senderId);
    Put<LONG>(out, 8, f.receiverId);
    Put<LONG>(out, 12, f.propId);
    Put<LONG>(out, 16, f.count);
    Put<LONG>(out, 20, f.money);
    Put<LONG>(out, 24, f.value);
    Put<WORD>(out, 32, f.receiverClass);
    Put<BYTE>(out, 34, f.flag);
    Put<LONG>(out, 36, f.amount);
    size_t at = kGiftRequestHead;
    for (const CString& name : f.names) {
        if (at + 4 > out.size())
            break;
        // Three units take 4 + 6 bytes, so the name after them starts at 54.
        const size_t room = (out.size() - at - 4) / 2;
        const size_t units = std::min(static_cast<size_t>(name.GetLength()), room);
        const LONG bytes = static_cast<LONG>(units * 2);
        Put<LONG>(out, at, bytes);
        std::memcpy(out.data() + at + 4, name.GetString(), units * 2);
        at += 4 + units * 2;
    }
    // Known only after the loop; at most 1024 - 44 = 980, which fits a WORD.
    Put<WORD>(out, 2, static_cast<WORD>(at - kGiftRequestHead));
    return out;
}
