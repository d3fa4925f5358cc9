// The service connection's exchange without a socket: frames in, the
// requests it sends and the reply it reports out.
#include "byte_order.h"
#include "service_exchange.h"

#include <gtest/gtest.h>

namespace {

// A server frame: word 1 the command, word 0 the body's length, then the
// values at their offsets from the frame's start.
std::vector<BYTE> Frame(LONG command, std::vector<std::pair<size_t, LONG>> values, size_t length = 96)
{
    std::vector<BYTE> f(length, 0);
    // Word 0 counts the body alone, without the 44 header bytes: 52 for the default length of 96.
    // The requests that go the other way count the whole packet in word 0.
    PutLE32(f.data(), static_cast<LONG>(length - 44));
    PutLE32(f.data() + 4, command);
    for (auto [at, v] : values)
        PutLE32(f.data() + at, v);
    return f;
}

// Reads word 1 of each packet in the order of sending, so a comparison checks both which requests
// go out and their sequence.
std::vector<LONG> Commands(const CServiceExchange::Step& step)
{
    std::vector<LONG> c;
    for (const auto& send : step.sends)
        c.push_back(GetLE32(send.data() + 4));
    return c;
}

} // namespace

TEST(ServiceExchange, AnOpenExchangeOnAConnectedLineRefusesAnother)
{
    CServiceExchange e;
    // The second argument tells whether the line is connected. An exchange that is still open
    // blocks a new one only while it is.
    EXPECT_TRUE(e.Begin({1, 2, 3, 0, "t"}, true));
    e.Opened(true);
    EXPECT_FALSE(e.Begin({1, 2, 3, 0, "t"}, true));
    EXPECT_TRUE(e.Begin({1, 2, 3, 0, "t"}, false)) << "the line went down: a new exchange may start";
    e.Opened(false);
    EXPECT_TRUE(e.Begin({1, 2, 3, 0, "t"}, true)) << "an open request that could not be sent closed it";
}

TEST(ServiceExchange, AcceptedOpenSendsTheRequestThenTheClose)
{
    struct Case {
        const char* name;
        ServiceRequestValues values;
        std::vector<LONG> commands;
        LONG innerForm;
    };
    // The fourth value picks the form: 0 gives 29954, anything else here gives 29955. A first
    // value of 0 leaves the request out, and only the close is sent.
    const Case cases[] = {
        {"first form", {5, 6, 7, 0, ""}, {24578, 24580}, 29954},
        {"second form", {5, 6, 7, 8, ""}, {24578, 24580}, 29955},
        {"no value a: no request", {0, 6, 7, 8, ""}, {24580}, 0},
    };
    for (const Case& c : cases) {
        CServiceExchange e;
        e.Begin(c.values, false);
        e.Opened(true);
        // The session number is at byte 52 and the open's result at byte 56, where 0 means
        // accepted.
        auto frame = Frame(24577, {{52, 77}, {56, 0}});
        CServiceExchange::Step step = e.OnFrame(frame.data(), frame.size(), 9);
        EXPECT_EQ(Commands(step), c.commands) << c.name;
        EXPECT_FALSE(step.reply) << c.name;
        // The exchange counts as finished as soon as the close is handed out with the request,
        // though the server's reply has not come. Session still returns 77.
        EXPECT_FALSE(e.IsOpen()) << c.name;
        EXPECT_EQ(e.Session(), 77) << c.name;
        if (c.innerForm) {
            // Byte 56 is the form number, 12 bytes into the body. A form of 0 in the table marks
            // the row without a request, where sends[0] would be the close.
            EXPECT_EQ(GetLE32(step.sends[0].data() + 56), c.innerForm) << c.name;
        }
        const auto& close = step.sends.back();
        // The close repeats the third argument of OnFrame at byte 48 and the session at byte 52.
        EXPECT_EQ(GetLE32(close.data() + 48), 9) << c.name;
        EXPECT_EQ(GetLE32(close.data() + 52), 77) << c.name;
    }
}

TEST(ServiceExchange, RepliesReachTheSinkWithTheirValues)
{
    using Reply = std::vector<LONG>;
    struct Case {
        const char* name;
        std::vector<BYTE> frame;
        bool reported;
        Reply reply;
        LONG session;
    };
    std::vector<BYTE> first = Frame(24579, {{56, 29954}, {64, 41}, {68, 42}, {72, 43}});
    PutLE16(first.data() + 46, 20);
    // These 16 bits are read with a sign: 0xFFFE arrives in the reply as -2.
    PutLE16(first.data() + 62, 0xFFFE);
    // The second form is longer, and its values lie elsewhere: b comes from byte 84 instead of 72,
    // c from 68 instead of being 0, and e from 88 instead of 68.
    std::vector<BYTE> second = Frame(24579, {{56, 29955}, {64, 41}, {68, 42}, {84, 44}, {88, 45}});
    PutLE16(second.data() + 46, 28);
    PutLE16(second.data() + 62, 3);
    // A refused open is reported with the request's own values, the fourth ahead of the third, and
    // the 66 from byte 52. The ended session has a form number but zero in the 16 bits at byte 46,
    // where the two real replies have 20 and 28; it reports nothing and sets the session to -1.
    const Case cases[] = {
        {"refused open", Frame(24577, {{52, 66}, {56, 1}}), true, {1, 5, 6, 8, 7, 66}, 0},
        {"ended session", Frame(24579, {{56, 29954}}), false, {}, -1},
        {"first form", first, true, {1, 41, 43, 0, -2, 42}, 0},
        {"second form", second, true, {1, 41, 44, 42, 3, 45}, 0},
        {"short frame", Frame(24579, {{4, 24579}}, 50), false, {}, 0},
    };
    for (const Case& c : cases) {
        CServiceExchange e;
        e.Begin({5, 6, 7, 8, ""}, false);
        e.Opened(true);
        CServiceExchange::Step step = e.OnFrame(c.frame.data(), c.frame.size(), 9);
        ASSERT_EQ(step.reply.has_value(), c.reported) << c.name;
        if (c.reported) {
            const auto& r = *step.reply;
            EXPECT_EQ((Reply{r.flag, r.a, r.b, r.c, r.d, r.e}), c.reply) << c.name;
        }
        EXPECT_EQ(e.Session(), c.session) << c.name;
        // Whatever the frame was, even one too short to read, the only thing sent is the close.
        EXPECT_EQ(Commands(step), std::vector<LONG>{24580}) << c.name;
    }
}
