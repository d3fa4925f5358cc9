// The replies of the queries against the fake hall end to end, whose answers
// the tests script with the fake's own encoders (the poll rules are the hall
// session's, tested on it directly).
#include "carrow_test_support.h"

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

TEST_F(CarrowReplies, AShortRoomServerAnswerIsReadAsARecordFilledWithZeros)
{
    server.ScriptReply(8453, Answer({{3, 1}}, std::string("\x41\x06", 2)));
    carrow.QueryRoomServer(10001, 2);
    ASSERT_TRUE(sink.WaitFor("OnRoomServer"));
    EXPECT_EQ(sink.roomServer, std::string("\x41\x06", 2) + std::string(10, '\0'));
}
