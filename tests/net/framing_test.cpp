/*
 * Pins the byte layouts of packets and of the items inside their bodies, in both directions where
 * a writer exists. Bodies are spelled out as literal bytes and run through the TLV and room
 * walkers, whose results are gathered into one comparable item type. The header tests check word
 * positions and lengths worked out by the builders. Lengths announced by a peer must never carry a
 * reader past the bytes it was given.
 */
#include "byte_order.h"
#include "packet_header.h"
#include "room_item.h"
#include "room_sub_header.h"
#include "tlv_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values)
        out.push_back(static_cast<BYTE>(v));
    return out;
}

struct WalkedItem {
    int id;
    int length;
    std::string value;
    // The defaulted comparison lets a whole walk be checked with one EXPECT_EQ, so a missing,
    // extra or reordered item fails as well as a wrong value.
    bool operator==(const WalkedItem&) const = default;
};

std::vector<WalkedItem> WalkTlv(const std::vector<BYTE>& body)
{
    std::vector<WalkedItem> out;
    TlvWalker walker(body.data(), body.size());
    TlvItem item;
    while (walker.Next(item))
        out.push_back({item.tag, item.length, std::string(item.Bytes())});
    return out;
}

std::vector<WalkedItem> WalkRoom(const std::vector<BYTE>& body)
{
    std::vector<WalkedItem> out;
    RoomItemWalker walker(body.data(), body.size());
    RoomItem item;
    while (walker.Next(item))
        out.push_back({item.type, item.length, std::string(reinterpret_cast<const char*>(item.data), item.length)});
    return out;
}

} // namespace

TEST(PacketHeader, WordsAreLittleEndianAtFourTimesTheirIndex)
{
    PacketHeader h;
    // Each word differs in its lowest byte, which makes a misplaced word visible: word 10 is
    // 0x0102030A, so byte 40 must be 0x0A. Word 3 is then made negative, and -2 is stored as FE FF
    // FF FF in bytes 12 to 15.
    for (int i = 0; i < kPacketHeaderWords; ++i)
        h.word[i] = 0x01020300 + i;
    h.word[3] = -2;
    BYTE bytes[kPacketHeaderSize];
    h.Write(bytes);
    EXPECT_EQ(bytes[4], 0x01);
    EXPECT_EQ(bytes[5], 0x03);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(bytes[12], 0xFE);
    EXPECT_EQ(bytes[15], 0xFF);
    EXPECT_EQ(bytes[40], 0x0A);
    PacketHeader back = PacketHeader::Read(bytes);
    for (int i = 0; i < kPacketHeaderWords; ++i)
        EXPECT_EQ(back.word[i], h.word[i]) << "word " << i;
}

TEST(PacketHeader, BuildPacketCountsTheWholePacketInWordZero)
{
    PacketHeader h;
    // A wrong length on purpose: BuildPacket must replace it with 44 + 3 = 47 and leave word 1
    // alone.
    h.word[0] = 999;
    h.word[1] = 8192;
    BYTE body[3] = {7, 8, 9};
    std::vector<BYTE> packet = BuildPacket(h, body, sizeof body);
    ASSERT_EQ(packet.size(), 47u);
    EXPECT_EQ(GetLE32(packet.data()), 47);
    EXPECT_EQ(GetLE32(packet.data() + 4), 8192);
    EXPECT_EQ(packet[44], 7);
    EXPECT_EQ(packet[46], 9);
}

TEST(TlvItem, WalksBodiesAndStopsWhereAnItemWouldRunPastTheEnd)
{
    struct Case {
        const char* name;
        std::vector<BYTE> body;
        std::vector<WalkedItem> expected;
    };
    // An item is a 16-bit tag, a 16-bit length and that many bytes. In the overrun case the second
    // item starts at byte 5 and announces 9 bytes with one left, so the walk ends and keeps the
    // first item.
    const std::vector<Case> cases = {
        {"empty body", {}, {}},
        {"one integer", Bytes({1, 0, 4, 0, 5, 0, 0, 0}), {{1, 4, std::string("\x05\0\0\0", 4)}}},
        {"zero-length item is stepped over by 4", Bytes({2, 0, 0, 0, 3, 0, 1, 0, 'x'}),
         {{2, 0, ""}, {3, 1, "x"}}},
        {"item running past the end is not handled", Bytes({2, 0, 1, 0, 'a', 3, 0, 9, 0, 'b'}),
         {{2, 1, "a"}}},
        {"trailing bytes shorter than an item head", Bytes({2, 0, 1, 0, 'a', 9, 9}), {{2, 1, "a"}}},
        {"negative tag", Bytes({0xFE, 0xFF, 0, 0}), {{-2, 0, ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WalkTlv(c.body), c.expected) << c.name;
}

TEST(TlvItem, WriterProducesTheWalkedLayout)
{
    std::vector<BYTE> body;
    TlvWriter writer(body);
    writer.AddInt(27, 0x11223344);
    writer.AddText(2, "ab");
    writer.AddBytes(3, nullptr, 0);
    EXPECT_EQ(body, Bytes({27, 0, 4, 0, 0x44, 0x33, 0x22, 0x11, 2, 0, 2, 0, 'a', 'b', 3, 0, 0, 0}));
    TlvWalker walker(body.data(), body.size());
    TlvItem item;
    ASSERT_TRUE(walker.Next(item));
    EXPECT_EQ(item.Int(), 0x11223344);
}

TEST(TlvItem, AnIntegerItemShorterThanFourBytesHasNoValue)
{
    // Int must give 0 here and not build a value from the two bytes present, or read on past the
    // item.
    std::vector<BYTE> body = Bytes({1, 0, 2, 0, 0xFF, 0xFF});
    TlvWalker walker(body.data(), body.size());
    TlvItem item;
    ASSERT_TRUE(walker.Next(item));
    EXPECT_FALSE(item.HasInt());
    EXPECT_EQ(item.Int(), 0);
}

TEST(RoomItem, EmptyBodyWalksNoItemsAndRecordsCountWholeOnes)
{
    EXPECT_TRUE(WalkRoom({}).empty());
    std::vector<BYTE> body = Bytes({3, 0, 5, 0, 1, 2, 3, 4, 5, 4, 0, 0, 0});
    EXPECT_EQ(WalkRoom(body), (std::vector<WalkedItem>{{3, 5, "\x01\x02\x03\x04\x05"}, {4, 0, ""}}));
    RoomItemWalker walker(body.data(), body.size());
    RoomItem item;
    ASSERT_TRUE(walker.Next(item));
    // Five bytes hold two whole records of 2, and the odd byte is not counted. A record size of 0
    // gives 0, so no division by zero takes place.
    EXPECT_EQ(item.RecordCount(2), 2u);
    EXPECT_EQ(item.RecordCount(0), 0u);
}

TEST(RoomSubHeader, RequestFormLayout)
{
    PacketHeader h;
    h.word[1] = 0x200D;
    h.word[2] = 77;
    RoomRequestSubHeader sub;
    sub.argumentLow = 0x1234;
    sub.argumentHigh = 0x5678;
    sub.sessionId = 77;
    sub.subCommand = 21;
    BYTE data[2] = {0xAA, 0xBB};
    std::vector<BYTE> p = BuildRoomRequest(h, sub, data, sizeof data);
    // 44 header bytes, 16 of sub-header and 2 of data. The sub-header opens with its own size and
    // the data length, which the builder fills in since the test never sets them.
    ASSERT_EQ(p.size(), 62u);
    EXPECT_EQ(GetLE32(p.data()), 62);
    EXPECT_EQ(std::vector<BYTE>(p.begin() + 44, p.end()),
              Bytes({16, 0, 2, 0, 0x34, 0x12, 0x78, 0x56, 77, 0, 0, 0, 21, 0, 0, 0, 0xAA, 0xBB}));
}

TEST(RoomSubHeader, NotificationFormIsBoundedByTheFrame)
{
    // The sub-header takes bytes 44 to 63, so 70 - 64 = 6 data bytes are really there. dataLength
    // keeps the announced 500, and a reader must go by available instead. A frame of 63 bytes cuts
    // the sub-header itself and is refused.
    std::vector<BYTE> frame(70, 0);
    PutLE16(frame.data() + 44, 20);
    PutLE16(frame.data() + 46, 500); // announces more than the frame holds
    PutLE32(frame.data() + 60, 9);
    RoomNotifySubHeader sub;
    ASSERT_TRUE(ReadRoomNotify(frame.data(), frame.size(), sub));
    EXPECT_EQ(sub.subCommand, 9);
    EXPECT_EQ(sub.dataLength, 500);
    EXPECT_EQ(sub.available, 6u);
    EXPECT_EQ(sub.data, frame.data() + 64);
    EXPECT_FALSE(ReadRoomNotify(frame.data(), 63, sub));
}
