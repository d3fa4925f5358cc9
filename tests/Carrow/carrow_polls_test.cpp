// The queries' list value against the fake hall, end to end (the periods
// and polls are the hall session's, tested on it directly).
#include "carrow_test_support.h"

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
