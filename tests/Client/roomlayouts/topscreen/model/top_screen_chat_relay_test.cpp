/*
 * Checks which part of the top screen room gets a chat line, notice, horn or outgoing record, and
 * what a send reports back. CTopScreenChatRelay makes the choice from the kind, sender or type and
 * acts through ITopScreenChatTargets; the fake behind that interface logs the calls in one list,
 * so an expected list fixes both the receivers and their order. The fake's public fields set which
 * panes exist and what they answer. The last test covers the separate rules that turn the room's
 * option bits into chat limits.
 */
#include "top_screen_chat_relay.h"
#include "top_screen_chat_input_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LONG kViewer = 1000, kOther = 2000;

const char* Name(TopScreenTarget t)
{
    return t == TopScreenTarget::Upper ? "upper" : t == TopScreenTarget::Lower ? "lower" : "horn";
}

// Records each call as "target:what" in order.
class FakeTargets : public ITopScreenChatTargets {
public:
    bool upper = true, lower = true, horn = true;
    int hornOption = 0;
    bool paneShows = true;
    // Cases give these two different values to show whose answer SendRoomData passes on.
    int connectionResult = 1, paneResult = 1;
    std::vector<std::string> calls;

    bool Has(TopScreenTarget t) const override
    {
        return t == TopScreenTarget::Upper ? upper : t == TopScreenTarget::Lower ? lower : horn;
    }
    bool IsViewer(LONG id) const override { return id == kViewer; }
    int HornOption() const override { return hornOption; }
    bool ShowRoomChat(TopScreenTarget t, const void*) override
    {
        Log(t, "chat");
        return paneShows;
    }
    void ShowMsgRecord(TopScreenTarget t, const ChatMsgRecord&) override { Log(t, "record"); }
    void ShowNotice(TopScreenTarget t, const void*) override { Log(t, "notice"); }
    void ShowHorn(TopScreenTarget t, const void*) override { Log(t, "horn"); }
    void AddGiftLine(const ChatMsgRecord&, int) override { calls.push_back("gift line"); }
    void OnSiegeResult(const ChatMsgRecord&, int) override { calls.push_back("siege"); }
    void FlashIfInactive() override { calls.push_back("flash"); }
    int PaneSendRaw(const BYTE*, int, int type) override
    {
        calls.push_back("lower:raw " + std::to_string(type));
        return paneResult;
    }
    int PaneSendChatText(const BYTE*, int, int type) override
    {
        calls.push_back("lower:text " + std::to_string(type));
        return paneResult;
    }
    int ConnectionSend(const BYTE*, int, int type) override
    {
        calls.push_back("send " + std::to_string(type));
        return connectionResult;
    }
    void EchoGift(const BYTE*, int) override { calls.push_back("echo gift"); }
    void EchoHorn(const BYTE*, int type) override { calls.push_back("echo horn " + std::to_string(type)); }

private:
    void Log(TopScreenTarget t, const char* what) { calls.push_back(std::string(Name(t)) + ":" + what); }
};

using Calls = std::vector<std::string>;
// Sender and kind travel as separate arguments and the fake doesn't read through the pointer, so
// this address only has to be non-null.
const int kRecord = 0;

// The viewer's own line goes to the lower pane, but a dice line goes up even when it is his. The
// flash depends on the pane's answer that it showed the line, so it has to come after the pane's
// call.
TEST(TopScreenChatRelay, RoomChatGoesUpExceptTheViewersOwnAndRoomNotices)
{
    struct Case {
        LONG sender;
        int kind;
        Calls expected;
    } cases[] = {
        {kOther, 1, {"upper:chat", "flash"}},
        {kViewer, 1, {"lower:chat", "flash"}},
        {kOther, kChatKindRoomNotice, {"lower:chat", "flash"}},
        {kViewer, kChatKindDice, {"upper:chat", "flash"}},
        {kOther, kChatKindDice, {"upper:chat", "flash"}},
    };
    for (const Case& c : cases) {
        // Joins kind and sender in one number: kind 1 from user 2000 is traced as 12000.
        SCOPED_TRACE(c.kind * 10000 + c.sender);
        FakeTargets t;
        CTopScreenChatRelay(t).AddRoomChat(&kRecord, c.sender, c.kind);
        EXPECT_EQ(t.calls, c.expected);
    }
    // Not shown: no flash; a missing pane: nothing.
    FakeTargets quiet;
    quiet.paneShows = false;
    CTopScreenChatRelay(quiet).AddRoomChat(&kRecord, kOther, 1);
    EXPECT_EQ(quiet.calls, Calls{"upper:chat"});
    FakeTargets noUpper;
    // The line is dropped with its flash; it does not fall back to the lower pane, which exists
    // here.
    noUpper.upper = false;
    CTopScreenChatRelay(noUpper).AddRoomChat(&kRecord, kOther, 1);
    EXPECT_TRUE(noUpper.calls.empty());
}

// Each kind is sent through both entry points because they differ: gift and siege kinds do
// something only as messages, and kind 9 reaches the lower pane as a message but nothing as a
// notice.
TEST(TopScreenChatRelay, MessagesAndNoticesByKind)
{
    struct Case {
        int kind;
        Calls message, notice;
    } cases[] = {
        {2, {"gift line"}, {}},
        {13, {"gift line"}, {}},
        {3, {"horn:record"}, {"horn:notice"}},
        {5, {"horn:record"}, {"horn:notice"}},
        {6, {"siege"}, {}},
        {14, {"siege"}, {}},
        // Timed notices show in both panes, the flash right after the lower one.
        {4, {"lower:record", "flash"}, {"lower:notice", "flash", "upper:notice"}},
        {9, {"lower:record", "flash"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FakeTargets t;
        // AddChatMessage has no kind argument, so the kind has to be put in the record, while
        // AddChatNotice below gets it separately.
        ChatMsgRecord record = MakeChatMsgRecord(c.kind, 0, CString(u"x"));
        CTopScreenChatRelay(t).AddChatMessage(&record, 0);
        EXPECT_EQ(t.calls, c.message);
        t.calls.clear();
        CTopScreenChatRelay(t).AddChatNotice(&kRecord, c.kind);
        EXPECT_EQ(t.calls, c.notice);
    }
    FakeTargets t;
    CTopScreenChatRelay(t).AddChatMessage(nullptr, 0);
    // Kind 4 with a record makes three calls, so the empty list shows that the null pointer
    // stopped it and not the kind.
    CTopScreenChatRelay(t).AddChatNotice(nullptr, 4);
    EXPECT_TRUE(t.calls.empty());
}

// Only kind 4 changes with the option here: 0 puts it in the lower pane and 1 in the horn pane.
// Kind 1 stays in the lower pane under both values.
TEST(TopScreenChatRelay, HornKindsOneAndFourByTheHornOption)
{
    struct Case {
        int hornKind, option;
        const char* expected;
    } cases[] = {{1, 0, "lower:horn"}, {1, 1, "lower:horn"}, {4, 0, "lower:horn"},
                 {4, 1, "horn:horn"},  {2, 0, "horn:horn"},  {3, 1, "horn:horn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hornKind * 10 + c.option);
        FakeTargets t;
        t.hornOption = c.option;
        CTopScreenChatRelay(t).AddHornMessage(&kRecord, c.hornKind);
        EXPECT_EQ(t.calls, Calls{c.expected});
    }
}

// Types 0, 1 and 4 go raw through the lower pane, types 2, 3 and 5 straight to the connection, and
// the others shown go as chat text through the lower pane. In the first row the connection would
// answer 1 and the pane answers 0, so the result 0 can only be the pane's. Gifts and horns are
// echoed after the connection has accepted them.
TEST(TopScreenChatRelay, SendsReturnWhatTheConnectionOrThePaneAnswers)
{
    const BYTE data[8] = {};
    struct Case {
        int type;
        int connection, pane;
        int expectedResult;
        Calls expected;
    } cases[] = {
        {0, 1, 0, 0, {"lower:raw 0"}},
        {1, 1, 1, 1, {"lower:raw 1"}},
        {4, 1, 1, 1, {"lower:raw 4"}},
        {2, 1, 1, 1, {"send 2", "echo gift"}},
        {2, 0, 1, 0, {"send 2"}}, // a refused gift is reported refused, not echoed
        {3, 1, 1, 1, {"send 3", "echo horn 3"}},
        {5, 0, 1, 0, {"send 5"}},
        {7, 1, 0, 1, {"lower:text 7"}},
        {-1, 1, 0, 1, {"lower:text -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FakeTargets t;
        t.connectionResult = c.connection;
        t.paneResult = c.pane;
        EXPECT_EQ(CTopScreenChatRelay(t).SendRoomData(data, sizeof data, c.type), c.expectedResult);
        EXPECT_EQ(t.calls, c.expected);
    }
    FakeTargets noLower;
    noLower.lower = false;
    // With no lower pane to ask, the send still reports 1 although nothing was called, so a result
    // of 1 does not prove that data left.
    EXPECT_EQ(CTopScreenChatRelay(noLower).SendRoomData(data, sizeof data, 0), 1);
    EXPECT_EQ(CTopScreenChatRelay(noLower).SendRoomData(data, sizeof data, 7), 1);
    EXPECT_TRUE(noLower.calls.empty());
    // A gift larger than the last-gift buffer is not sent.
    FakeTargets big;
    // One byte over the limit. The fake connection would answer 1, so the 0 comes from the size
    // check, which has to run before the send.
    std::vector<BYTE> huge(kMaxGiftSend + 1);
    EXPECT_EQ(CTopScreenChatRelay(big).SendRoomData(huge.data(), static_cast<int>(huge.size()), 2), 0);
    EXPECT_TRUE(big.calls.empty());
}

// The two bits work independently: a clear 0x01 makes the chat VIP only and leaves the interval
// unset, and a clear 0x10 blocks guests. Options 0x01 thus let non-VIPs chat with an interval but
// still block guests.
TEST(TopScreenChatInputRules, FlagsOfTheRoomsChatSettings)
{
    struct Case {
        DWORD options;
        bool vipOnly, guestsBlocked;
        std::optional<LONG> interval;
    } cases[] = {
        {0x00, true, true, std::nullopt},
        {0x11, false, false, 15},
        {0x01, false, true, 15},
        {0x10, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The interval passed in is 3 for each case; it comes out as 15 where 0x01 is set and as
        // no value where it is clear.
        const TopScreenChatInputRules rules = TopScreenChatInputRulesFor(c.options, 3);
        EXPECT_EQ(rules.vipOnly, c.vipOnly);
        EXPECT_EQ(rules.guestsBlocked, c.guestsBlocked);
        EXPECT_EQ(rules.interval, c.interval);
    }
}

} // namespace
