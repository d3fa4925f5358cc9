// The hall session's rules, driven directly: logins, polls, notices,
// bulletins, id lists, the periods of the clock, the room list and the
// service exchange. Every reply is scripted and every check is on what the
// session sent, queued, published and reported by the time a call returns.
#include "hall_session_fixture.h"

#include "paths.h"
#include "temp_folder.h"

#include <cstring>
#include <filesystem>

namespace {

// Copies by length, so zero bytes inside a frame survive. The tests pass the vector's data() and
// size() on to OnStreamFrame.
std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// A frame of a hall stream whose body holds the int32 values from offset 44 on.
std::string ServiceFrame(int32_t command, std::initializer_list<int32_t> body)
{
    // Eleven words of 4 bytes make the 44 bytes before the body. With a body of {0, 0, 77, 0} the
    // 77 therefore lies at offset 44 + 2 * 4 = 52.
    int32_t w[11] = {};
    w[1] = command;
    return fake::WriteStreamFrame(w, Int32s(body));
}

} // namespace

TEST_F(CarrowHallSession, ClientLoginFillsTheResultOpensTheRoomListAndEndsWithANoticePoll)
{
    // Item 43 comes back below as the list value 7 and item 48 as the login value 9.
    hall.scripts[8192] = ClientLoginAnswer(fake::IntItem(43, 7) + fake::IntItem(48, 9));
    session.SetLocalAddress(0x0100007F);
    session.Handle(TM_LOGIN, kVersion, 0);

    // ResultsOf is compared as a whole vector, so this also proves that the result was reported
    // exactly once.
    EXPECT_EQ(ResultsOf("OnLoginResult"), std::vector<LONG>{0});
    EXPECT_EQ(static_cast<DWORD>(sink.login.serviceServer), kService);
    EXPECT_EQ(static_cast<DWORD>(sink.login.localAddress), 0x0100007Fu);
    EXPECT_EQ(sink.login.listValue, 7);
    EXPECT_EQ(hall.view.loginResult.listValue, 7) << "published before the sink hears of it";
    EXPECT_EQ(hall.view.loginValue, 9);
    EXPECT_EQ(hall.view.serviceConnectionServer, kServiceConnection);
    // The exact list fixes both order and number: one login request, then one notice poll. The
    // login goes to the login server, the poll to the service server that the login's answer
    // named.
    EXPECT_EQ(hall.Commands(), (std::vector<int32_t>{8192, 8194}));
    EXPECT_EQ(hall.requests[0].address, kLoginServer);
    EXPECT_EQ(hall.requests[0].message.word[2], 555);
    EXPECT_EQ(hall.requests[0].message.word[7], 666);
    EXPECT_EQ(hall.requests[1].address, kService);
    EXPECT_EQ(hall.Last(8194).word[10], kVersion);
    // The stream is started but no frame is delivered in this test, so the session is still
    // waiting for its room list when the checks run.
    ASSERT_EQ(hall.streamStarts.size(), 1u);
    EXPECT_EQ(hall.streamStarts[0], std::make_pair(HallStream::RoomList, kService));
    EXPECT_EQ(hall.PostedCount(TM_FETCH_CONFIG), 1u);
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8452), 0u) << "the room list starts the status poll";
}

TEST_F(CarrowHallSession, ALoginWithoutARoomListStartsTheStatusPollAtOnce)
{
    hall.scripts[8192] = ClientLoginAnswer("", 0); // no service server: no room list
    session.Handle(TM_LOGIN, kVersion, 0);
    EXPECT_TRUE(hall.streamStarts.empty());
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8452), 1u);
    EXPECT_EQ(hall.PostedCount(TM_CONNECT_TCP2), 1u);
    // Drops what the login posted, so that the counts below cover the timer's posts alone.
    hall.posted.clear();
    // OnTimer takes the milliseconds passed since the last call. 119,000 is one second short of
    // the period, and the next call brings the clock to 120,000.
    session.OnTimer(119000);
    EXPECT_TRUE(hall.posted.empty());
    session.OnTimer(1000);
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8452), 1u) << "every 120 s from now on";
}

TEST_F(CarrowHallSession, UserIdOneGetsNoLoginResult)
{
    // The id has to be set before the login, because the session looks at it when the answer
    // arrives. The requests go out as for other users; just the notification is held back.
    session.SetUserId(1, 0);
    hall.scripts[8192] = ClientLoginAnswer();
    session.Handle(TM_LOGIN, kVersion, 0);
    EXPECT_EQ(sink.CountOf("OnLoginResult"), 0u);
    EXPECT_EQ(hall.Commands(), (std::vector<int32_t>{8192, 8194})) << "the notice poll still ends the login";
}

TEST_F(CarrowHallSession, UnansweredLoginsTryTheServerTwiceOverUdpThenOverTcp)
{
    struct Case {
        const char* name;
        UINT message;
        int32_t command;
        // True where a third attempt over TCP must follow the two over UDP.
        bool tcp;
        const char* notification;
    };
    const Case cases[] = {
        {"client login", TM_LOGIN, 8192, true, "OnLoginResult"},
        {"account login", TM_LOGIN_AUX, 8193, true, "OnAccountLogin"},
        {"refresh", TM_REQUEST_8205, 8205, false, "OnAccountInfo"},
    };
    for (const Case& c : cases) {
        // Clears the requests but not the sink: attempts are counted per case, while the calls to
        // the sink add up for the comparison after the loop.
        hall.requests.clear();
        session.Handle(c.message, kVersion, 0);
        // Without its second argument CountOf leaves the TCP attempt out, so a login that also
        // tries TCP still counts 2 here and 1 on the next line.
        EXPECT_EQ(hall.CountOf(c.command), 2u) << c.name;
        EXPECT_EQ(hall.CountOf(c.command, true), c.tcp ? 1u : 0u) << c.name;
        EXPECT_EQ(sink.LastResult(c.notification), 1460) << c.name;
    }
    // Three messages make four calls: the account login reports the account info as well as its
    // own result, and the refresh reports the info alone. The info comes before the login result
    // even when no server answered.
    EXPECT_EQ(SinkCalls(), (std::vector<std::string>{"OnLoginResult", "OnAccountInfo", "OnAccountLogin",
                                                     "OnAccountInfo"}));
}

TEST_F(CarrowHallSession, AccountLoginReportsTheInfoFirstAndKeepsTheGuestOnAFailure)
{
    // Read before any account login, so that the failed attempt below can be compared with the id
    // the session began with.
    const LONG guest = session.View().user.userId;
    AccountLoginRecord account{};
    std::strcpy(account.name, "tester");
    std::strcpy(account.password, "pw");
    session.SetAccount(account);
    // Word 3 carries the result, 5. The answer brings a user id all the same, so the test shows
    // that the failure itself keeps that id out of the record.
    hall.scripts[8193] = Answer({{3, 5}}, fake::IntItem(1, 20000001));
    session.Handle(TM_LOGIN_AUX, 0, 0);
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 5);
    EXPECT_EQ(sink.user.userId, guest) << "a failed login leaves the record but its result";
    EXPECT_EQ(sink.user.loginResult, 5);

    // With word 3 left at 0 the same user id is now accepted, together with the nickname from item
    // 2.
    hall.scripts[8193] = Answer({}, fake::IntItem(1, 20000001) + fake::TextItem(2, "测试") + fake::IntItem(66, 1));
    session.Handle(TM_LOGIN_AUX, 0, 0);
    // The list covers both logins, the failed one and the good one. Each gives the info first and
    // then the result, so a sink can read the new record when it hears of the login.
    EXPECT_EQ(SinkCalls(), (std::vector<std::string>{"OnAccountInfo", "OnAccountLogin", "OnAccountInfo",
                                                     "OnAccountLogin"}));
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), 0);
    EXPECT_EQ(sink.user.userId, 20000001);
    EXPECT_EQ(std::u16string(sink.user.nickName), u"测试");
    EXPECT_EQ(sink.info.valid, 1);
    EXPECT_EQ(hall.view.user.userId, 20000001);
    const fake::HallMessage& request = hall.Last(8193);
    ASSERT_EQ(request.items.size(), 3u);
    // The name and password set through SetAccount travel as the second and third items of the
    // request.
    EXPECT_EQ(request.items[1].value, "tester");
    EXPECT_EQ(request.items[2].value, "pw");

    // A TCP answer to another command is a wrong reply.
    hall.scripts[8193] = [](const fake::HallMessage&) {
        // Word 1 is the command, and 8195 does not match the 8193 that was sent. The result is
        // -1000, distinct from the 1460 reported when nothing answers.
        int32_t w[11] = {0, 8195};
        return fake::WriteHallMessage(w, "");
    };
    session.Handle(TM_LOGIN_AUX, 0, 0);
    EXPECT_EQ(sink.LastResult("OnAccountLogin"), -1000);
}

TEST_F(CarrowHallSession, NoticesOfKindsZeroAndOneAreReportedAndTheirSequencesGoBack)
{
    LogIn();
    struct Case {
        std::string body;
        bool reported;
    };
    // NoticeBody takes the sequence first and the kind last. The first two cases use kinds 1 and
    // 0, which are reported; the other two must leave no trace.
    const Case cases[] = {
        {fake::NoticeBody(41, "欢迎", "公告", 1), true},
        {fake::NoticeBody(7, "a", "b", 0), true},
        {fake::NoticeBody(8, "a", "b", 3), false},            // an unknown kind
        {fake::NoticeBody(9, "a", "b", 1).substr(0, 619), false}, // shorter than a notice
    };
    size_t reports = 0;
    for (const Case& c : cases) {
        hall.scripts[8194] = Answer({}, c.body);
        session.Handle(TM_HALL_LIST, 0, 0);
        // Adds 1 for a reported case and 0 otherwise, so the expected totals run 1, 2, 2, 2.
        reports += c.reported;
        EXPECT_EQ(sink.CountOf("OnNotice"), reports);
    }
    // Still the second case's notice: the unknown kind with sequence 8 and the short body with
    // sequence 9 did not overwrite it.
    EXPECT_EQ(sink.notice.sequence, 7);
    EXPECT_EQ(std::u16string(sink.notice.text), u"a");
    // One more poll shows what the session remembers. Word 4 returns the last sequence of kind 0,
    // which is 7, and word 5 that of kind 1, which is 41. The two kinds are tracked apart, and the
    // rejected 8 and 9 appear in neither.
    session.Handle(TM_HALL_LIST, 0, 0);
    EXPECT_EQ(hall.Last(8194).word[4], 7);
    EXPECT_EQ(hall.Last(8194).word[5], 41);
    EXPECT_TRUE(hall.posted.empty());
}

TEST_F(CarrowHallSession, AKindTwoNoticeAsksAgainOnceWithoutAReport)
{
    LogIn();
    // The hall repeats the same kind-2 notice for ever.
    hall.scripts[8194] = Answer({}, fake::NoticeBody(9, "x", "y", 2));
    // Sequence 9 is new to the session, so it is remembered and another poll is posted instead of
    // being sent from inside this call.
    session.Handle(TM_HALL_LIST, 0, 0);
    EXPECT_EQ(hall.PostedCount(TM_HALL_LIST), 1u);
    // The posted poll sends 9 in word 6 and gets 9 back. Comparing the two is what ends the
    // exchange; without it a hall that repeats its notice would keep the session polling without
    // end.
    RunPosted();
    EXPECT_EQ(hall.CountOf(8194), 2u);
    EXPECT_EQ(hall.Last(8194).word[6], 9);
    EXPECT_TRUE(hall.posted.empty()) << "the same sequence again asks no more";
    EXPECT_EQ(sink.CountOf("OnNotice"), 0u);
}

TEST_F(CarrowHallSession, BulletinsReportWhatChangedWhileEnabled)
{
    LogIn();
    // Words 4 to 6 are version numbers, which the session sends back in the same words of its next
    // poll.
    hall.scripts[8200] = Answer({{4, 3}, {5, 4}, {6, 5}},
                                fake::BulletinBody({{1, "第一条", 11}, {2, "second", 12}}));
    // The script is the same for both polls. Had the disabled poll stored the versions 3, 4 and 5,
    // the enabled one would find nothing new and report nothing.
    session.SetBulletinFlag(0); // disabled: nothing reported, nothing remembered
    session.Handle(TM_REQUEST_8200, 1, 0);
    EXPECT_EQ(sink.CountOf("OnBulletins"), 0u);

    session.SetBulletinFlag(3);
    session.Handle(TM_REQUEST_8200, 1, 0);
    // All three versions are new to the session at this point, and three calls come in this fixed
    // order.
    EXPECT_EQ(ResultsOf("OnBulletins"), (std::vector<LONG>{2, 4, 1}));
    ASSERT_EQ(sink.bulletins.size(), 2u);
    EXPECT_STREQ(sink.bulletins[0].text, "第一条");
    EXPECT_EQ(sink.bulletins[1].id, 2);
    EXPECT_EQ(sink.bulletins[1].value, 12);

    // The count stays at 3 because versions 3, 4 and 5 are now known. The request words below show
    // that they were stored from the reply before.
    session.Handle(TM_REQUEST_8200, 0, 0); // the same versions again
    EXPECT_EQ(sink.CountOf("OnBulletins"), 3u);
    EXPECT_EQ(hall.Last(8200).word[4], 3);
    EXPECT_EQ(hall.Last(8200).word[5], 4);
    EXPECT_EQ(hall.Last(8200).word[6], 5);

    // The first poll set the period: 180 s.
    session.OnTimer(179000);
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8200), 0u);
    // Brings the clock from 179,000 to 180,000, the first multiple of the period.
    session.OnTimer(1000);
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8200), 1u);
}

TEST_F(CarrowHallSession, StatusPollReportsCountsAndUpdateRequests)
{
    LogIn();
    // Value 1 is compared with word 6 of the reply and value 2 with word 5, so the numbering runs
    // against the order of the words. Mixing them up would swap the two update requests.
    session.SetClientValue1(6);
    session.SetClientValue2(7);
    // Three pairs announced, two in the body; the list version is the one known (0).
    hall.scripts[8452] = Answer({{4, 3}, {5, 8}, {6, 6}, {7, 0}}, Int32s({100, 5, 101, 6}));
    session.Handle(TM_REQUEST_8452, 0, 0);
    EXPECT_EQ(SinkCalls(), (std::vector<std::string>{"OnLoginResult", "OnUserUpdates", "OnUpdateRequest2"}));
    // The count comes from what the body holds, 16 bytes or two pairs, and not from the 3
    // announced in word 4. Going by the announcement would read past the body.
    EXPECT_EQ(sink.LastResult("OnUserUpdates"), 2);
    EXPECT_EQ(sink.userUpdates, Int32s({100, 5, 101, 6}));
    EXPECT_EQ(sink.LastResult("OnUpdateRequest2"), 8);
    EXPECT_TRUE(hall.streamStarts.empty());

    // No count, no call; the versions are compared all the same.
    hall.scripts[8452] = Answer({{5, 7}, {6, 9}, {7, 4}});
    session.Handle(TM_REQUEST_8452, 0, 0);
    EXPECT_EQ(sink.CountOf("OnUserUpdates"), 1u);
    EXPECT_EQ(ResultsOf("OnUpdateRequest1"), std::vector<LONG>{9});
    EXPECT_EQ(sink.CountOf("OnUpdateRequest2"), 1u);
    ASSERT_EQ(hall.streamStarts.size(), 1u) << "a new list version fetches the list";
    EXPECT_EQ(hall.streamStarts[0].first, HallStream::RoomList);
}

TEST_F(CarrowHallSession, IdListAsksAboutItsIdsAndReportsItsEntries)
{
    LogIn();
    hall.scripts[8198] = [](const fake::HallMessage& r) {
        // Word 9 returns the value the request carried, so that the reply can be matched to its
        // poll. Of the five ids, the 0 and the second 5 must be dropped.
        return Answer({{9, r.word[9]}}, Int32s({5, 6, 0, 5, 7}))(r);
    };
    // The first two values go out in words 6 and 7 of the request. The third is the period in
    // seconds, and 60 is too short to be taken as it stands.
    session.SetIdListValues(4, 5, 60);
    session.Handle(TM_REQUEST_8198, 1, 0);
    std::vector<WPARAM> asked;
    for (const auto& p : hall.posted) {
        EXPECT_EQ(p.message, TM_REQUEST_8195);
        EXPECT_EQ(p.lParam, 1);
        asked.push_back(p.wParam);
    }
    // The ids are asked about in the order of the list, each one once: 5, 6, 7.
    EXPECT_EQ(asked, (std::vector<WPARAM>{5, 6, 7}));
    EXPECT_EQ(sink.idListValues, (std::vector<LONG>{1, 1, 1}));
    EXPECT_EQ(hall.Last(8198).word[6], 4);
    EXPECT_EQ(hall.Last(8198).word[7], 5);
    // Runs the three posted questions. The last is for id 7, with the id in word 4 and the list's
    // value 1 in word 9.
    RunPosted();
    EXPECT_EQ(hall.Last(8195).word[4], 7);
    EXPECT_EQ(hall.Last(8195).word[9], 1);

    // The period is the first poll's: below 120 s, 300 s. The timer's poll
    // carries value 0: only the first id is asked about, no entries.
    session.OnTimer(299000);
    // An empty queue at 299 s rules out the 60 s that were asked for as well as a period of 120 s
    // from the clock's start only if a multiple is reached, so the next step to 300 s is the one
    // that counts.
    EXPECT_TRUE(hall.posted.empty());
    session.OnTimer(1000);
    ASSERT_EQ(hall.posted.size(), 1u);
    EXPECT_EQ(hall.posted[0].message, TM_REQUEST_8198);
    EXPECT_EQ(hall.posted[0].wParam, 0u);
    RunPosted();
    // Three questions from the first poll and one from the timer's poll, which is for id 5, the
    // first in the list.
    EXPECT_EQ(hall.CountOf(8195), 4u);
    EXPECT_EQ(hall.Last(8195).word[4], 5);
    EXPECT_EQ(sink.CountOf("OnIdListEntry"), 3u);

    // No reply: the last reply's entries are reported for the request's value.
    hall.scripts.erase(8198);
    // With the script gone the poll gets no answer. The timer's reply before it was cut to one id,
    // so a single entry is added, now under value 2.
    session.Handle(TM_REQUEST_8198, 2, 0);
    EXPECT_EQ(sink.idListValues.back(), 2);
    EXPECT_EQ(sink.CountOf("OnIdListEntry"), 4u);

    // A body of 1,281 bytes or more is ignored.
    hall.scripts[8198] = Answer({{9, 1}}, std::string(1284, '\x01'));
    session.Handle(TM_REQUEST_8198, 1, 0);
    EXPECT_TRUE(hall.posted.empty());
    EXPECT_EQ(sink.CountOf("OnIdListEntry"), 4u);
}

TEST_F(CarrowHallSession, PeriodsFireOnMultiplesOfTheClockWhichRestartsAfterAnHour)
{
    session.EnableChannelKeepAlive(1);
    session.SetNoticeInterval(2);
    // The whole 3,580 s pass in one step and post one message per period. What counts is whether
    // the clock's new value is a multiple; those passed on the way are not made up for.
    session.OnTimer(3580000); // a multiple of 20 s and of 2 s
    session.OnTimer(20000);   // 3,600,000: fires, then the clock restarts
    // The clock stands at 1,000 after the restart, a multiple of neither period, so both counts
    // are still the 2 from the first two steps.
    session.OnTimer(1000);
    EXPECT_EQ(hall.PostedCount(TM_CHANNEL_KEEPALIVE), 2u);
    EXPECT_EQ(hall.PostedCount(TM_HALL_LIST), 2u);
    session.OnTimer(1000); // 2,000 after the restart
    EXPECT_EQ(hall.PostedCount(TM_HALL_LIST), 3u);
    EXPECT_EQ(hall.PostedCount(TM_CHANNEL_KEEPALIVE), 2u);
    // 2,000 + 18,000 = 20,000, a multiple of both periods. The keep-alives reach 3 and the notice
    // polls 4, which makes the 7 messages expected at the end.
    session.OnTimer(18000);
    EXPECT_EQ(hall.PostedCount(TM_CHANNEL_KEEPALIVE), 3u);
    session.EnableChannelKeepAlive(0);
    session.SetNoticeInterval(0);
    // The clock reaches 40,000, where both periods would have fired had they been left on.
    session.OnTimer(20000);
    EXPECT_EQ(hall.posted.size(), 7u) << "nothing more once both are off";
}

TEST_F(CarrowHallSession, ChannelKeepAliveEchoesItsCounterAndSetsTheRoundTrip)
{
    LogIn();
    session.SetClientPair(31, 32);
    session.SetLocalAddress(0x0100007F);
    g_hallClock = 100000;
    hall.scripts[2000] = [](const fake::HallMessage& r) {
        // The clock moves while the request is out: sent at 100,000 and answered at 100,012, so
        // the round trip is 12.
        g_hallClock += 12;
        return Answer({{4, r.word[4]}, {9, r.word[9]}})(r);
    };
    session.Handle(TM_CHANNEL_KEEPALIVE, 0, 0);
    const fake::HallMessage& keepAlive = hall.Last(2000);
    EXPECT_EQ(hall.requests.back().address, kKeepAlive);
    // 44 bytes of words and 8 of body: a 4 and the local address.
    EXPECT_EQ(keepAlive.raw.size(), 52u);
    EXPECT_EQ(keepAlive.word[4], 1);
    EXPECT_EQ(keepAlive.word[5], 31);
    EXPECT_EQ(keepAlive.word[6], 201);
    EXPECT_EQ(keepAlive.word[8], 32);
    EXPECT_EQ(keepAlive.word[9], 100000);
    // The length of 4 is given because the literal holds zero bytes, at the first of which a plain
    // C string would end.
    EXPECT_EQ(keepAlive.body, std::string("\x04\0\0\0", 4) + Int32s({0x0100007F}));
    EXPECT_EQ(session.View().roundTrip, 12);

    // A reply that does not echo the counter is not this keep-alive's.
    hall.scripts[2000] = [](const fake::HallMessage& r) {
        g_hallClock += 30;
        // The reply echoes 3 for counter 2. Although 30 ms passed, the round trip stays at 12
        // because an answer to some other keep-alive says nothing about this one.
        return Answer({{4, r.word[4] + 1}, {9, r.word[9]}})(r);
    };
    session.Handle(TM_CHANNEL_KEEPALIVE, 0, 0);
    EXPECT_EQ(hall.Last(2000).word[4], 2);
    EXPECT_EQ(session.View().roundTrip, 12);
}

TEST_F(CarrowHallSession, RoomListReportsANewVersionAndStartsTheStatusPollOnce)
{
    LogIn();
    fake::RoomListScript list;
    list.version = 0; // the version known at start
    list.channels = {{1, "热门频道"}};
    fake::FakeRoom room;
    room.roomId = 10001;
    room.name = "房间";
    // The same room twice: the session reports 2 rooms and does not merge equal ids.
    list.rooms = {room, room};
    auto deliver = [&](const fake::RoomListScript& l) {
        // A null frame of length 0 tells the session that the line is open, and it answers with
        // its request. The list itself follows as a second call.
        session.OnStreamFrame(HallStream::RoomList, nullptr, 0);
        std::vector<BYTE> frame = Bytes(fake::RoomListFrame(l));
        session.OnStreamFrame(HallStream::RoomList, frame.data(), static_cast<int>(frame.size()));
    };
    deliver(list);
    EXPECT_EQ(sink.CountOf("OnRoomList"), 0u);
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8452), 1u) << "the first list starts the status poll all the same";
    EXPECT_EQ(hall.PostedCount(TM_CONNECT_TCP2), 1u);
    EXPECT_EQ(hall.streamStops, std::vector<HallStream>{HallStream::RoomList});
    ASSERT_EQ(hall.streamSends.size(), 1u);
    EXPECT_EQ(hall.streamSends[0].message.command(), 8209);
    EXPECT_EQ(hall.streamSends[0].message.word[9], 1) << "a list value of 0 goes out as 1";

    // One frame per opening request: a late second one of the same line is dropped.
    list.version = 5;
    std::vector<BYTE> late = Bytes(fake::RoomListFrame(list));
    session.OnStreamFrame(HallStream::RoomList, late.data(), static_cast<int>(late.size()));
    EXPECT_EQ(sink.CountOf("OnRoomList"), 0u);

    deliver(list);
    ASSERT_EQ(sink.CountOf("OnRoomList"), 1u);
    EXPECT_EQ(sink.LastResult("OnRoomList"), 2);
    ASSERT_EQ(sink.channels.size(), 1u);
    EXPECT_EQ(std::u16string(sink.channels[0].name), u"热门频道");
    deliver(list); // unchanged: not reported
    EXPECT_EQ(sink.CountOf("OnRoomList"), 1u);
    // The version sent is the one known before the reply: the delivery that brought version 5
    // still asked with 0, and this one asks with 5.
    EXPECT_EQ(hall.streamSends.back().message.word[7], 5) << "the request names the version seen";

    // Forgets the version seen. The request then carries 0 in word 7, and version 5 counts as new
    // once more.
    session.Handle(TM_CONNECT_TCP1, 0, 0); // reported again although unchanged
    deliver(list);
    EXPECT_EQ(sink.CountOf("OnRoomList"), 2u);
    EXPECT_EQ(hall.streamSends.back().message.word[7], 0);
    // Four lists have been accepted by now and the queue was not cleared, so the status poll is
    // tied to the first list and not to later ones.
    EXPECT_EQ(hall.PostedCount(TM_REQUEST_8452), 1u);
}

TEST_F(CarrowHallSession, PackagesArriveAsRecordsOrNotAtAll)
{
    LogIn();
    struct Case {
        const char* name;
        std::string body;
        LONG count; // -1: no call
    };
    // An empty body is a valid list of no packages and is reported with 0. Broken JSON is no list
    // at all, and the sink hears nothing.
    const Case cases[] = {
        {"two packages", R"([{"packageid": 3, "packagename": "礼包"}, {"packageid": 4}])", 2},
        {"empty body", "", 0},
        {"no JSON", "[{", -1},
    };
    size_t calls = 0;
    for (const Case& c : cases) {
        session.Handle(TM_CONNECT_TCP3, 0, 0);
        // Each case opens its own exchange: the message starts it, the null frame marks the line
        // as open, and the frame with the body ends it.
        session.OnStreamFrame(HallStream::Packages, nullptr, 0);
        int32_t w[11] = {0, 8213};
        std::vector<BYTE> frame = Bytes(fake::WriteStreamFrame(w, c.body));
        session.OnStreamFrame(HallStream::Packages, frame.data(), static_cast<int>(frame.size()));
        if (c.count >= 0)
            ++calls;
        // The calls run 1, 2, 2 over the three cases. Counting them catches a wrong call in the
        // last case, where a result left from before would look valid.
        ASSERT_EQ(sink.CountOf("OnPackages"), calls) << c.name;
        if (c.count >= 0) {
            EXPECT_EQ(sink.LastResult("OnPackages"), c.count) << c.name;
        }
    }
    EXPECT_EQ(hall.streamSends.back().message.word[2], 555);
}

TEST_F(CarrowHallSession, ServiceExchangeOpensSendsAndClosesOncePublished)
{
    LogIn();
    session.StartServiceRequest({11, 12, 13, 14, "service text"});
    ASSERT_EQ(hall.streamStarts.size(), 1u);
    EXPECT_EQ(hall.streamStarts[0], std::make_pair(HallStream::Service, kServiceConnection));
    // The open request goes out once the line is up, not when the request is started.
    session.OnStreamFrame(HallStream::Service, nullptr, 0);
    ASSERT_EQ(hall.streamSends.size(), 1u);
    EXPECT_EQ(hall.streamSends[0].message.command(), 24577);
    EXPECT_EQ(hall.streamSends[0].message.body.substr(72), "service text");
    EXPECT_TRUE(session.View().serviceOpen);

    // Open on a connected line: a second request is refused.
    hall.streamConnected[static_cast<int>(HallStream::Service)] = true;
    session.StartServiceRequest({1, 2, 3, 0, "x"});
    EXPECT_EQ(hall.streamStarts.size(), 1u);

    // 77 is the session value the server hands out, and the 0 after it means success. The request
    // that follows returns 77 at the same offset, 52.
    std::vector<BYTE> opened = Bytes(ServiceFrame(24577, {0, 0, 77, 0}));
    session.OnStreamFrame(HallStream::Service, opened.data(), static_cast<int>(opened.size()));
    // One send came from the open; the answer adds two, the request itself (24578) and the close
    // (24580), in that order.
    ASSERT_EQ(hall.streamSends.size(), 3u);
    EXPECT_EQ(hall.streamSends[1].message.command(), 24578);
    EXPECT_EQ(hall.streamSends[2].message.command(), 24580);
    int32_t sessionValue;
    std::memcpy(&sessionValue, hall.streamSends[1].message.raw.data() + 52, 4);
    EXPECT_EQ(sessionValue, 77);
    EXPECT_FALSE(hall.streamSends[1].serviceOpenPublished) << "closed for the caller before the answer goes out";
    EXPECT_EQ(hall.streamStops.back(), HallStream::Service);
    EXPECT_EQ(sink.CountOf("OnServiceReply"), 0u);

    // A refused open: the reply, and the close alone.
    session.StartServiceRequest({21, 22, 23, 0, "x"});
    session.OnStreamFrame(HallStream::Service, nullptr, 0);
    std::vector<BYTE> refused = Bytes(ServiceFrame(24577, {0, 0, 5, 3}));
    session.OnStreamFrame(HallStream::Service, refused.data(), static_cast<int>(refused.size()));
    // The reply returns the caller's 21, 22 and 23 together with the 5 from the frame. The 3 that
    // marks the refusal is not passed on.
    EXPECT_EQ(sink.serviceReply, (std::vector<LONG>{0, 21, 22, 0, 23, 5}));
    ASSERT_EQ(hall.streamSends.size(), 5u);
    EXPECT_EQ(hall.streamSends[4].message.command(), 24580);
}

TEST_F(CarrowHallSession, ValueQueryAndActivities)
{
    LogIn();
    hall.scripts[8191] = Answer({{4, 0}});
    session.Handle(TM_REQUEST_8191, 0, 0);
    EXPECT_EQ(sink.CountOf("OnQueryValue"), 0u) << "a value of 0 is not reported";
    EXPECT_EQ(hall.requests.back().address, kLoginServer);
    hall.scripts[8191] = Answer({{4, 12}});
    session.Handle(TM_REQUEST_8191, 0, 0);
    EXPECT_EQ(ResultsOf("OnQueryValue"), std::vector<LONG>{12});

    // A width that is not a number becomes 0 and does not spoil the rest: the id and the file name
    // are still taken.
    hall.scripts[8457] = Answer({}, R"({"id": 3, "flash": "act.swf", "swfwidth": "wide"})");
    session.Handle(TM_REQUEST_8457, 0, 0);
    ASSERT_EQ(sink.CountOf("OnActivities"), 1u);
    EXPECT_EQ(sink.activity.id, 3);
    EXPECT_EQ(std::u16string(sink.activity.flash), u"act.swf");
    EXPECT_EQ(sink.activity.swfWidth, 0);
    hall.scripts[8457] = Answer({}, R"({"id": )");
    session.Handle(TM_REQUEST_8457, 0, 0);
    EXPECT_EQ(sink.CountOf("OnActivities"), 1u) << "a body that does not parse makes no call";
}

TEST_F(CarrowHallSession, NoNotificationStartsOnceClosed)
{
    LogIn();
    // One pair in the body is enough for a report on an open session, so silence below is due to
    // Close.
    hall.scripts[8452] = Answer({{4, 1}, {5, 8}}, Int32s({1, 2}));
    session.Close();
    session.Handle(TM_REQUEST_8452, 0, 0);
    // Close stops the notifications and not the requests: the poll still goes out and its answer
    // is dropped.
    EXPECT_EQ(hall.CountOf(8452), 1u);
    EXPECT_EQ(SinkCalls(), std::vector<std::string>{"OnLoginResult"});
}

TEST_F(CarrowHallSession, ALoginNamesWhatToFetchAndTheReadmeResultIsReported)
{
    // The updater is fetched only into a program folder with a publisher key.
    TempFolder program;
    std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Publisher.ini", program.file("Publisher.ini"));
    SetAppPathOverride(program.wide());
    // Puts the program path back even when an ASSERT returns early. It is declared after the
    // folder and so destroyed before it, which means the override is gone before the folder is.
    struct Restore {
        ~Restore() { SetAppPathOverride(CString()); }
    } restore;
    session.SetWordSums(111, 222);
    hall.fetchResult = 0;
    hall.scripts[8192] = Answer({{4, 0x02000000}, {6, static_cast<int32_t>(kService)}},
                                fake::IntItem(28, static_cast<int32_t>(0x80000000u)) + fake::IntItem(25, 1234) +
                                    fake::IntItem(24, 111) + fake::IntItem(26, 333));
    session.Handle(TM_LOGIN, kVersion, 0);
    EXPECT_EQ(hall.backgroundFetches, 1) << "flag bit 31: the updater";
    ASSERT_EQ(hall.fetches.size(), 1u);
    EXPECT_EQ(hall.fetches[0].remotePath, "/2.0.0.0/readme.txt") << "the server's version differs";
    EXPECT_EQ(ResultsOf("OnReadme"), std::vector<LONG>{0});
    EXPECT_EQ(sink.LastResult("OnLoginResult"), 0);
    // The sums known are 111 and 222. Item 24 matches the first, while item 26 says 333 against
    // 222, so stream.ini is fetched and must have the sum 333.
    RunPosted(); // the settings files: only the one whose sum differs
    ASSERT_EQ(hall.fetches.size(), 2u);
    EXPECT_EQ(hall.fetches[1].remotePath, "/1.0.0.1/stream.ini");
    EXPECT_EQ(hall.fetches[1].expectedWordSum, 333u);

    session.Handle(TM_FETCH_UPDATER, 0, 0);
    EXPECT_EQ(hall.backgroundFetches, 2);
}
