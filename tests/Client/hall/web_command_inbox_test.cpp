/*
 * Checks how a WM_COPYDATA text becomes a pending command and which code it is dispatched under.
 * StoreWebCommand reads the text, keeps it with its code and arrival tick, and returns the code to
 * dispatch now. DispatchCodeOf makes that choice for a command already stored, and
 * IsFreshWebCommand tells whether it is still young enough to run.
 */
#include "cstring_print.h"
#include "web_command_inbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InboxCase {
    DWORD code;
    const char16_t* text;
    bool firstNavigationPending;
    BOOL accepted;
    // 0 means that nothing is dispatched now, either because the code was refused or because the
    // command has to wait.
    DWORD dispatchCode;
};

class WebCommandInbox : public testing::TestWithParam<InboxCase> {};

TEST_P(WebCommandInbox, StoresAndChoosesTheDispatch)
{
    const InboxCase& c = GetParam();
    std::u16string text = c.text;
    // The size is in bytes and includes the terminating zero: the 29 units of kLink give 2 * 29 +
    // 2 = 60.
    COPYDATASTRUCT data{c.code, static_cast<DWORD>(2 * text.size() + 2), text.data()};
    PendingWebCommand pending;
    CopyDataStep step = StoreWebCommand(pending, data, c.firstNavigationPending, 1000);
    EXPECT_EQ(step.accepted, c.accepted);
    EXPECT_EQ(step.dispatchCode, c.dispatchCode);
    if (c.accepted) {
        EXPECT_EQ(pending.text, CString(c.text));
        EXPECT_EQ(pending.arrival, 1000u);
    } else {
        EXPECT_TRUE(pending.IsEmpty());
    }
}

constexpr const char16_t* kLink = u"zwlive://EnterRoom/?roomid=88";

// A room link under an accepted code is dispatched as 12007, whichever code brought it, apart from
// the exceptions noted below. Other text keeps its own code.
INSTANTIATE_TEST_SUITE_P(
    Table, WebCommandInbox,
    testing::Values(InboxCase{12000, kLink, false, TRUE, 12007}, InboxCase{12000, u"hello", false, TRUE, 12000},
                    InboxCase{12009, kLink, false, TRUE, 12007},
                    InboxCase{12009, u"zwlive://userinfo?userid=1", false, TRUE, 12009},
                    // 12008 is never a room link.
                    InboxCase{12008, kLink, false, TRUE, 12008},
                    // 12006 waits for the first navigation of the hall pages.
                    InboxCase{12006, kLink, true, TRUE, 0}, InboxCase{12006, kLink, false, TRUE, 12007},
                    // The search is case-sensitive.
                    InboxCase{12000, u"zwlive://enterroom/?roomid=88", false, TRUE, 12000},
                    InboxCase{11999, kLink, false, FALSE, 0}, InboxCase{12010, kLink, false, FALSE, 0},
                    InboxCase{12001, kLink, false, FALSE, 0}, InboxCase{12002, kLink, false, FALSE, 0},
                    InboxCase{12005, kLink, false, FALSE, 0}, InboxCase{12003, kLink, false, TRUE, 12007},
                    InboxCase{12004, u"x", false, TRUE, 12004}));

TEST(WebCommandInbox, ReadsTheTextUpToItsZeroAndNeverBeyondTheBytes)
{
    // The array takes 10 bytes, and the "d" behind the zero shows that reading stops at the zero,
    // not at the byte count.
    char16_t units[] = {u'a', u'b', u'c', 0, u'd'};
    EXPECT_EQ(CopyDataText({12000, sizeof units, units}), CString(u"abc"));
    // An odd count (the bridge sends 2n+1) drops the half unit.
    EXPECT_EQ(CopyDataText({12000, 5, units}), CString(u"ab"));
    EXPECT_EQ(CopyDataText({12000, 0, units}), CString());
    EXPECT_EQ(CopyDataText({12000, 8, nullptr}), CString());
}

TEST(WebCommandInbox, AWaitingLinkIsDispatchedAsARoomLinkLater)
{
    PendingWebCommand link{u"zwlive://EnterRoom/?roomid=88", 12006, 0};
    EXPECT_EQ(DispatchCodeOf(link), 12007u);
    PendingWebCommand inert{u"zwlive://EnterRoom/?roomid=88", 12008, 0};
    EXPECT_EQ(DispatchCodeOf(inert), 12008u);
    PendingWebCommand user{u"zwlive://userinfo?userid=1", 12004, 0};
    EXPECT_EQ(DispatchCodeOf(user), 12004u);
}

TEST(WebCommandInbox, CommandsStayFreshForTwentySeconds)
{
    PendingWebCommand pending{u"x", 12004, 0xFFFFF000u};
    // The sum wraps to 15903, yet unsigned subtraction of the arrival tick still gives an age of
    // 19999. At 20000 the command is stale.
    EXPECT_TRUE(IsFreshWebCommand(pending, 0xFFFFF000u + 19999)); // across the tick wrap
    EXPECT_FALSE(IsFreshWebCommand(pending, 0xFFFFF000u + 20000));
    pending.Clear();
    EXPECT_FALSE(IsFreshWebCommand(pending, 0xFFFFF000u));
}

} // namespace
