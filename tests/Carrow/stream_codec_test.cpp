// The hall streams' requests and the room list frame. The room lists are
// built by the fake server's own encoder.
#include "byte_order.h"
#include "codec/room_list.h"
#include "codec/stream_requests.h"
#include "hall_stream_wire.h"
#include "hall_wire.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Words = std::array<LONG, 11>;
using Bytes = std::vector<BYTE>;

// Reads eleven words without a check, so the packet must have its full header of 44 bytes.
Words WordsOf(const Bytes& p)
{
    Words w{};
    for (int i = 0; i < 11; ++i)
        w[i] = GetLE32(p.data() + 4 * i);
    return w;
}

Bytes BodyOf(const Bytes& p) { return Bytes(p.begin() + 44, p.end()); }

// Splits the frame as a receiver would: the header from the first 44 bytes, the rest as body. A
// shorter frame would make the size wrap around.
RoomList Decode(const std::string& frame)
{
    PacketHeader h = PacketHeader::Read(reinterpret_cast<const BYTE*>(frame.data()));
    return DecodeRoomList(h, reinterpret_cast<const BYTE*>(frame.data()) + 44, frame.size() - 44);
}

} // namespace

TEST(StreamRequests, OpeningRequestsCarryTheirWords)
{
    struct Case {
        const char* name;
        Bytes packet;
        Words words;
    };
    // These requests are a header and nothing else, so word 0 is 44. The last argument goes to
    // word 10 in all three; only the room list also fills words 7 and 9.
    const Case cases[] = {
        {"room list", BuildRoomListOpen(5, 7, 9, 0x01020304), {44, 8209, 5, 0, 0, 0, 0, 7, 0, 9, 0x01020304}},
        {"event stream", BuildEventStreamOpen(6, 0x01020304), {44, 8215, 6, 0, 0, 0, 0, 0, 0, 0, 0x01020304}},
        {"package stream", BuildPackageStreamOpen(5, 0x01020304), {44, 8213, 5, 0, 0, 0, 0, 0, 0, 0, 0x01020304}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordsOf(c.packet), c.words) << c.name;
        EXPECT_EQ(c.packet.size(), 44u) << c.name;
    }
}

TEST(StreamRequests, AccountStreamSendsItsJsonWithoutSpacesAndANul)
{
    // The space inside the text is removed and the quote gets a backslash, while the line breaks
    // between the members stay.
    EXPECT_EQ(AccountStreamJson(42, "a b\"c"), "{\n\"userid\":42,\n\"sign\":\"ab\\\"c\"\n}");
    Bytes packet = BuildAccountStreamOpen(42, 3, "s");
    std::string json = "{\n\"userid\":42,\n\"sign\":\"s\"\n}";
    // The 1 is for the NUL after the JSON, which belongs to the body and is counted in word 0.
    EXPECT_EQ(WordsOf(packet), (Words{static_cast<LONG>(44 + json.size() + 1), 8214, 42, 0, 0, 0, 0, 0, 0, 0, 3}));
    Bytes body(json.begin(), json.end());
    body.push_back(0);
    EXPECT_EQ(BodyOf(packet), body);
}

TEST(StreamRequests, ServiceRequestsLayTheirValuesOut)
{
    // Both sets differ only in the fourth value, which decides between the two forms.
    ServiceRequestValues first{0x11, 0x22, 0x33, 0, "hi"};
    ServiceRequestValues second{0x11, 0x22, 0x33, 0x44, "hi"};
    struct Case {
        const char* name;
        Bytes packet;
        LONG command;
        Bytes body;
    };
    // The fixed part is 72 bytes, and its first number says so; the next is the length of the
    // text, 2, then comes the 9. After 64 zero bytes the text follows at offset 72 without a NUL.
    Bytes open = {72, 0, 2, 0, 9, 0, 0, 0};
    open.resize(8 + 64, 0);
    open.push_back('h');
    open.push_back('i');
    // A send is a 16-byte head with the session and the form number, then a block that begins with
    // its own length, 20 or 28, which the head repeats at byte 2. In the second form 0x44 takes
    // the place 0x22 has in the first, and 0x22 moves to the last four bytes.
    const Case cases[] = {
        {"open", BuildServiceOpen(9, "hi"), 24577, open},
        {"send, first form", BuildServiceSend(9, 77, first), 24578,
         {16, 0, 20, 0, 9, 0, 0, 0, 77, 0, 0, 0, 0x02, 0x75, 0, 0,               // 29954
          20, 0, 0x33, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"send, second form", BuildServiceSend(9, 77, second), 24578,
         {16, 0, 28, 0, 9, 0, 0, 0, 77, 0, 0, 0, 0x03, 0x75, 0, 0,               // 29955
          28, 0, 0x33, 0, 0x11, 0, 0, 0, 0x44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x22, 0, 0, 0}},
        {"close", BuildServiceClose(9, 77), 24580, {72, 0, 0, 0, 9, 0, 0, 0, 77, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The words not named here are zero, so the comparison also checks that words 2 to 10 of
        // these packets stay empty.
        Words words{static_cast<LONG>(44 + c.body.size()), c.command};
        EXPECT_EQ(WordsOf(c.packet), words) << c.name;
        EXPECT_EQ(BodyOf(c.packet), c.body) << c.name;
    }
    // 116 is the 44 bytes of header and the 72 of the fixed part.
    EXPECT_EQ(BuildServiceOpen(9, std::string(200, 'x')).size(), 116u + 128) << "the text is cut to 128 bytes";
}

TEST(RoomListFrame, FieldsLandInTheirRecords)
{
    fake::RoomListScript script;
    script.version = 12;
    fake::FakeChannel channel{3, "热门频道", 0x1234, 1, 3, 3, "http://web/ch3", 0xFF00};
    script.channels = {channel};
    fake::FakeRoom room;
    room.tag100 = 3;
    room.roomId = 10001;
    room.name = "测试房间";
    room.sortOrder = 9;
    // The decoded record has the address in its status field and the port in tag114, as the checks
    // below show.
    room.address = fake::Loopback(5);
    room.secondName = "二";
    room.tag113 = 7;
    room.port = 1600;
    room.roomKind = 103, room.partnerId = 104, room.tag106 = 106, room.tag107 = 107;
    room.tag109 = 109, room.tag110 = 110, room.tag111 = 111;
    script.rooms = {room};
    RoomList list = Decode(fake::RoomListFrame(script));
    EXPECT_EQ(list.version, 12);
    ASSERT_EQ(list.channels.size(), 1u);
    const HallChannelRecord& c = list.channels[0];
    EXPECT_EQ(c.channelId, 3);
    EXPECT_EQ(std::u16string(c.name), u"热门频道");
    EXPECT_EQ(c.tag74, 0x1234);
    EXPECT_EQ(c.tag75, 1);
    EXPECT_EQ(c.tag76, 3);
    EXPECT_EQ(c.tag77, 3);
    EXPECT_EQ(std::u16string(c.text), u"http://web/ch3");
    EXPECT_EQ(c.tag79, 0xFF00);
    ASSERT_EQ(list.rooms.size(), 1u);
    const HallRoomRecord& r = list.rooms[0];
    EXPECT_EQ(r.tag100, 3);
    EXPECT_EQ(r.roomId, 10001);
    EXPECT_EQ(std::u16string(r.name), u"测试房间");
    EXPECT_EQ(r.sortOrder, 9);
    // The field is signed, so the address is cast back before it is compared.
    EXPECT_EQ(static_cast<DWORD>(r.status), fake::Loopback(5));
    EXPECT_EQ(std::u16string(r.secondName), u"二");
    EXPECT_EQ(r.tag113, 7);
    EXPECT_EQ(r.tag114, 1600);
    // Compared as two lists of seven in the same order; a field added to one needs its value at
    // the same place in the other.
    const LONG others[] = {r.roomKind, r.partnerId, r.tag106, r.tag107, r.tag109, r.tag110, r.tag111};
    const LONG expected[] = {103, 104, 106, 107, 109, 110, 111};
    EXPECT_TRUE(std::equal(std::begin(others), std::end(others), std::begin(expected)));
}

TEST(RoomListFrame, OnlyAnnouncedAndClosedRecordsCount)
{
    fake::RoomListScript script;
    script.channels = {{1, "one"}, {2, "two"}};
    script.rooms = {fake::FakeRoom{0, 5, "a"}, fake::FakeRoom{0, 6, "b"}, fake::FakeRoom{0, 7, "c"}};
    script.announcedChannels = 1; // the second channel is not opened: its fields go nowhere
    // More than were sent, so the number in the header is only an upper limit: a room counts once
    // its record is closed, which gives three here.
    script.announcedRooms = 5;
    // A name while no channel is open, then a room that is never closed.
    script.extraItems = fake::TextItem(73, "stray") + fake::IntItem(70, 2) + fake::IntItem(101, 99);
    RoomList list = Decode(fake::RoomListFrame(script));
    ASSERT_EQ(list.channels.size(), 1u);
    EXPECT_EQ(std::u16string(list.channels[0].name), u"one");
    ASSERT_EQ(list.rooms.size(), 3u);
    // The last one is still room 7; the unfinished room 99 has not been added behind it.
    EXPECT_EQ(list.rooms[2].roomId, 7);
}

TEST(RoomListFrame, TextsAreCutToTheirFieldsAndWildCountsStayBounded)
{
    fake::RoomListScript script;
    script.channels = {{1, std::string(100, 'n'), 0, 0, 0, 0, std::string(300, 't')}};
    // The largest positive LONG. Reserving memory for that many records would fail or take far too
    // much, so the decoder must bound the count by the size of the body.
    script.announcedChannels = 0x7FFFFFFF;
    script.announcedRooms = 0x7FFFFFFF;
    RoomList list = Decode(fake::RoomListFrame(script));
    ASSERT_EQ(list.channels.size(), 1u);
    // 31 and 127 units are left of 100 and 300, each text ending with its NUL inside the field.
    EXPECT_EQ(std::u16string(list.channels[0].name), std::u16string(31, u'n'));
    EXPECT_EQ(std::u16string(list.channels[0].text), std::u16string(127, u't'));
    EXPECT_LE(list.channels.capacity(), 100u) << "room for what the body can hold, not for the header's count";
}
