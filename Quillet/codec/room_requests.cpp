/*
 * Builds the session's outgoing requests as finished byte vectors; sending them is left to the
 * caller. Each builder checks its input, gets a zeroed packet with a filled header from Packet,
 * and then writes its body in little-endian order behind that header. An empty vector means the
 * input was refused, so a caller must test for it before sending. Since packets start zeroed, gaps
 * and unused tails go out as zeros.
 */
#include "room_requests.h"

#include "byte_order.h"
#include "room_data_kinds.h"
#include "room_text.h"

#include <cstring>

namespace {

// The record starts 28 bytes into the body, so 584 - 28 - 512 leaves 44 bytes for the header.
constexpr LONG kMaxChat = 512;
constexpr LONG kMaxPassword = 64;
// With the 72 bytes that BuildTempManager adds, the largest packet is 2048 bytes.
constexpr LONG kMaxTempManagerData = 1976;

// A zeroed packet of `length` bytes with its header; word 4 as given.
std::vector<BYTE> Packet(const RoomPacketContext& context, RoomMessage id, size_t length, LONG word4)
{
    std::vector<BYTE> p(length);
    PacketHeader h = RoomHeader(context, id, length);
    h.word[4] = word4;
    h.Write(p.data());
    return p;
}

// Caller data of `length` bytes: usable when the length is not negative and
// the pointer is there for a non-empty length.
bool Usable(const void* data, LONG length) { return length >= 0 && (data || length == 0); }

} // namespace

std::vector<BYTE> BuildChat(const RoomPacketContext& context, const void* record, LONG length, LONG roomId,
                            LONG target, LONG secondTarget, DWORD tick)
{
    if (!Usable(record, length) || length > kMaxChat)
        return {};
    // The packet has its full size however short the record is. The room id goes out twice, in
    // header word 4 and in the body.
    std::vector<BYTE> p = Packet(context, RoomMessage::Chat, 584, roomId);
    BYTE* b = p.data() + kPacketHeaderSize;
    PutLE32(b + 4, target);
    PutLE32(b + 8, static_cast<LONG>(tick));
    PutLE32(b + 12, context.sessionId);
    PutLE32(b + 16, secondTarget);
    PutLE32(b + 20, roomId);
    if (length)
        std::memcpy(b + 28, record, static_cast<size_t>(length));
    return p;
}

std::vector<BYTE> BuildRoomPassword(const RoomPacketContext& context, const char* text, LONG length, LONG roomId)
{
    if (!Usable(text, length) || length > kMaxPassword)
        return {};
    // This packet grows with the text: exactly length bytes follow the header, and no terminator
    // is added.
    std::vector<BYTE> p = Packet(context, RoomMessage::RoomPassword, kPacketHeaderSize + length, roomId);
    if (length)
        std::memcpy(p.data() + kPacketHeaderSize, text, static_cast<size_t>(length));
    return p;
}

std::vector<BYTE> BuildWord4Request(const RoomPacketContext& context, RoomMessage id, LONG word4)
{
    return Packet(context, id, kPacketHeaderSize, word4);
}

std::vector<BYTE> BuildUserCommand(const RoomPacketContext& context, RoomMessage id, const void* record, size_t size)
{
    if (!record)
        return {};
    const BYTE* r = static_cast<const BYTE*>(record);
    // Word 4 repeats the record's second LONG, so the record must hold at least 8 bytes even
    // though size is not checked here.
    std::vector<BYTE> p = Packet(context, id, kPacketHeaderSize + size, GetLE32(r + 4));
    std::memcpy(p.data() + kPacketHeaderSize, r, size);
    return p;
}

std::vector<BYTE> BuildSettings2007(const RoomPacketContext& context, const LONG* values)
{
    if (!values)
        return {};
    std::vector<BYTE> p = Packet(context, RoomMessage::Settings2007, 412, 0);
    // The caller must supply all 92 values; at 4 bytes each they fill 368 of the 412 bytes, behind
    // the header.
    for (int i = 0; i < 92; ++i)
        PutLE32(p.data() + kPacketHeaderSize + 4 * i, values[i]);
    return p;
}

std::vector<BYTE> BuildData(const RoomPacketContext& context, const void* data, LONG byteLength, LONG roomId,
                            LONG kind, LONG value)
{
    const size_t field = RoomDataField(kind);
    // Usable rejects a negative length before the cast could turn it into a huge size. For text
    // kinds the limit applies to the UTF-16 bytes given, not to the UTF-8 that results.
    if (!Usable(data, byteLength) || static_cast<size_t>(byteLength) > field)
        return {};
    // The size depends on the kind alone: 124 + 1024 = 1148 bytes for kind 4, and 124 + 512 = 636
    // for the others.
    std::vector<BYTE> p = Packet(context, RoomMessage::Data, 124 + field, roomId);
    BYTE* b = p.data() + kPacketHeaderSize;
    PutLE32(b, context.sessionId);
    PutLE32(b + 4, kind);
    PutLE32(b + 8, value);
    PutLE32(b + 12, roomId);
    // With no data the pointer may be null, so neither copy below may run; the field stays zero.
    if (byteLength == 0)
        return p;
    if (IsTextRoomData(kind))
        WideToUtf8Field(p.data() + 124, field, static_cast<const BYTE*>(data), static_cast<size_t>(byteLength));
    else
        std::memcpy(p.data() + 124, data, static_cast<size_t>(byteLength));
    return p;
}

std::vector<BYTE> BuildRequest2010(const RoomPacketContext& context, const void* record)
{
    if (!record)
        return {};
    // Here word 4 comes from the record's first LONG, unlike BuildUserCommand, which takes the
    // second. The record must hold 16 bytes.
    std::vector<BYTE> p = Packet(context, RoomMessage::Request2010, 60, GetLE32(static_cast<const BYTE*>(record)));
    std::memcpy(p.data() + kPacketHeaderSize, record, 16);
    return p;
}

std::vector<BYTE> BuildRoomRecordRequest(const RoomPacketContext& context, RoomMessage id, LONG roomId,
                                         const void* record, size_t size)
{
    if (!record)
        return {};
    // The room id is passed in by the caller and not taken from the record, whose bytes are copied
    // as they are.
    std::vector<BYTE> p = Packet(context, id, kPacketHeaderSize + size, roomId);
    std::memcpy(p.data() + kPacketHeaderSize, record, size);
    return p;
}

std::vector<BYTE> BuildQueryUserIp(const RoomPacketContext& context, LONG value, LONG secondValue)
{
    std::vector<BYTE> p = Packet(context, RoomMessage::QueryUserIp, kPacketHeaderSize, value);
    // Offset 20 lies inside the header: it is word 5, directly behind word 4 at offset 16.
    PutLE32(p.data() + 20, secondValue);
    return p;
}

std::vector<BYTE> BuildThreeValueRequest(const RoomPacketContext& context, RoomMessage id, LONG value,
                                         const LONG* values)
{
    if (!values)
        return {};
    std::vector<BYTE> p = Packet(context, id, 56, value);
    // The three values are 12 bytes and end the 56-byte packet.
    for (int i = 0; i < 3; ++i)
        PutLE32(p.data() + kPacketHeaderSize + 4 * i, values[i]);
    return p;
}

std::vector<BYTE> BuildInvisible(const RoomPacketContext& context, LONG roomId, LONG sessionId, LONG on)
{
    // Only the session's own id is accepted, and on must be exactly 0 or 1, since it selects the
    // message id and no body carries it.
    if (sessionId != context.sessionId || (on != 0 && on != 1))
        return {};
    return Packet(context, on ? RoomMessage::InvisibleOn : RoomMessage::InvisibleOff, kPacketHeaderSize, roomId);
}

std::vector<BYTE> BuildFindUser(const RoomPacketContext& context, LONG userId)
{
    // The room comes from the context, so it must be current when this is called.
    std::vector<BYTE> p = Packet(context, RoomMessage::FindUser, 56, context.roomId);
    PutLE32(p.data() + 48, userId);
    return p;
}

std::vector<BYTE> BuildTempManager(const RoomPacketContext& context, LONG value, const void* data, LONG length)
{
    if (!Usable(data, length) || length > kMaxTempManagerData)
        return {};
    // The data starts 16 bytes into the body, and the fixed 72 bytes also cover the header and a
    // zeroed tail behind the data.
    std::vector<BYTE> p = Packet(context, RoomMessage::SetTempManager, 72 + static_cast<size_t>(length), context.roomId);
    BYTE* b = p.data() + kPacketHeaderSize;
    PutLE16(b, 16);
    // The limit of 1976 checked above keeps the length within 16 bits.
    PutLE16(b + 2, static_cast<WORD>(length));
    PutLE32(b + 8, value);
    PutLE32(b + 12, context.sessionId);
    if (length)
        std::memcpy(b + 16, data, static_cast<size_t>(length));
    return p;
}
