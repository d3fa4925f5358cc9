// The fake room server's side of the special gifts, as Quillet sessions see
// it: the point exchange, the star-grab selection's answer, the group prop's
// JSON, users found in other rooms and a lucky gift's award notice.
#include "fake_room_fixture.h"

namespace {

using namespace fake_test;

// A catalogue with one category and one prop, at a price of 10. The prop sits in the first chunk,
// where a test can add more of its own.
fake::PropCatalogue LuckyCatalogue()
{
    fake::PropCatalogue catalogue;
    catalogue.version = 9;
    catalogue.categories = {{1, 1, "幸运礼物"}};
    fake::FakeProp clover;
    clover.id = 2002;
    clover.name = "四叶草";
    clover.category = 1;
    clover.priceDot = 10;
    catalogue.chunks = {{clover}};
    return catalogue;
}

// Builds a gift request of 1024 bytes: a 44-byte head that begins with its own size, then zeros.
// The head's bytes from 20 on are left zero too, so a caller can fill in what its kind of gift
// needs.
std::string GiftHead(LONG sender, LONG receiver, LONG prop, LONG count)
{
    std::string head(44, '\0');
    fake::Put16(head, 0, 44);
    fake::Put32(head, 4, sender);
    fake::Put32(head, 8, receiver);
    fake::Put32(head, 12, prop);
    fake::Put32(head, 16, count);
    return head + std::string(1024 - 44, '\0');
}

} // namespace

TEST_F(FakeRoomServerTest, PointsAreExchangedFromAThousandUp)
{
    server.SetPoints(kOwner, 2500);
    server.SetBalance(kOwner, 300);
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    struct Case {
        LONG points;
        int32_t result, pointsLeft, dotMoney;
    };
    // The rows run in order on one account, and points turn into money one for one. 999 is under
    // the thousand and changes nothing. 1000 leaves 1500 points and 300 + 1000 = 1300. 2000 is
    // more than the 1500 left and is refused. 1500 then empties the points and makes 2800.
    const Case cases[] = {{999, 1, 2500, 300}, {1000, 0, 1500, 1300}, {2000, 1, 1500, 1300}, {1500, 0, 0, 2800}};
    size_t answers = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(tester.quillet.ExchangePoints(kRoom, c.points), 1);
        // The count goes up with each row, so the wait is for this row's answer and back() below
        // does not pick up the one before.
        ASSERT_TRUE(tester.sink.WaitFor("OnPointsResult", ++answers));
        const std::string r = tester.sink.CallsOf("OnPointsResult").back().bytes;
        // The last field read, the result at 24, ends at byte 28.
        ASSERT_GE(r.size(), 28u);
        EXPECT_EQ(fake::Get32(r, 4), kOwner) << c.points;
        EXPECT_EQ(fake::Get32(r, 16), c.pointsLeft) << c.points;
        EXPECT_EQ(fake::Get32(r, 20), c.dotMoney) << c.points;
        EXPECT_EQ(fake::Get32(r, 24), c.result) << c.points;
    }
}

TEST_F(FakeRoomServerTest, TheStarGrabSelectionIsAnsweredAsSet)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    // A 12-byte head and two 4-byte prop ids. The 2 written at 8 is the number of ids that follow.
    std::string record(12 + 8, '\0');
    fake::Put32(record, 0, kOwner);
    fake::Put32(record, 4, kRoom);
    fake::Put32(record, 8, 2);
    fake::Put32(record, 12, 2001);
    fake::Put32(record, 16, 2002);
    size_t answers = 0;
    // The server must hand back each code just as it was set, the success and both others, and it
    // has to be set before the request that it answers.
    for (int32_t answer : {0, 0x5511, 0x5512}) {
        server.SetStageAnswer(answer);
        ASSERT_EQ(tester.quillet.SetStage(kRoom, record.data(), static_cast<LONG>(record.size())), 1);
        ASSERT_TRUE(tester.sink.WaitFor("OnSetStageResult", ++answers));
        EXPECT_EQ(fake::Get32(tester.sink.CallsOf("OnSetStageResult").back().bytes, 0), answer);
    }
    // The record reached the server as written, after the request's sub-header.
    bool seen = false;
    // Other requests may have come under the same command, so it is enough that one of them holds
    // the record.
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest))
        seen = seen || r.frame.body.substr(16, record.size()) == record;
    EXPECT_TRUE(seen);
}

TEST_F(FakeRoomServerTest, TheGroupPropsJsonArrivesWithItsClass)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    const std::string json = "{\n    \"UserId\": 20000001,\n    \"RecvUserType\": 3\n}";
    // Entering may already have made requests of this kind, so the wait below is for one more than
    // there are now.
    const size_t requests = server.CountOf(fake::kRoomRequest);
    ASSERT_EQ(tester.quillet.SendFireworks(kRoom, json.data(), static_cast<LONG>(json.size()), 3), 1);
    ASSERT_TRUE(server.WaitFor(fake::kRoomRequest, requests + 1));
    const fake::RoomFrame f = server.ReceivedOf(fake::kRoomRequest).back().frame;
    // Only the low 16 bits of this word hold the class, so the upper half is masked off.
    EXPECT_EQ(fake::Get32(f.body, 12) & 0xFFFF, 28);
    // Compared over the JSON's own length, so anything that follows it in the body does not
    // matter.
    EXPECT_EQ(f.body.substr(16, json.size()), json);
}

TEST_F(FakeRoomServerTest, AUserInAnotherRoomIsFound)
{
    fake::RoomFurnishing other = TestRoom(server.address());
    other.name = "测试房间二";
    // Without residents the guest is the only one in the second room.
    other.residents.clear();
    server.SetRoom(10002, other);
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, 10002));
    ASSERT_EQ(tester.quillet.FindUser(kGuest), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnFindUserResult", 1));
    const SinkCall found = tester.sink.CallsOf("OnFindUserResult")[0];
    ASSERT_FALSE(found.null);
    // The first value is 0 when the user was found, and the record then says who it is.
    EXPECT_EQ(found.values.at(0), 0);
    EXPECT_EQ(found.As<RoomUserRecord>().userId, kGuest);
    ASSERT_EQ(tester.quillet.FindUser(12345678), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnFindUserResult", 2));
    // A user who is in no room still gets an answer, with a value other than 0.
    EXPECT_NE(tester.sink.CallsOf("OnFindUserResult")[1].values.at(0), 0);
}

TEST_F(FakeRoomServerTest, ALuckyGiftCarriesItsAwards)
{
    server.SetCatalogue(LuckyCatalogue());
    // Two awards, so that the notice has to carry a list and the step from one to the next can be
    // checked.
    server.SetLuckyAwards(2002, {{1000, 10}, {50000, 500}});
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    std::string request = GiftHead(kOwner, kPlain, 2002, 1);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, request.data(), 0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 1));
    const std::string g = tester.sink.CallsOf("OnGiftNotify")[0].bytes;
    // 68 bytes of gift, 68 of the award block before its list, and 16 for two awards of 8 bytes
    // each: 152 in all.
    ASSERT_GE(g.size(), 68u + 68 + 16);
    EXPECT_EQ(static_cast<uint8_t>(g[44]), 2);
    // The block comes after the gift's 68 bytes and a part whose length stands at 2, so its place
    // has to be worked out from the notice itself.
    const size_t block = 68 + fake::Get16(g, 2);
    EXPECT_EQ(fake::Get16(g, block + 2), 16);
    // Each award takes 8 bytes, the money in the first four and the times in the next two, so the
    // second begins at 76.
    EXPECT_EQ(fake::Get32(g, block + 68), 1000);
    EXPECT_EQ(static_cast<int16_t>(fake::Get16(g, block + 72)), 10);
    EXPECT_EQ(fake::Get32(g, block + 76), 50000);
    EXPECT_EQ(static_cast<int16_t>(fake::Get16(g, block + 80)), 500);
}

// The world prop, the cheque and the group props carry the flag at 34: a
// room-wide prop names its room, the cheque pays its amount, and a user in
// another room hears of it there.
TEST_F(FakeRoomServerTest, FlaggedGiftsReachTheRoomOrTheUserWhereHeIs)
{
    fake::PropCatalogue catalogue = LuckyCatalogue();
    fake::FakeProp fireworks;
    fireworks.id = 2067;
    fireworks.category = 1;
    fireworks.priceDot = 1000;
    // Only the room-wide prop is added. The cheque, 2082, is left out of the catalogue, since its
    // cost comes from the request.
    catalogue.chunks[0].push_back(fireworks);
    server.SetCatalogue(catalogue);
    fake::RoomFurnishing other = TestRoom(server.address());
    other.residents.clear();
    server.SetRoom(10002, other);
    server.SetBalance(kOwner, 700000);
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, 10002));
    // Fills in the part of the head that GiftHead leaves zero: the flag at 34 and, for the cheque,
    // the amount at 36.
    auto flagged = [](LONG receiver, LONG prop, int32_t amount) {
        std::string r = GiftHead(kOwner, receiver, prop, 1);
        fake::Put16(r, 32, 2);
        r[34] = 1;
        fake::Put32(r, 36, amount);
        return r;
    };

    // For a prop to the whole room, the room's number stands where the receiver's id would be.
    std::string request = flagged(kRoom, 2067, 0);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, request.data(), 1), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 1));
    std::string g = tester.sink.CallsOf("OnGiftNotify")[0].bytes;
    EXPECT_EQ(fake::Get32(g, 8), kRoom);
    // The request had 2 here. In the notice the same place holds the result, and 0 means that the
    // gift went through.
    EXPECT_EQ(fake::Get16(g, 32), 0);
    // The notice also tells the sender what he has left: 699000.
    EXPECT_EQ(fake::Get32(g, 20), 700000 - 1000);

    request = flagged(kGuest, 2082, 600000);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, request.data(), 1), 1);
    ASSERT_TRUE(tester2.sink.WaitFor("OnGiftNotify", 1));
    g = tester2.sink.CallsOf("OnGiftNotify")[0].bytes;
    EXPECT_EQ(fake::Get32(g, 4), kOwner);
    EXPECT_EQ(fake::Get32(g, 12), 2082);
    EXPECT_EQ(fake::Get32(g, 28), 600000);
    // The same field means different things to the two sides: the receiver reads there where the
    // gift came from, and the sender where it went.
    EXPECT_EQ(fake::Get32(g, 60), kRoom) << "the sender's room";
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 2));
    g = tester.sink.CallsOf("OnGiftNotify")[1].bytes;
    EXPECT_EQ(fake::Get32(g, 60), 10002) << "where the receiver is";
    EXPECT_EQ(server.Balance(kOwner), 700000 - 1000 - 600000);

    request = flagged(12345678, 2082, 600000);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, request.data(), 1), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 3));
    EXPECT_NE(fake::Get16(tester.sink.CallsOf("OnGiftNotify")[2].bytes, 32), 0) << "nobody of that id";
    // The failed cheque costs nothing, so the balance is still 99000.
    EXPECT_EQ(server.Balance(kOwner), 700000 - 1000 - 600000);
}

// A lucky package prop: the sender's answer carries the wins, and the room's
// others hear the same answer as a room chat record of kind 277.
TEST_F(FakeRoomServerTest, ALuckyPackagePropsWinsReachTheRoom)
{
    server.SetPackageCount(kOwner, 3001, 5);
    fake::LuckyWins wins;
    // The places in these arrays stand for award steps: the first comes out in the JSON as money10
    // and the third as money500.
    wins.times[0] = 2;
    wins.wins[0] = 150;
    wins.times[2] = 1;
    wins.wins[2] = 5000;
    server.SetLuckyWins(3001, wins);
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, kRoom, 1));
    // The ids go in as numbers, and one piece is used out of the five that the sender holds.
    const std::string json = "{\n    \"userid\": " + std::to_string(kOwner) + ",\n    \"dstuserid\": " +
                             std::to_string(kPlain) + ",\n    \"packageid\": 3001,\n    \"packagenum\": 1\n}";
    ASSERT_EQ(tester.quillet.SendPaperCrane(kRoom, json.data(), static_cast<LONG>(json.size()), kPlain), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnPaperCraneResult", 1));
    const std::string answer = tester.sink.CallsOf("OnPaperCraneResult")[0].bytes;
    // The answer is searched as text, so the blank after the colon is part of what must match.
    EXPECT_NE(answer.find("\"money10times\": 2"), std::string::npos) << answer;
    // Other chat lines may come as well. The size is checked before the kind is read, so a shorter
    // record is passed over.
    ASSERT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
        return c.slot == "OnChatMessage" && c.bytes.size() >= 540 && fake::Get16(c.bytes, 28) == 277;
    }));
    for (const SinkCall& c : tester2.sink.CallsOf("OnChatMessage"))
        if (c.bytes.size() >= 540 && fake::Get16(c.bytes, 28) == 277) {
            EXPECT_EQ(fake::Get32(c.bytes, 12), kOwner);
            // The JSON begins at 32, not at 128 like an ordinary line's text, and its length in
            // bytes stands at 30.
            const std::string text = c.bytes.substr(32, fake::Get16(c.bytes, 30));
            EXPECT_NE(text.find("\"money500win\": 5000"), std::string::npos) << text;
            EXPECT_NE(text.find("\"packageid\": 3001"), std::string::npos) << text;
        }
    for (const SinkCall& c : tester.sink.CallsOf("OnChatMessage"))
        EXPECT_FALSE(c.bytes.size() >= 540 && fake::Get16(c.bytes, 28) == 277) << "the sender has his own answer";
}
