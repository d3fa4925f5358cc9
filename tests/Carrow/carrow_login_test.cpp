// The logins against the fake hall server on loopback. The fake decodes the
// requests with its own code, so the layouts are checked from outside.
#include "carrow_test_support.h"
#include "textconv.h"

#include <cstring>

using fake::Behaviour;

namespace {

// The last request of a command the fake received; empty raw bytes when none.
fake::HallMessage Last(const fake::FakeHallServer& server, int32_t command, bool tcp = false)
{
    // Searches from the newest request backwards, and the transport must match too, so a UDP try
    // is not taken for its TCP fallback. Callers assert that raw is not empty before they index
    // items, because the message returned for no match has none.
    std::vector<fake::ReceivedRequest> requests = server.Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->message.command() == command && it->tcp == tcp)
            return it->message;
    return {};
}

} // namespace

TEST_F(CarrowAgainstFakeHall, ClientLoginReportsZeroWithTheResultFilled)
{
    StartCarrow();
    // Client and fake share the loopback address, so the local address that Login returns equals
    // the fake's.
    DWORD local = carrow.Login(0x01020304, 7, 8, 9, 10);
    EXPECT_EQ(local, server.address());
    // Login returns before the reply is handled; the sink's fields may be read only after this
    // wait.
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    EXPECT_EQ(sink.LastResult("OnLoginResult"), 0);
    EXPECT_EQ(sink.login.result, 0);
    EXPECT_EQ(sink.login.serverVersion, 0x01020304);
    EXPECT_EQ(sink.login.serviceServer, server.address());
    EXPECT_EQ(sink.login.localAddress, server.address());
    EXPECT_EQ(sink.login.listValue, 1);
    EXPECT_EQ(std::string(sink.login.tag42Text), WideToAnsi(u"欢迎"));
    ClientLoginResult copy{};
    carrow.GetLoginResult(&copy);
    // The byte comparison covers the whole record at once: the getter must hand out the same
    // result the sink was given.
    EXPECT_EQ(std::memcmp(&copy, &sink.login, sizeof copy), 0);
    PartnerSite sites[10];
    ASSERT_EQ(carrow.GetServerList(sites, sizeof sites), 1);
    EXPECT_EQ(std::u16string(sites[0].name), u"测试站");
    // The second argument is a size in bytes and the result a number of entries: the full array
    // gives 1, while 51 bytes are too few for one entry and give 0.
    EXPECT_EQ(carrow.GetServerList(sites, 51), 0) << "only whole entries are copied";

    fake::HallMessage request = Last(server, 8192);
    ASSERT_FALSE(request.raw.empty());
    // 11 header words take 44 bytes, and one item of 2 tag bytes, 2 length bytes and a 4-byte
    // integer takes 8: 44 + 8 = 52.
    EXPECT_EQ(request.raw.size(), 52u);
    // Word 0 repeats the total length and word 1 is the command. Login's first four arguments land
    // in words 4, 6, 8 and 9, and the fifth travels in the item checked below.
    const int32_t words[11] = {52, 8192, 555, 0, 0x01020304, 0, 7, 666, 8, 9, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(request.word[i], words[i]) << "word " << i;
    ASSERT_TRUE(request.itemsFillBody);
    ASSERT_EQ(request.items.size(), 1u);
    EXPECT_EQ(request.items[0].tag, 27);
    EXPECT_EQ(request.items[0].Int(), 10);

    // The login ends with a notice poll; the room list it opens starts the status poll.
    ASSERT_TRUE(server.WaitFor(8194, 1));
    ASSERT_TRUE(server.WaitFor(8452, 1));
    fake::HallMessage notice = Last(server, 8194);
    EXPECT_EQ(notice.word[2], 555);
    // The notice poll carries Login's first argument in word 10, where the login request had it in
    // word 4.
    EXPECT_EQ(notice.word[10], 0x01020304);
}

TEST_F(CarrowAgainstFakeHall, ClientLoginResultFollowsTheLoginFlags)
{
    struct Case {
        LONG flags;
        LONG result;
    };
    // Flag 1 alone gives 1, 2 alone gives 2, 4 alone gives 3, and 1 with 4 gives 4. Once 1 and 2
    // are both set the result is 5, with or without 4, as 3 and 7 show.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}, {3, 5}, {7, 5}};
    StartCarrow();
    // The sink goes on counting through all cases, so each one waits for one call more than the
    // last. Waiting for a fixed count would return at once and read the previous case's result.
    size_t calls = 0;
    for (const Case& c : cases) {
        fake::ClientLoginScript script;
        script.loginFlags = c.flags;
        server.SetClientLogin(script);
        carrow.Login(1, 0, 0, 0, 0);
        ASSERT_TRUE(sink.WaitFor("OnLoginResult", ++calls));
        EXPECT_EQ(sink.LastResult("OnLoginResult"), c.result) << c.flags;
    }
}

TEST_F(CarrowAgainstFakeHall, AccountLoginWithTheRightPasswordFillsTheUserRecord)
{
    StartCarrow();
    // The 1 only says that the request was taken; the outcome of the login arrives through the
    // sink.
    EXPECT_EQ(carrow.LoginAccount(Account("tester", "ostrel123")), 1);
    ASSERT_TRUE(sink.WaitFor("OnAccountLogin"));
    auto calls = sink.Calls();
    // Stops the test before size() - 2 can wrap around.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].name, "OnAccountInfo") << "the info comes before the login";
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 0);
    EXPECT_EQ(sink.user.userId, 20000001);
    EXPECT_EQ(std::u16string(sink.user.nickName), u"测试");
    EXPECT_EQ(std::u16string(sink.user.userName), u"tester");
    EXPECT_EQ(sink.user.money, 1000);
    EXPECT_EQ(sink.user.dotMoney, 5000);
    EXPECT_EQ(sink.user.lockedMoney, 25);
    EXPECT_STREQ(sink.user.signText, "sign");
    EXPECT_EQ(sink.info.valid, 1);
    HallUserRecord copy{};
    carrow.GetUserRecord(&copy);
    EXPECT_EQ(copy.userId, 20000001);

    fake::HallMessage request = Last(server, 8193);
    ASSERT_FALSE(request.raw.empty());
    // The header's 44 bytes, three item heads of 4 and one 4-byte integer make 60; the name adds 6
    // bytes and the password 9. Both texts are sent without a terminator.
    EXPECT_EQ(request.raw.size(), 60u + 6 + 9);
    EXPECT_EQ(request.word[2], 555);
    EXPECT_EQ(request.word[7], 666);
    ASSERT_TRUE(request.itemsFillBody);
    ASSERT_EQ(request.items.size(), 3u);
    EXPECT_EQ(request.items[0].Int(), 0);
    EXPECT_EQ(request.items[1].value, "tester");
    EXPECT_EQ(request.items[2].value, "ostrel123");
}

TEST_F(CarrowAgainstFakeHall, AccountLoginFailuresReportTheServersCode)
{
    struct Case {
        const char* name;
        AccountLoginRecord account;
        LONG result;
    };
    // The case that succeeds must stay last: it replaces the guest record, which the failures
    // before it compare against.
    const Case cases[] = {
        {"wrong password", Account("tester", "wrong"), fake::kWrongPassword},
        {"unknown name", Account("nobody", "x"), fake::kNoSuchAccount},
        {"by id", Account("", "ostrel123", 10001), 0},
    };
    StartCarrow();
    HallUserRecord before{};
    carrow.GetUserRecord(&before);
    size_t calls = 0;
    for (const Case& c : cases) {
        carrow.LoginAccount(c.account);
        ASSERT_TRUE(sink.WaitFor("OnAccountLogin", ++calls)) << c.name;
        EXPECT_EQ(sink.LastResult("OnAccountLogin"), c.result) << c.name;
        // A failed login still writes its code into the user record, although the user id below
        // stays that of the guest.
        EXPECT_EQ(sink.user.loginResult, c.result) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(sink.user.userId, before.userId) << c.name << ": the guest stays";
        }
    }
}

TEST_F(CarrowAgainstFakeHall, SilentServerGivesNoAnswerAfterTwoUdpTriesAndTheTcpTry)
{
    server.SetBehaviour(8193, Behaviour::Silent);
    // The third argument selects TCP. Without this line the TCP try would be answered and the
    // login would not fail.
    server.SetBehaviour(8193, Behaviour::Silent, true);
    StartCarrow();
    carrow.LoginAccount(Account("tester", "ostrel123"));
    ASSERT_TRUE(sink.WaitFor("OnAccountLogin"));
    // With no answer on either transport, both the login and the info callback report 1460.
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 1460);
    EXPECT_EQ(sink.LastResult("OnAccountInfo"), 1460);
    EXPECT_EQ(server.CountOf(8193), 2u);
    EXPECT_EQ(server.CountOf(8193, true), 1u);
}

TEST_F(CarrowAgainstFakeHall, TcpFallbackAnswersWhenUdpIsSilent)
{
    // Only UDP is silenced, so both tries there go unanswered and the TCP try brings the result.
    server.SetBehaviour(8192, Behaviour::Silent);
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    EXPECT_EQ(sink.LastResult("OnLoginResult"), 0);
    EXPECT_EQ(server.CountOf(8192), 2u);
    fake::HallMessage request = Last(server, 8192, true);
    ASSERT_FALSE(request.raw.empty());
    // The TCP request has the same 52 bytes as the UDP one, with no extra framing.
    EXPECT_EQ(request.raw.size(), 52u);
}

TEST_F(CarrowAgainstFakeHall, RepliesThatDoNotAnswerTheWaitingRequestAreIgnored)
{
    // A reply from another port carries result 99, one to another command
    // too; only the real answer may count.
    struct Case {
        const char* name;
        Behaviour behaviour;
        LONG result;
    };
    // In the first two cases the genuine answer follows the false one, so the login must still end
    // in 0. The wrong length is never followed by a good reply and ends like silence, in 1460.
    const Case cases[] = {
        {"stray datagram from another port", Behaviour::StrayFirst, 0},
        {"reply to another command", Behaviour::OtherCommandFirst, 0},
        {"reply whose length word is wrong", Behaviour::WrongLength, 1460},
    };
    StartCarrow();
    size_t calls = 0;
    for (const Case& c : cases) {
        server.SetBehaviour(8193, c.behaviour);
        // TCP is kept silent so that a fallback answer cannot hide a mistake in how the UDP
        // replies were judged.
        server.SetBehaviour(8193, Behaviour::Silent, true);
        carrow.LoginAccount(Account("tester", "ostrel123"));
        ASSERT_TRUE(sink.WaitFor("OnAccountLogin", ++calls)) << c.name;
        EXPECT_EQ(sink.LastResult("OnAccountLogin"), c.result) << c.name;
    }
}

TEST_F(CarrowAgainstFakeHall, GarbageRepliesNeverCrashTheClient)
{
    for (int32_t command : {8192, 8193, 8205}) {
        server.SetBehaviour(command, Behaviour::Garbage);
        server.SetBehaviour(command, Behaviour::Garbage, true);
    }
    CarrowSettings settings = QuickSettings(server);
    // A request whose replies are all refused uses up its waits: two UDP tries and one TCP try
    // cost about 2 x 100 + 200 = 400 ms. Short waits keep the 30 requests well inside the 60000 ms
    // allowed below.
    settings.udpWaitMs = 100;
    settings.tcpRequestMs = 200;
    StartCarrow(settings);
    const size_t rounds = 10;
    for (size_t i = 0; i < rounds; ++i) {
        carrow.Login(1, 0, 0, 0, 0);
        carrow.LoginAccount(Account("tester", "ostrel123"));
        carrow.RefreshAccount(20000001);
    }
    // The rounds are posted without waiting in between, so the callbacks are counted only here.
    // Their result codes are not checked, since garbage has no one right outcome.
    ASSERT_TRUE(sink.WaitFor("OnAccountLogin", rounds, 60000));
    ASSERT_TRUE(sink.WaitFor("OnLoginResult", rounds, 60000));
    HallUserRecord user{};
    carrow.GetUserRecord(&user);
    // Whatever the garbage decoded to, the texts in the stored record must still end inside their
    // fields.
    EXPECT_EQ(user.nickName[31], 0);
    EXPECT_EQ(user.token[63], 0);
    EXPECT_EQ(user.signText[255], 0);
}

TEST_F(CarrowAgainstFakeHall, RefreshReportsTheAccountInfoOnly)
{
    StartCarrow();
    carrow.RefreshAccount(20000001);
    ASSERT_TRUE(sink.WaitFor("OnAccountInfo"));
    EXPECT_EQ(sink.LastResult("OnAccountInfo"), 0);
    EXPECT_EQ(sink.info.valid, 1);
    fake::HallMessage request = Last(server, 8205);
    ASSERT_FALSE(request.raw.empty());
    EXPECT_EQ(request.raw.size(), 52u);
    ASSERT_EQ(request.items.size(), 1u);
    EXPECT_EQ(request.items[0].Int(), 20000001);

    // TCP is left answering, so a fallback would show up as a result other than 1460 and in the
    // TCP count.
    server.SetBehaviour(8205, Behaviour::Silent);
    carrow.RefreshAccount(20000001);
    ASSERT_TRUE(sink.WaitFor("OnAccountInfo", 2));
    EXPECT_EQ(sink.LastResult("OnAccountInfo"), 1460);
    EXPECT_EQ(server.CountOf(8205, true), 0u) << "the refresh has no TCP fallback";
    // Two refreshes made two calls in all, both OnAccountInfo, so no login callback came with
    // them.
    EXPECT_EQ(sink.Calls().size(), 2u);
}

TEST(CarrowLoginHosts, FallsBackToTheNextHostAndKeepsTheOneThatAnswered)
{
    // The fake on 127.0.0.2 stays silent; the one on 127.0.0.3, on the same ports, answers.
    fake::FakeHallServer::Options options;
    options.host = "127.0.0.3";
    fake::FakeHallServer server(options);
    ASSERT_TRUE(server.Start());
    fake::FakeHallServer::Options silentOptions;
    silentOptions.host = "127.0.0.2";
    // The silent fake takes over the ports of the one already started, because the client changes
    // only the host between tries and keeps the port.
    silentOptions.loginUdpPort = server.loginUdpPort();
    silentOptions.loginTcpPort = server.loginTcpPort();
    fake::FakeHallServer silent(silentOptions);
    ASSERT_TRUE(silent.Start());
    silent.SetBehaviour(8193, Behaviour::Silent);
    fake::FakeAccount tester;
    tester.name = "tester";
    tester.password = "pw";
    tester.userId = 7;
    // The account exists only on the answering fake, so a result of 0 with user id 7 can come from
    // nowhere else.
    server.AddAccount(tester);
    CarrowSettings s = QuickSettings(server);
    s.loginHost = "127.0.0.2";
    s.fallbackHost1 = "127.0.0.3";
    s.fallbackHost2 = "127.0.0.4";
    // Declared before the client, so it is destroyed after it and outlives the pointer given to
    // SetNotify.
    RecordingNotify sink;
    CCarrow carrow;
    ASSERT_EQ(carrow.InitWithSettings(s), 0);
    carrow.SetNotify(&sink);
    carrow.SetLoginServer(fake::Loopback(9), s.loginUdpPort);
    AccountLoginRecord account{};
    std::strcpy(account.name, "tester");
    std::strcpy(account.password, "pw");
    carrow.LoginAccount(account);
    ASSERT_TRUE(sink.WaitFor("OnAccountLogin"));
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 0);
    EXPECT_EQ(sink.user.userId, 7);
    // One request here, not two: the second UDP try already went to the next host.
    EXPECT_EQ(silent.CountOf(8193), 1u);
    // The host that answered is the login host now: a second login goes to
    // it first, and the silent one hears nothing more.
    carrow.LoginAccount(account);
    ASSERT_TRUE(sink.WaitFor("OnAccountLogin", 2));
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 0);
    // The count covers both logins, one request each, so the second login was answered at its
    // first try.
    EXPECT_EQ(server.CountOf(8193), 2u);
    EXPECT_EQ(silent.CountOf(8193), 1u);
    carrow.Uninit();
}
