// The hall's TCP streams against the fake hall: the room list that the
// client login opens, the event, package and account streams and the
// service connection.
#include "carrow_test_support.h"
#include "hall_stream_wire.h"

#include <cstring>

namespace {

// Rooms are added in the order of their ids, so rooms[2] of the decoded list is 10003. The names
// are plain strings here and are compared as UTF-16 after decoding.
fake::RoomListScript TwoChannelsThreeRooms(uint32_t address, int32_t version)
{
    fake::RoomListScript list;
    list.version = version;
    list.channels = {{1, "热门频道"}, {2, "音乐频道"}};
    for (int32_t id : {10001, 10002, 10003}) {
        fake::FakeRoom room;
        room.roomId = id;
        room.name = "房间" + std::to_string(id);
        room.address = address;
        room.port = 1600;
        list.rooms.push_back(room);
    }
    return list;
}

// Gives the latest request with this command, or a default message if there is none, so callers
// first wait for something that follows the request.
fake::HallMessage LastStreamRequest(fake::FakeHallServer& server, int32_t command)
{
    fake::HallMessage last;
    for (const fake::HallMessage& m : server.streams().Requests())
        if (m.command() == command)
            last = m;
    return last;
}

class CarrowStreams : public CarrowAgainstFakeHall {
protected:
    // A failed ASSERT in here leaves only LogIn, not the test that called it. Scripts for the room
    // list and the events are set before this call, because the login opens the room list by
    // itself and the first list then starts the event stream.
    void LogIn(int32_t listValue = 4)
    {
        fake::ClientLoginScript script;
        script.listValue = listValue;
        server.SetClientLogin(script);
        StartCarrow();
        carrow.Login(0x01000001, 0, 0, 0, 0);
        ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    }
};

} // namespace

TEST_F(CarrowStreams, TheClientLoginOpensTheRoomListWhichArrivesDecoded)
{
    server.streams().SetRoomList(TwoChannelsThreeRooms(fake::Loopback(9), 5));
    LogIn();
    ASSERT_TRUE(sink.WaitFor("OnRoomList"));
    ASSERT_EQ(sink.channels.size(), 2u);
    EXPECT_EQ(sink.channels[1].channelId, 2);
    EXPECT_EQ(std::u16string(sink.channels[1].name), u"音乐频道");
    ASSERT_EQ(sink.rooms.size(), 3u);
    EXPECT_EQ(sink.rooms[2].roomId, 10003);
    EXPECT_EQ(std::u16string(sink.rooms[2].name), u"房间10003");
    EXPECT_EQ(static_cast<DWORD>(sink.rooms[2].status), fake::Loopback(9));
    EXPECT_EQ(sink.rooms[2].tag114, 1600);

    fake::HallMessage open = LastStreamRequest(server, 8209);
    EXPECT_EQ(open.raw.size(), 44u);
    EXPECT_EQ(open.word[2], 555);
    EXPECT_EQ(open.word[7], 0) << "no list seen yet";
    EXPECT_EQ(open.word[9], 4) << "the list value of the client login";
    EXPECT_EQ(open.word[10], 0x01000001);
    // The first list starts the status poll and the event stream.
    EXPECT_TRUE(server.WaitFor(8452, 1));
    EXPECT_TRUE(server.streams().WaitFor(8215, 1));
}

TEST_F(CarrowStreams, EventRecordsNeverMoreThanTheBodyHolds)
{
    std::string first(248, 'a'), second(248, 'b');
    // Two records of 248 bytes make a body of 496, so the result is 2 although the server
    // announces 50.
    server.streams().SetEventRecords({first, second}, 50); // announces 50
    LogIn();
    ASSERT_TRUE(sink.WaitFor("OnEventRecords"));
    EXPECT_EQ(sink.LastResult("OnEventRecords"), 2);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1], second);
    fake::HallMessage open = LastStreamRequest(server, 8215);
    EXPECT_EQ(open.raw.size(), 44u);
    EXPECT_EQ(open.word[10], 0x01000001);
}

TEST_F(CarrowStreams, AccountStreamSendsTheSignAndReportsTheItems)
{
    server.streams().SetAccountJson(
        R"({"errorno": 0, "userid": 77, "info": [{"ID": 1, "NUM": 5}, {"ID": 2, "NUM": 6}]})");
    LogIn();
    // The space in the sign is dropped before sending, so the body below carries "sign"; its
    // closing NUL is part of the comparison as well.
    carrow.OpenAccountStream(77, "si gn");
    ASSERT_TRUE(sink.WaitFor("OnAccountStream"));
    ASSERT_EQ(sink.accountItems.size(), 2u);
    EXPECT_EQ(sink.accountItems[1].id, 2);
    EXPECT_EQ(sink.accountItems[1].num, 6);
    fake::HallMessage open = LastStreamRequest(server, 8214);
    EXPECT_EQ(open.word[2], 77);
    EXPECT_EQ(open.body, std::string("{\n\"userid\":77,\n\"sign\":\"sign\"\n}") + '\0');

    server.streams().SetAccountJson(R"({"errorno": 2})");
    carrow.OpenAccountStream(77, "sign");
    // The wait is for the second call, as the first answer is already recorded; errorno 2 turns
    // into result 0.
    ASSERT_TRUE(sink.WaitFor("OnAccountStream", 2));
    EXPECT_EQ(sink.LastResult("OnAccountStream"), 0);
}

TEST_F(CarrowStreams, ServiceRequestOpensSendsAndCloses)
{
    LogIn();
    EXPECT_EQ(carrow.SetServiceRequestEx(11, 12, 13, 14, "service text", 12), 1);
    ASSERT_TRUE(server.streams().WaitFor(24580, 1));
    std::vector<int32_t> commands;
    // The room list request is recorded in the same list; its command, 8209, lies below 24577 and
    // is left out, as is the event stream's 8215.
    for (const fake::HallMessage& m : server.streams().Requests())
        if (m.command() >= 24577)
            commands.push_back(m.command());
    EXPECT_EQ(commands, (std::vector<int32_t>{24577, 24578, 24580}));
    fake::HallMessage open = LastStreamRequest(server, 24577);
    // The packet is the 44-byte header, 72 bytes of fixed fields and the 12 bytes of text, 128 in
    // all, which is why the text starts at 72 in the body.
    EXPECT_EQ(open.raw.size(), 116u + 12);
    EXPECT_EQ(open.body.substr(72), "service text");
    fake::HallMessage send = LastStreamRequest(server, 24578);
    EXPECT_EQ(send.raw.size(), 88u);
    int32_t session;
    // Offset 52 of the whole packet is byte 8 of the body; memcpy reads it without regard to
    // alignment.
    std::memcpy(&session, send.raw.data() + 52, 4);
    EXPECT_EQ(session, 77) << "the session value of the open reply";
    EXPECT_EQ(sink.CountOf("OnServiceReply"), 0u);

    fake::ServiceScript refused;
    refused.openResult = 3;
    refused.session = 5;
    server.streams().SetService(refused);
    ASSERT_EQ(carrow.SetServiceRequest(21, 22, 23, "x", 1), 1);
    ASSERT_TRUE(sink.WaitFor("OnServiceReply"));
    EXPECT_EQ(sink.serviceReply, (std::vector<LONG>{0, 21, 22, 0, 23, 5}));
    // The second close is awaited before counting: a request of the refused exchange would have
    // gone out ahead of it, so the count of 1 is the accepted exchange's alone.
    ASSERT_TRUE(server.streams().WaitFor(24580, 2));
    EXPECT_EQ(server.streams().CountOf(24578), 1u) << "a refused open sends no request";
}
