// The fake room server's jackpot: the last winner and the pool each entry
// brings, and what setting them sends to the members present.
#include "fake_room_fixture.h"

namespace {

using namespace fake_test;

} // namespace

TEST_F(FakeRoomServerTest, AnEntryBringsTheJackpotWinnerAndPool)
{
    RoomClient tester(kOwner, u"tester");
    ASSERT_TRUE(tester.Enter(server, kRoom));
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem22", 1));
    // Both items come in one frame, record first, so having the pool means the record has been
    // handed over as well.
    ASSERT_EQ(tester.sink.CallsOf("OnRoomHeader").size(), 1u) << "the record comes before the pool";
    EXPECT_EQ(tester.sink.CallsOf("OnRoomHeader")[0].bytes, std::string(140, '\0')) << "nobody has won";
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem22")[0].values, (std::vector<LONG>{0}));

    server.SetJackpot(kRoom, {kPlain, 8000, "小明", 3, "测试房间一"});
    server.SetJackpotPool(kRoom, 123456789);
    ASSERT_TRUE(tester.sink.WaitFor("OnRoomItem22", 2));
    const std::string record = tester.sink.CallsOf("OnRoomHeader").at(1).bytes;
    ASSERT_EQ(record.size(), 140u);
    EXPECT_EQ(fake::Get32(record, 0), kPlain);
    EXPECT_EQ(fake::Get32(record, 4), 8000);
    // Lengths are in bytes: two characters make 4. The fields after the name move with it, so the
    // number at 24 is 16 + 4 + 4 and the room name's length at 28 is 16 + 4 + 8.
    EXPECT_EQ(fake::Get32(record, 12), 4);
    EXPECT_EQ(Utf16At(record, 16, 2), u"小明");
    EXPECT_EQ(fake::Get32(record, 24), 3);
    EXPECT_EQ(fake::Get32(record, 28), 10);
    EXPECT_EQ(Utf16At(record, 32, 5), u"测试房间一");
    EXPECT_EQ(tester.sink.CallsOf("OnRoomItem22")[1].values, (std::vector<LONG>{123456789}));

    RoomClient later(kGuest, u"tester2");
    ASSERT_TRUE(later.Enter(server, kRoom));
    ASSERT_TRUE(later.sink.WaitFor("OnRoomItem22", 1));
    EXPECT_EQ(later.sink.CallsOf("OnRoomHeader").at(0).bytes, record) << "kept for those who enter later";
    EXPECT_EQ(later.sink.CallsOf("OnRoomItem22")[0].values, (std::vector<LONG>{123456789}));
}

// The two last arguments replace the stated lengths only. The texts are still written in full, so
// the second length lies at 16 + 10 + 8 = 34 and the record keeps its 140 bytes.
TEST(FakeJackpotRecord, StatedLengthsMayLie)
{
    const std::string record = fake::WriteJackpotRecord({1, 2, "很长的名字", 3, "房"}, 400, -1);
    ASSERT_EQ(record.size(), 140u);
    EXPECT_EQ(fake::Get32(record, 12), 400);
    EXPECT_EQ(fake::Get32(record, 16 + 10 + 8), -1);
}
