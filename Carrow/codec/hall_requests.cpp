/*
 * Packs polls and queries into ready-to-send packets without touching shared state. Each builder
 * takes its header from Header, puts its arguments into the words its command uses, and has
 * BuildPacket join header and body, with Bare for requests that have none. Everything comes in
 * through the context and the arguments, so the caller must collect these first.
 */
#include "hall_requests.h"

#include "byte_order.h"
#include "hall_command.h"
#include "packet_header.h"

namespace {

PacketHeader Header(const HallRequestContext& c, HallCommand command, bool withVersion)
{
    PacketHeader h;
    h.word[1] = ToWord(command);
    h.word[2] = c.userId;
    // Left out for some commands, whose word 10 then keeps the header's default.
    if (withVersion)
        h.word[10] = c.clientVersion;
    return h;
}

std::vector<BYTE> Bare(const PacketHeader& h) { return BuildPacket(h, nullptr, 0); }

// Keeps the low 16 bits and extends their sign: 0xFFFF becomes -1, 0x7FFF stays 32767.
LONG Signed16(LPARAM v) { return static_cast<SHORT>(static_cast<WORD>(v & 0xFFFF)); }

} // namespace

std::vector<BYTE> BuildQueryValueRequest(const HallRequestContext& c)
{
    return Bare(Header(c, HallCommand::QueryValue, false));
}

std::vector<BYTE> BuildNoticeRequest(const HallRequestContext& c, LONG kind0, LONG kind1, LONG kind2)
{
    PacketHeader h = Header(c, HallCommand::GetNotice, true);
    h.word[4] = kind0;
    h.word[5] = kind1;
    h.word[6] = kind2;
    return Bare(h);
}

std::vector<BYTE> BuildQueryIdRequest(const HallRequestContext& c, LONG id, LONG value)
{
    PacketHeader h = Header(c, HallCommand::QueryId, false);
    // Word 4 lies at byte 16, the place UdpRequest compares when it is given a match.
    h.word[4] = id;
    h.word[9] = value;
    return Bare(h);
}

std::vector<BYTE> BuildIdListRequest(const HallRequestContext& c, LONG a, LONG b, WPARAM wParam)
{
    PacketHeader h = Header(c, HallCommand::GetIdList, true);
    h.word[6] = a;
    h.word[7] = b;
    h.word[9] = static_cast<LONG>(wParam);
    return Bare(h);
}

std::vector<BYTE> BuildBulletinRequest(const HallRequestContext& c, LONG version1, LONG version2, LONG version3)
{
    PacketHeader h = Header(c, HallCommand::GetBulletins, true);
    h.word[4] = version1;
    h.word[5] = version2;
    h.word[6] = version3;
    return Bare(h);
}

// The one builder here whose body comes from the caller; the others fix their own layout.
std::vector<BYTE> BuildReportRequest(const HallRequestContext& c, LONG value, const BYTE* data, size_t size)
{
    PacketHeader h = Header(c, HallCommand::Report, false);
    h.word[3] = value;
    return BuildPacket(h, data, size);
}

std::vector<BYTE> BuildStatusPollRequest(const HallRequestContext& c, WPARAM wParam, LPARAM lParam)
{
    PacketHeader h = Header(c, HallCommand::StatusPoll, true);
    h.word[4] = static_cast<LONG>(wParam);
    h.word[9] = static_cast<LONG>(lParam);
    return Bare(h);
}

std::vector<BYTE> BuildRoomServerQuery(const HallRequestContext& c, WPARAM wParam, LPARAM lParam)
{
    BYTE body[20] = {};
    // The body opens with its own length, 20, as a 16-bit value. The last four bytes are never
    // written and go out as zero.
    PutLE16(body, 20);
    PutLE16(body + 2, 1);
    PutLE32(body + 4, c.listValue);
    PutLE32(body + 8, static_cast<LONG>(wParam));
    PutLE32(body + 12, static_cast<LONG>(lParam));
    return BuildPacket(Header(c, HallCommand::QueryRoomServer, false), body, sizeof body);
}

std::vector<BYTE> BuildTextQuery(const HallRequestContext& c, WPARAM wParam, LPARAM lParam)
{
    PacketHeader h = Header(c, HallCommand::TextQuery, false);
    // Cast to DWORD before the shift, so the high half stays within 0 to 65535. An lParam of
    // 0x0005FFFE puts 5 in word 4 and -2 in word 5; a high half of 0 falls back to listValue.
    LONG high = static_cast<LONG>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
    h.word[4] = high != 0 ? high : c.listValue;
    h.word[5] = Signed16(lParam);
    BYTE body[4] = {};
    PutLE32(body, static_cast<LONG>(wParam));
    return BuildPacket(h, body, sizeof body);
}

std::vector<BYTE> BuildTextQuery2(const HallRequestContext& c, LONG command, LPARAM lParam)
{
    // The id arrives as a number because two commands use this builder; an enum with a fixed
    // underlying type can hold either.
    PacketHeader h = Header(c, static_cast<HallCommand>(command), false);
    // Here the low half picks word 4, unlike BuildTextQuery, which takes the high half. 0 again
    // means listValue.
    LONG low = Signed16(lParam);
    h.word[4] = low != 0 ? low : c.listValue;
    BYTE body[4] = {};
    return BuildPacket(h, body, sizeof body);
}

std::vector<BYTE> BuildChannelKeepAlive(const HallRequestContext& c, LONG counter, LONG pairA, LONG pairB,
                                        DWORD tickCount, DWORD localAddress)
{
    PacketHeader h = Header(c, HallCommand::ChannelKeepAlive, true);
    h.word[4] = counter;
    h.word[5] = pairA;
    h.word[6] = 201;
    h.word[8] = pairB;
    // DispatchReply subtracts this word of the reply from the current tick count to get the round
    // trip.
    h.word[9] = static_cast<LONG>(tickCount);
    BYTE body[8] = {};
    // A 16-bit 4 comes first, bytes 2 and 3 stay zero, and the address fills the last four.
    PutLE16(body, 4);
    PutLE32(body + 4, static_cast<LONG>(localAddress));
    return BuildPacket(h, body, sizeof body);
}
