/*
 * Builds the packets of room request 0x200D. Each builder lays out its data or measures the
 * caller's record, then ends in the helper Request, which checks the size, fills the packet header
 * and the sub-header and passes both on with the data. A refusal at either stage gives an empty
 * packet. Where a record states its own size, that many bytes are taken from its start, so the
 * caller's buffer must really hold them. No state is kept between calls; the session id comes from
 * the context.
 */
#include "room_sub_requests.h"

#include "byte_order.h"
#include "room_sub_header.h"
#include "room_text.h"

#include <cstring>

namespace {

// 16 bytes of leading fields plus a horn block of 1104, itself 80 bytes of fields and 1024 of
// text. BuildHorn writes these sizes out as numbers, so they must change together.
constexpr size_t kHornDataSize = 1120;
constexpr LONG kMaxHornText = 1024;

// Null data passes only with size 0, which is how BuildBareRequest gets a request without data.
// Sub-commands 4 and 5 pass a larger maxSize; the other builders keep the default of 1988.
std::vector<BYTE> Request(const RoomPacketContext& context, RoomRequestSub sub, LONG word4, LONG argument,
                          const void* data, size_t size, size_t maxSize = kMaxRoomRequestData)
{
    if (size > maxSize || (!data && size))
        return {};
    PacketHeader h = RoomHeader(context, RoomMessage::RoomRequest, 0);
    h.word[4] = word4;
    RoomRequestSubHeader s;
    // The cast keeps the bits of a negative argument: 0x00012345 gives low 0x2345 and high 1, and
    // -1 gives 0xFFFF in both halves.
    s.argumentLow = LOWORD(static_cast<DWORD>(argument));
    s.argumentHigh = HIWORD(static_cast<DWORD>(argument));
    s.sessionId = context.sessionId;
    s.subCommand = ToWord(sub);
    return BuildRoomRequest(h, s, static_cast<const BYTE*>(data), size);
}

WORD First16(const void* record) { return GetLE16(static_cast<const BYTE*>(record)); }
// Added as size_t, so two large values cannot wrap to a small size: 40000 and 30000 give 70000,
// which Request refuses. Reads four bytes of the record, which must therefore not be null.
size_t FirstTwo16(const void* record)
{
    return static_cast<size_t>(First16(record)) + GetLE16(static_cast<const BYTE*>(record) + 2);
}

} // namespace

std::vector<BYTE> BuildGift(const RoomPacketContext& context, LONG roomId, const void* gift, LONG flag)
{
    // Tested here because FirstTwo16 reads the record before Request can see the pointer.
    if (!gift)
        return {};
    return Request(context, flag ? RoomRequestSub::GiftFlagged : RoomRequestSub::Gift, roomId, 0, gift,
                   FirstTwo16(gift));
}

std::vector<BYTE> BuildRequest2(const RoomPacketContext& context, LONG roomId, LONG a, LONG b, LONG c)
{
    // Two parts, 12 and 20 bytes long, whose lengths stand in the first two uint16 and add up to
    // the 32 bytes sent. The second part starts at offset 12 and repeats its length; its last
    // eight bytes stay zero.
    BYTE d[32] = {};
    PutLE16(d, 12);
    PutLE16(d + 2, 20);
    PutLE32(d + 4, context.sessionId);
    PutLE32(d + 8, c);
    PutLE16(d + 12, 20);
    // Only the low 16 bits of b are sent: 65537 goes out as 1.
    PutLE16(d + 14, LOWORD(static_cast<DWORD>(b)));
    PutLE32(d + 16, context.sessionId);
    PutLE32(d + 20, a);
    return Request(context, RoomRequestSub::Request2, roomId, 0, d, sizeof d);
}

std::vector<BYTE> BuildRequest3(const RoomPacketContext& context, LONG roomId, LONG value)
{
    BYTE d[8];
    PutLE32(d, 8);
    PutLE32(d + 4, value);
    return Request(context, RoomRequestSub::Request3, roomId, 0, d, sizeof d);
}

std::vector<BYTE> BuildRequest4(const RoomPacketContext& context, LONG roomId, const void* record)
{
    if (!record)
        return {};
    // The sum may reach 4036 here: parts of 3000 and 1000 bytes pass, while BuildGift would refuse
    // them.
    return Request(context, RoomRequestSub::Request4, roomId, 0, record, FirstTwo16(record), kMaxLargeRoomRequestData);
}

std::vector<BYTE> BuildRequest5(const RoomPacketContext& context, LONG roomId, const void* record)
{
    if (!record)
        return {};
    // The size counts from the record's start, so it includes the uint16 that holds it.
    return Request(context, RoomRequestSub::Request5, roomId, 0, record, First16(record), kMaxLargeRoomRequestData);
}

std::vector<BYTE> BuildManagerRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG value,
                                      LONG b)
{
    // Not zeroed, because the writes below cover all 16 bytes; a field left out would send stray
    // stack bytes.
    BYTE d[16];
    PutLE16(d, 16);
    PutLE16(d + 2, LOWORD(static_cast<DWORD>(b)));
    PutLE32(d + 4, context.sessionId);
    PutLE32(d + 8, value);
    PutLE32(d + 12, roomId);
    return Request(context, sub, roomId, 0, d, sizeof d);
}

std::vector<BYTE> BuildExchangePoints(const RoomPacketContext& context, LONG roomId, LONG value)
{
    BYTE d[16];
    PutLE16(d, 16);
    PutLE16(d + 2, 0);
    PutLE32(d + 4, context.sessionId);
    PutLE32(d + 8, context.sessionId);
    PutLE32(d + 12, value);
    return Request(context, RoomRequestSub::ExchangePoints, roomId, 0, d, sizeof d);
}

std::vector<BYTE> BuildRequest8(const RoomPacketContext& context, LONG roomId, const void* record)
{
    if (!record)
        return {};
    return Request(context, RoomRequestSub::Request8, roomId, 0, record, First16(record));
}

std::vector<BYTE> BuildHorn(const RoomPacketContext& context, const void* text, LONG byteLength, LONG roomId, LONG a,
                            LONG b)
{
    // Must come before the copy: 1024 bytes at offset 16 + 80 end exactly at the end of d, at
    // 1120.
    if (byteLength < 0 || byteLength > kMaxHornText || (!text && byteLength))
        return {};
    BYTE d[kHornDataSize] = {};
    PutLE16(d, 16);
    PutLE16(d + 2, 1104);
    PutLE32(d + 4, context.sessionId);
    PutLE32(d + 8, a);
    BYTE* horn = d + 16;
    PutLE32(horn, context.sessionId);
    PutLE32(horn + 4, a);
    PutLE32(horn + 8, b);
    PutLE32(horn + 12, roomId);
    // The dialogs' record goes as it is: its first unit (the kind field, 0)
    // would end a text conversion before the text.
    if (byteLength)
        std::memcpy(horn + 80, text, static_cast<size_t>(byteLength));
    // The whole 1120 bytes go out however short the text is; what was not written is zero.
    return Request(context, RoomRequestSub::Horn, roomId, 0, d, sizeof d);
}

std::vector<BYTE> BuildUpdateUserInfo(const RoomPacketContext& context, const void* record)
{
    if (!record)
        return {};
    return Request(context, RoomRequestSub::UpdateUserInfo, context.roomId, 0, record, First16(record));
}

std::vector<BYTE> BuildBareRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG argument)
{
    return Request(context, sub, context.roomId, argument, nullptr, 0);
}

std::vector<BYTE> BuildDataRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG argument,
                                   const void* data, LONG length)
{
    // Only the sign is tested here; the upper limit and null data with a length are left to
    // Request.
    if (length < 0)
        return {};
    return Request(context, sub, roomId, argument, data, static_cast<size_t>(length));
}

std::vector<BYTE> BuildTextRequest(const RoomPacketContext& context, RoomRequestSub sub, LONG roomId, LONG argument,
                                   const char* text, LONG length)
{
    // The NUL counts towards the limit, so the longest text is 1987 bytes. The test cannot be left
    // to Request, which runs only after the text has been copied into d. Length 0 is accepted,
    // even with a null text, and sends the NUL alone.
    if (length < 0 || static_cast<size_t>(length) + 1 > kMaxRoomRequestData || (!text && length))
        return {};
    BYTE d[kMaxRoomRequestData];
    if (length)
        std::memcpy(d, text, static_cast<size_t>(length));
    d[length] = 0;
    return Request(context, sub, roomId, argument, d, static_cast<size_t>(length) + 1);
}
