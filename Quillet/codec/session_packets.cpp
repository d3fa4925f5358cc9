/*
 * Builds the packets for entering, keeping alive and leaving a room. Each builder gets a header
 * from RoomHeader for the whole packet's size, sets the words its message needs, writes the header
 * and then fills the body, if there is one. The buffers start zeroed, so a field that is not set
 * goes out as zero. The user's and the names' texts pass through WideToUtf8Field, which cuts them
 * to their wire fields.
 */
#include "session_packets.h"

#include "byte_order.h"
#include "room_text.h"

#include <cstring>

void WriteWireUser(BYTE* out, const RoomUserRecord& user)
{
    // Clears the gaps no write below reaches: offsets 0 to 3, 120 to 131, 152 to 159 and 164 to
    // 167. The caller's buffer must have kWireUserSize bytes.
    std::memset(out, 0, kWireUserSize);
    PutLE32(out + 4, user.stateBits);
    PutLE32(out + 8, user.userId);
    WideToUtf8Field(out + 12, 64, reinterpret_cast<const BYTE*>(user.name), sizeof user.name);
    WideToUtf8Field(out + 76, 44, reinterpret_cast<const BYTE*>(user.secondText), sizeof user.secondText);
    PutLE32(out + 132, user.eventWordA);
    PutLE32(out + 136, user.eventWordB);
    PutLE32(out + 140, static_cast<LONG>(user.roleWord));
    PutLE32(out + 144, user.value1);
    PutLE32(out + 148, user.value2);
    PutLE32(out + 160, user.balance);
    PutLE16(out + 168, user.pairValue1);
    PutLE16(out + 170, user.pairValue2);
}

TwoPartPacket<236> BuildJoin(const RoomPacketContext& context, LONG roomId, LONG reconnectCount, LONG enterValue,
                             const RoomUserRecord& own, const RoomLoginRecord& login)
{
    TwoPartPacket<236> p;
    // The size counts both parts: 44 bytes of header and 236 of body.
    PacketHeader h = RoomHeader(context, RoomMessage::Join, 280);
    h.word[2] = own.userId;
    h.word[4] = roomId;
    h.word[5] = reconnectCount;
    h.word[8] = enterValue;
    h.Write(p.header.data());
    WriteWireUser(p.body.data(), own);
    // The user record takes 172 of the 236 body bytes, so loginData must fit in the remaining 64.
    std::memcpy(p.body.data() + kWireUserSize, login.loginData, sizeof login.loginData);
    return p;
}

TwoPartPacket<76> BuildJoinNames(const RoomPacketContext& context, LONG ownUserId, LONG roomId,
                                 const RoomUserExtra& extra)
{
    TwoPartPacket<76> p;
    PacketHeader h = RoomHeader(context, RoomMessage::JoinNames, 120);
    h.word[2] = ownUserId;
    h.word[4] = roomId;
    h.Write(p.header.data());
    BYTE* b = p.body.data();
    PutLE32(b, ownUserId);
    PutLE32(b + 4, extra.namesFlag);
    // The two text fields run from 8 to 39 and from 40 to 71; the value after them ends the body
    // at 76.
    WideToUtf8Field(b + 8, 32, reinterpret_cast<const BYTE*>(extra.firstText), sizeof extra.firstText);
    WideToUtf8Field(b + 40, 32, reinterpret_cast<const BYTE*>(extra.secondText), sizeof extra.secondText);
    PutLE32(b + 72, extra.value);
    return p;
}

std::array<BYTE, 180> BuildLogin(const RoomPacketContext& context, LONG roomId, LONG loginValue,
                                 const RoomLoginRecord& login)
{
    std::array<BYTE, 180> p{};
    PacketHeader h = RoomHeader(context, RoomMessage::Login, p.size());
    h.word[4] = roomId;
    h.word[9] = loginValue;
    h.Write(p.data());
    // Copied as it lies in memory, so the layout of RoomLoginRecord is the wire layout. A change
    // to the struct changes the packet, and more than the 136 bytes left after the header would
    // run past the array.
    std::memcpy(p.data() + kPacketHeaderSize, &login, sizeof login);
    return p;
}

std::array<BYTE, 72> BuildKeepAlive(const RoomPacketContext& context, LONG counter, LONG roomId, LONG first,
                                    LONG second)
{
    std::array<BYTE, 72> p{};
    PacketHeader h = RoomHeader(context, RoomMessage::KeepAlive, p.size());
    // Word 4 is not set here as it is in the builders above; the room id travels in the body
    // instead.
    h.word[9] = counter;
    h.Write(p.data());
    BYTE* b = p.data() + kPacketHeaderSize;
    PutLE32(b, context.sessionId);
    PutLE32(b + 4, first);
    PutLE32(b + 8, roomId);
    // With first 0 and second 7, both go out as 0.
    PutLE32(b + 12, first ? second : 0);
    return p;
}

std::array<BYTE, kPacketHeaderSize> BuildQuit(const RoomPacketContext& context, LONG roomId, LONG value)
{
    std::array<BYTE, kPacketHeaderSize> p{};
    PacketHeader h = RoomHeader(context, RoomMessage::Quit, p.size());
    h.word[4] = roomId;
    h.word[5] = value;
    h.word[9] = ToWord(RoomMessage::Quit);
    h.Write(p.data());
    return p;
}

// Takes no room id, unlike BuildQuit: apart from word 9, the packet carries only what RoomHeader
// puts in.
std::array<BYTE, kPacketHeaderSize> BuildLeave(const RoomPacketContext& context)
{
    std::array<BYTE, kPacketHeaderSize> p{};
    PacketHeader h = RoomHeader(context, RoomMessage::Leave, p.size());
    h.word[9] = ToWord(RoomMessage::Leave);
    h.Write(p.data());
    return p;
}
