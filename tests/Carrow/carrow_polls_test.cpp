// The periodic requests that OnTimer schedules, against the fake hall.
#include "carrow_test_support.h"

TEST_F(CarrowAgainstFakeHall, ChannelKeepAliveEchoesItsCounterAndSetsTheRoundTrip)
{
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    carrow.SetClientPair(31, 32);
    carrow.EnableChannelKeepAlive(1);
    carrow.OnTimer(19000);
    carrow.OnTimer(1000);
    ASSERT_TRUE(server.WaitFor(2000, 1));
    for (int i = 0; i < 100 && carrow.GetRoundTrip() == 35; ++i)
        Sleep(10);
    EXPECT_LT(carrow.GetRoundTrip(), 35) << "loopback answers well within 35 ms";
    fake::HallMessage keepAlive;
    for (const auto& r : server.Requests())
        if (r.message.command() == 2000)
            keepAlive = r.message;
    EXPECT_EQ(keepAlive.raw.size(), 52u);
    EXPECT_EQ(keepAlive.word[4], 1);
    EXPECT_EQ(keepAlive.word[5], 31);
    EXPECT_EQ(keepAlive.word[6], 201);
    EXPECT_EQ(keepAlive.word[8], 32);
    EXPECT_EQ(keepAlive.body.substr(0, 4), std::string("\x04\0\0\0", 4));
}

TEST_F(CarrowAgainstFakeHall, PeriodsFireOnMultiplesOfTheClockWhichRestartsAfterAnHour)
{
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    ASSERT_TRUE(server.WaitFor(2000, 0));
    carrow.EnableChannelKeepAlive(1);
    carrow.OnTimer(3580000);   // a multiple of 20 s
    carrow.OnTimer(20000);     // 3,600,000: fires, then the clock restarts
    carrow.OnTimer(1000);
    ASSERT_TRUE(server.WaitFor(2000, 2));
    Sleep(200);
    EXPECT_EQ(server.CountOf(2000), 2u);

    carrow.SetNoticeInterval(2);
    size_t before = server.CountOf(8194);
    carrow.OnTimer(1000); // clock 2000
    ASSERT_TRUE(server.WaitFor(8194, before + 1));
}

TEST_F(CarrowAgainstFakeHall, FirstPollsSetTheirOwnPeriods)
{
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    EXPECT_EQ(carrow.SetIdListPeriod(4, 5, 60), 0); // below 120 s: 300 s
    EXPECT_EQ(carrow.EnableBulletins(1), 0);
    ASSERT_TRUE(server.WaitFor(8198, 1));
    ASSERT_TRUE(server.WaitFor(8200, 1));
    size_t idLists = server.CountOf(8198), bulletins = server.CountOf(8200);
    carrow.OnTimer(180000); // the bulletin period
    ASSERT_TRUE(server.WaitFor(8200, bulletins + 1));
    carrow.OnTimer(120000); // clock 300,000: the id-list period, and the status poll's
    ASSERT_TRUE(server.WaitFor(8198, idLists + 1));
    for (const auto& r : server.Requests())
        if (r.message.command() == 8198) {
            EXPECT_EQ(r.message.word[6], 4);
            EXPECT_EQ(r.message.word[7], 5);
        }
}

TEST_F(CarrowAgainstFakeHall, QueriesTakeTheListValueOfTheClientLoginUntilOneIsSet)
{
    fake::ClientLoginScript script;
    script.listValue = 7;
    server.SetClientLogin(script);
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    carrow.RequestText(5, 0, -3);
    ASSERT_TRUE(server.WaitFor(8454, 1));
    carrow.SetListVersion(0); // 0 goes out as 1
    carrow.RequestText2(5, 0);
    ASSERT_TRUE(server.WaitFor(8455, 1));
    std::vector<fake::HallMessage> seen;
    for (const auto& r : server.Requests())
        if (r.message.command() == 8454 || r.message.command() == 8455)
            seen.push_back(r.message);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].word[4], 7);
    EXPECT_EQ(seen[0].word[5], -3);
    EXPECT_EQ(seen[0].raw.size(), 48u);
    EXPECT_EQ(seen[1].word[4], 1);
}
