// The fake room server's side of the special gifts, as Quillet sessions see
// it: the point exchange, the star-grab selection's answer, the group prop's
// JSON, users found in other rooms and a lucky gift's award notice.
#include "fake_room_fixture.h"

namespace {

using namespace fake_test;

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
    const Case cases[] = {{999, 1, 2500, 300}, {1000, 0, 1500, 1300}, {2000, 1, 1500, 1300}, {1500, 0, 0, 2800}};
    size_t answers = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(tester.quillet.ExchangePoints(kRoom, c.points), 1);
        ASSERT_TRUE(tester.sink.WaitFor("OnPointsResult", ++answers));
        const std::string r = tester.sink.CallsOf("OnPointsResult").back().bytes;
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
    std::string record(12 + 8, '\0');
    fake::Put32(record, 0, kOwner);
    fake::Put32(record, 4, kRoom);
    fake::Put32(record, 8, 2);
    fake::Put32(record, 12, 2001);
    fake::Put32(record, 16, 2002);
    size_t answers = 0;
    for (int32_t answer : {0, 0x5511, 0x5512}) {
        server.SetStageAnswer(answer);
        ASSERT_EQ(tester.quillet.SetStage(kRoom, record.data(), static_cast<LONG>(record.size())), 1);
        ASSERT_TRUE(tester.sink.WaitFor("OnSetStageResult", ++answers));
        EXPECT_EQ(fake::Get32(tester.sink.CallsOf("OnSetStageResult").back().bytes, 0), answer);
    }
    // The record reached the server as written, after the request's sub-header.
    bool seen = false;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest))
        seen = seen || r.frame.body.substr(16, record.size()) == record;
    EXPECT_TRUE(seen);
}

TEST_F(FakeRoomServerTest, TheGroupPropsJsonArrivesWithItsClass)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    const std::string json = "{\n    \"UserId\": 20000001,\n    \"RecvUserType\": 3\n}";
    const size_t requests = server.CountOf(fake::kRoomRequest);
    ASSERT_EQ(tester.quillet.SendFireworks(kRoom, json.data(), static_cast<LONG>(json.size()), 3), 1);
    ASSERT_TRUE(server.WaitFor(fake::kRoomRequest, requests + 1));
    const fake::RoomFrame f = server.ReceivedOf(fake::kRoomRequest).back().frame;
    EXPECT_EQ(fake::Get32(f.body, 12) & 0xFFFF, 28);
    EXPECT_EQ(f.body.substr(16, json.size()), json);
}

TEST_F(FakeRoomServerTest, AUserInAnotherRoomIsFound)
{
    fake::RoomFurnishing other = TestRoom(server.address());
    other.name = "测试房间二";
    other.residents.clear();
    server.SetRoom(10002, other);
    RoomClient tester(kOwner, u"tester"), tester2(kGuest, u"tester2");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester2.Enter(server, 10002));
    ASSERT_EQ(tester.quillet.FindUser(kGuest), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnFindUserResult", 1));
    const SinkCall found = tester.sink.CallsOf("OnFindUserResult")[0];
    ASSERT_FALSE(found.null);
    EXPECT_EQ(found.values.at(0), 0);
    EXPECT_EQ(found.As<RoomUserRecord>().userId, kGuest);
    ASSERT_EQ(tester.quillet.FindUser(12345678), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnFindUserResult", 2));
    EXPECT_NE(tester.sink.CallsOf("OnFindUserResult")[1].values.at(0), 0);
}

TEST_F(FakeRoomServerTest, ALuckyGiftCarriesItsAwards)
{
    server.SetCatalogue(LuckyCatalogue());
    server.SetLuckyAwards(2002, {{1000, 10}, {50000, 500}});
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    std::string request = GiftHead(kOwner, kPlain, 2002, 1);
    ASSERT_EQ(tester.quillet.SendGift(kRoom, request.data(), 0), 1);
    ASSERT_TRUE(tester.sink.WaitFor("OnGiftNotify", 1));
    const std::string g = tester.sink.CallsOf("OnGiftNotify")[0].bytes;
    ASSERT_GE(g.size(), 68u + 68 + 16);
    EXPECT_EQ(static_cast<uint8_t>(g[44]), 2);
    const size_t block = 68 + fake::Get16(g, 2);
    EXPECT_EQ(fake::Get16(g, block + 2), 16);
    EXPECT_EQ(fake::Get32(g, block + 68), 1000);
    EXPECT_EQ(static_cast<int16_t>(fake::Get16(g, block + 72)), 10);
    EXPECT_EQ(fake::Get32(g, block + 76), 50000);
    EXPECT_EQ(static_cast<int16_t>(fake::Get16(g, block + 80)), 500);
}
