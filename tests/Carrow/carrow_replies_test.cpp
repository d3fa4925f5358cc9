// The replies of the polls and queries against the fake hall, whose answers
// the tests script with the fake's own encoders.
#include "carrow_test_support.h"
#include "hall_stream_wire.h"

namespace {

using fake::HallMessage;

// An answer to the request with the given words set and the body.
fake::FakeHallServer::ReplyScript Answer(std::map<int, int32_t> words, std::string body = "")
{
    return [words, body](const HallMessage& request) {
        int32_t w[11] = {};
        w[1] = request.command();
        w[2] = request.word[2];
        for (auto [i, v] : words)
            w[i] = v;
        return fake::WriteHallMessage(w, body);
    };
}

std::string Ids(std::initializer_list<int32_t> ids)
{
    std::string body;
    for (int32_t id : ids)
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF));
    return body;
}

class CarrowReplies : public CarrowAgainstFakeHall {
protected:
    void SetUp() override
    {
        CarrowAgainstFakeHall::SetUp();
        server.ScriptReply(8194, Answer({}, "")); // the login's notice poll finds nothing
        StartCarrow();
        carrow.Login(1, 0, 0, 0, 0);
        ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
        ASSERT_TRUE(server.WaitFor(8194, 1));
    }
};

} // namespace

TEST_F(CarrowReplies, NoticesOfKindsZeroAndOneAreReportedAndRemembered)
{
    server.ScriptReply(8194, Answer({}, fake::NoticeBody(41, "欢迎", "公告", 1)));
    carrow.SetNoticePeriod(0, 0);
    ASSERT_TRUE(sink.WaitFor("OnNotice"));
    NoticeRecord notice = sink.Locked(sink.notice); // the poll goes on meanwhile
    EXPECT_EQ(notice.sequence, 41);
    EXPECT_EQ(std::u16string(notice.text), u"欢迎");
    EXPECT_EQ(std::u16string(notice.title), u"公告");
    server.ScriptReply(8194, Answer({}, ""));
    carrow.SetNoticeInterval(1);
    size_t polls = server.CountOf(8194);
    carrow.OnTimer(1000);
    ASSERT_TRUE(server.WaitFor(8194, polls + 1));
    HallMessage last;
    for (const auto& r : server.Requests())
        if (r.message.command() == 8194)
            last = r.message;
    EXPECT_EQ(last.word[5], 41) << "the last kind-1 sequence goes back to the server";
}

TEST_F(CarrowReplies, AKindTwoNoticeAsksAgainOnceWithoutAReport)
{
    // The fake repeats the same kind-2 notice for ever: one more poll, then quiet.
    server.ScriptReply(8194, Answer({}, fake::NoticeBody(9, "x", "y", 2)));
    size_t polls = server.CountOf(8194);
    carrow.SetNoticePeriod(0, 0);
    ASSERT_TRUE(server.WaitFor(8194, polls + 2));
    Sleep(300);
    EXPECT_EQ(server.CountOf(8194), polls + 2);
    EXPECT_EQ(sink.CountOf("OnNotice"), 0u);
}

TEST_F(CarrowReplies, BulletinsReportWhatChangedWhileEnabled)
{
    std::string items = fake::BulletinBody({{1, "第一条", 11}, {2, "second", 12}});
    server.ScriptReply(8200, Answer({{4, 3}, {5, 4}, {6, 5}}, items));
    carrow.EnableBulletins(0); // disabled: nothing reported, nothing remembered
    ASSERT_TRUE(server.WaitFor(8200, 1));
    Sleep(100);
    EXPECT_EQ(sink.CountOf("OnBulletins"), 0u);

    carrow.EnableBulletins(3);
    ASSERT_TRUE(sink.WaitFor("OnBulletins", 3));
    std::vector<LONG> types;
    for (const auto& c : sink.Calls())
        if (c.name == "OnBulletins")
            types.push_back(c.result);
    EXPECT_EQ(types, (std::vector<LONG>{2, 4, 1}));
    ASSERT_EQ(sink.bulletins.size(), 2u);
    EXPECT_STREQ(sink.bulletins[0].text, "第一条");
    EXPECT_EQ(sink.bulletins[1].id, 2);
    EXPECT_EQ(sink.bulletins[1].value, 12);

    carrow.OnTimer(180000); // the same versions again
    ASSERT_TRUE(server.WaitFor(8200, 3));
    Sleep(100);
    EXPECT_EQ(sink.CountOf("OnBulletins"), 3u);
    HallMessage last;
    for (const auto& r : server.Requests())
        if (r.message.command() == 8200)
            last = r.message;
    EXPECT_EQ(last.word[4], 3);
    EXPECT_EQ(last.word[6], 5);
}

TEST_F(CarrowReplies, StatusPollReportsCountsAndUpdateRequests)
{
    carrow.SetClientValue1(6);
    carrow.SetClientValue2(7);
    // Three pairs announced, two in the body.
    server.ScriptReply(8452, Answer({{4, 3}, {5, 8}, {6, 6}, {7, server.streams().RoomListVersion()}},
                                   Ids({100, 5, 101, 6})));
    carrow.OnTimer(120000);
    ASSERT_TRUE(sink.WaitFor("OnUpdateRequest2"));
    EXPECT_EQ(sink.LastResult("OnUserUpdates"), 2);
    EXPECT_EQ(sink.userUpdates, Ids({100, 5, 101, 6}));
    EXPECT_EQ(sink.CountOf("OnUpdateRequest1"), 0u) << "word 6 is the client's value 1";
    EXPECT_EQ(sink.LastResult("OnUpdateRequest2"), 8);

    size_t updates = sink.CountOf("OnUserUpdates");
    server.ScriptReply(8452, Answer({{5, 7}, {6, 9}, {7, server.streams().RoomListVersion()}}));
    carrow.OnTimer(120000);
    ASSERT_TRUE(sink.WaitFor("OnUpdateRequest1"));
    EXPECT_EQ(sink.LastResult("OnUpdateRequest1"), 9);
    EXPECT_EQ(sink.CountOf("OnUserUpdates"), updates) << "no count, no call";
}

TEST_F(CarrowReplies, IdListAsksAboutItsIdsAndReportsItsEntries)
{
    server.ScriptReply(8198, [](const HallMessage& r) {
        return Answer({{9, r.word[9]}}, Ids({5, 6, 0, 5, 7}))(r);
    });
    carrow.SetIdListPeriod(0, 0, 300); // posts the poll with value 1
    ASSERT_TRUE(server.WaitFor(8195, 3));
    ASSERT_TRUE(sink.WaitFor("OnIdListEntry", 3));
    std::vector<int32_t> asked;
    for (const auto& r : server.Requests())
        if (r.message.command() == 8195) {
            asked.push_back(r.message.word[4]);
            EXPECT_EQ(r.message.word[9], 1);
        }
    EXPECT_EQ(asked, (std::vector<int32_t>{5, 6, 7}));

    // The timer's poll carries value 0: only the first id is asked about, no entries.
    carrow.OnTimer(300000);
    ASSERT_TRUE(server.WaitFor(8195, 4));
    Sleep(100);
    EXPECT_EQ(server.CountOf(8195), 4u);
    EXPECT_EQ(sink.CountOf("OnIdListEntry"), 3u);

    // No reply: the last reply's entries are reported for the request's value.
    server.SetBehaviour(8198, fake::Behaviour::Silent);
    carrow.SetIdListPeriod(0, 0, 300);
    ASSERT_TRUE(sink.WaitFor("OnIdListEntry", 4));
    EXPECT_EQ(sink.idListValues.back(), 1);
}

TEST_F(CarrowReplies, TextRepliesReachTheSinkTerminatedEvenWhenTheyFillTheDatagram)
{
    const std::string full(1536 - 44, 'j');
    struct Case {
        const char* name;
        int32_t command;
        std::string body;
        std::function<void()> ask;
        const char* notification;
        std::string text;
    };
    const Case cases[] = {
        {"room server", 8453, "{\"room\":1}", [&] { carrow.QueryRoomServer(1, 2); }, "OnRoomServer", "{\"room\":1}"},
        {"text, full datagram", 8454, full, [&] { carrow.RequestText(1, 2, 3); }, "OnTextReply", full},
        {"second text, no body", 8455, "", [&] { carrow.RequestText2(1, 2); }, "OnTextReply2", "(null)"},
    };
    for (const Case& c : cases) {
        server.ScriptReply(c.command, Answer({{3, 1}}, c.body));
        c.ask();
        ASSERT_TRUE(sink.WaitFor(c.notification)) << c.name;
        EXPECT_EQ(sink.LastResult(c.notification), 1) << c.name;
        EXPECT_EQ(sink.text, c.text) << c.name;
    }
}

TEST_F(CarrowReplies, ValueQueryAndActivities)
{
    server.ScriptReply(8191, Answer({{4, 0}}));
    carrow.QueryValue();
    ASSERT_TRUE(server.WaitFor(8191, 1));
    server.ScriptReply(8191, Answer({{4, 12}}));
    carrow.QueryValue();
    ASSERT_TRUE(sink.WaitFor("OnQueryValue"));
    EXPECT_EQ(sink.CountOf("OnQueryValue"), 1u) << "a value of 0 is not reported";
    EXPECT_EQ(sink.LastResult("OnQueryValue"), 12);

    server.ScriptReply(8457, Answer({}, "{\"id\": 3, \"flash\": \"act.swf\", \"swfwidth\": \"wide\"}"));
    carrow.QueryActivities();
    ASSERT_TRUE(sink.WaitFor("OnActivities"));
    EXPECT_EQ(sink.activity.id, 3);
    EXPECT_EQ(std::u16string(sink.activity.flash), u"act.swf");
    EXPECT_EQ(sink.activity.swfWidth, 0);
    server.ScriptReply(8457, Answer({}, "{\"id\": "));
    carrow.QueryActivities();
    ASSERT_TRUE(server.WaitFor(8457, 2));
    Sleep(100);
    EXPECT_EQ(sink.CountOf("OnActivities"), 1u);
}
