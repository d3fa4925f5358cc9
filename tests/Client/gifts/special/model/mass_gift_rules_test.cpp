/*
 * Sending one gift to many users is tested from the filter boxes to the records sent. A click on a
 * box goes through OnMassFilterBox, which updates the stored filters and issues a series of Tick
 * calls for the user rows. SendMassGift then takes the ticked ids, checks count and balance, asks
 * once for confirmation and sends one record per receiver. The room records gifts, messages and
 * questions, so a refusal is seen as an empty gift list plus the expected line.
 */
#include "mass_gift_rules.h"
#include "recording_gift_room.h"

#include <gtest/gtest.h>

namespace {

// Keeps the calls in order, because a later tick can undo an earlier one on the same row; the same
// calls in another order could leave other rows ticked.
struct RecordingTicks : IMassGiftTicks {
    std::vector<std::pair<MassFilter, bool>> calls;
    void Tick(MassFilter f, bool on) override { calls.push_back({f, on}); }
};

using Calls = std::vector<std::pair<MassFilter, bool>>;
constexpr auto All = MassFilter::All, Hosts = MassFilter::Hosts, Managers = MassFilter::Managers,
               Vip = MassFilter::VipAndAbove;

SpecialGiftViewer Viewer(LONG money = 1000000)
{
    SpecialGiftViewer v;
    v.userId = 5000;
    v.name = u"tester";
    v.money = money;
    return v;
}

} // namespace

TEST(MassGiftFilters, BoxesTickInTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<MassFilter, bool>> before; // boxes clicked first
        MassFilter box;
        bool state;
        Calls expected;
    };
    // In these cases a click first clears every row and then applies the boxes one by one. With
    // Hosts and Vip on, unticking Hosts gives all off, hosts off, Vip on, so a row that both boxes
    // match ends up ticked.
    const Case cases[] = {
        {"hosts after select-all keeps every row", {{All, true}}, Hosts, true,
         {{All, false}, {Hosts, true}, {All, true}}},
        {"unticking select-all leaves the hosts", {{Hosts, true}, {All, true}}, All, false,
         {{All, false}, {Hosts, true}}},
        {"a box on its own", {}, Managers, true, {{All, false}, {Managers, true}}},
        {"unticking a box re-ticks the others", {{Hosts, true}, {Vip, true}}, Hosts, false,
         {{All, false}, {Hosts, false}, {Vip, true}}},
    };
    for (const Case& c : cases) {
        MassGiftFilters filters;
        RecordingTicks ticks;
        for (auto [box, state] : c.before)
            OnMassFilterBox(filters, ticks, box, state);
        // The clicks that set up the state issue ticks too; they are dropped so that only the last
        // click is compared.
        ticks.calls.clear();
        OnMassFilterBox(filters, ticks, c.box, c.state);
        EXPECT_EQ(ticks.calls, c.expected) << c.what;
    }
}

TEST(MassGiftFilters, ANewcomerIsTickedByTheBoxesThatAreOn)
{
    MassGiftFilters filters;
    RecordingTicks ticks;
    OnMassFilterBox(filters, ticks, Managers, true);
    OnMassFilterBox(filters, ticks, Vip, true);
    ticks.calls.clear();
    // Unlike a click, reapplying does not begin by clearing all rows, so rows that are already
    // ticked keep their tick when somebody joins.
    ReapplyMassFilters(filters, ticks);
    EXPECT_EQ(ticks.calls, (Calls{{Managers, true}, {Vip, true}}));
}

TEST(MassGiftProps, SpecialPropsAreLeftOutOfTheirCategory)
{
    std::list<PropInfo> props;
    // 1002 stands behind the special ids to show that the filter goes on past them, and 1003 has
    // another category. The order of the catalogue is kept.
    for (LONG id : {1001, 2058, 2067, 2082, 2094, 2095, 2099, 2108, 2109, 2110, 3033, 5046, 1002})
        props.push_back(MakeProp(id, 10, u"x"));
    props.push_back(MakeProp(1003, 10, u"y", 2));
    std::vector<LONG> ids;
    for (const PropInfo* p : MassGiftProps(props, 1))
        ids.push_back(p->ID);
    EXPECT_EQ(ids, (std::vector<LONG>{1001, 1002}));
}

TEST(MassGiftCounters, TotalIsSixtyFourBitsAndTheSelectionReads)
{
    // The product is 1,023,897,600,000, far past 32 bits. The LL on the first factor makes the
    // expected value 64 bits wide from the start.
    EXPECT_EQ(MassGiftTotal(100000, 9999, 1024), 100000LL * 9999 * 1024);
    EXPECT_EQ(MassGiftTotal(10, 0, 3), 0);
    EXPECT_EQ(MassGiftSelectedText(0).str(), u"您已经选中：0人");
    EXPECT_EQ(MassGiftSelectedText(12).str(), u"您已经选中：12人");
}

TEST(MassGiftSend, SendsEachTickedUserAGiftWithHisTallyValue)
{
    RecordingGiftRoom room;
    room.users = {{5000, u"tester"}, {5001, u"小红"}, {5002, u"小明"}};
    room.sentValues[{1001, 5002}] = 7;
    const PropInfo rose = MakeProp(1001, 10, u"玫瑰");
    // The 0 between the two ids is skipped and does not end the list, so two gifts go out after a
    // single question.
    SendMassGift(room, Viewer(), &rose, 3, {5001, 0, 5002});
    ASSERT_EQ(room.gifts.size(), 2u);
    EXPECT_EQ(room.boxes, (std::vector<std::u16string>{u"您要发送\"玫瑰\"给以选择的所有用户吗?"}));
    const SentGift& second = room.gifts[1];
    EXPECT_EQ(second.flag, 0);
    EXPECT_EQ(second.At<WORD>(0), 44);
    EXPECT_EQ(second.At<LONG>(4), 5000);
    EXPECT_EQ(second.At<LONG>(8), 5002);
    EXPECT_EQ(second.At<LONG>(12), 1001);
    EXPECT_EQ(second.At<LONG>(16), 3);
    EXPECT_EQ(second.At<LONG>(20), 1000000);
    EXPECT_EQ(second.At<LONG>(24), 7);
    EXPECT_EQ(second.Names(), (std::vector<std::u16string>{u"tester", u"小明"}));
}

TEST(MassGiftSend, RefusalsSendNothing)
{
    const PropInfo rose = MakeProp(1001, 10, u"玫瑰");
    const PropInfo dear = MakeProp(1002, 0x7FFFFFFF, u"城堡");
    struct Case {
        const char* what;
        const PropInfo* prop;
        LONG count;
        LONG money;
        bool answer;
        std::vector<std::u16string> lines;
    };
    // The first balance is one short: 10 x 50 x 2 users = 1000 against 999. The second total is
    // 2147483647 x 3 x 2 = 12884901882; cut to 32 bits it would be -6 and pass the check. The
    // declined case could be paid for, so only the answer stops it.
    const Case cases[] = {
        {"balance below price x count x ticked", &rose, 50, 999, true, {u"9:您的账户余额不足，请及时充值!"}},
        {"a total past 32 bits counts too", &dear, 3, 0x7FFFFFFF, true, {u"9:您的账户余额不足，请及时充值!"}},
        {"a count of 0", &rose, 0, 1000, true, {u"您选择赠送道具的数目不对，请重新选择数目!"}},
        {"a negative count", &rose, -5, 1000, true, {u"您选择赠送道具的数目不对，请重新选择数目!"}},
        {"no prop", nullptr, 1, 1000, true, {}},
        {"declined", &rose, 1, 1000, false, {}},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        room.answer = c.answer;
        SendMassGift(room, Viewer(c.money), c.prop, c.count, {5001, 5002});
        EXPECT_TRUE(room.gifts.empty()) << c.what;
        EXPECT_EQ(room.lines, c.lines) << c.what;
    }
}

// A price the catalogue gives below 0 makes the total negative, which no
// balance refuses: the value check, reading the price unsigned, stops at the
// first receiver.
TEST(MassGiftSend, TheValueCheckStopsWhatTheBalanceLetsThrough)
{
    RecordingGiftRoom room;
    // The total is -2 x 3 x 2 = -12, below any balance, while -2 read as unsigned 32 bits is
    // 4294967294. The single message shows that the second receiver is never tried.
    const PropInfo odd = MakeProp(1003, -2, u"怪价");
    SendMassGift(room, Viewer(1000), &odd, 3, {5001, 5002});
    EXPECT_TRUE(room.gifts.empty());
    EXPECT_EQ(room.lines, std::vector<std::u16string>{u"道具总价值超标"});
}

TEST(MassGiftSend, AtMost1024UsersGetTheGift)
{
    RecordingGiftRoom room;
    std::vector<LONG> ticked;
    for (LONG id = 1; id <= 1500; ++id)
        ticked.push_back(id);
    // A price of 0 lets the send pass with no money, so only the limit on receivers acts. The
    // first 1024 ids are kept in order, which makes 1024 the last receiver.
    const PropInfo free = MakeProp(1001, 0, u"免费");
    SendMassGift(room, Viewer(0), &free, 1, ticked);
    ASSERT_EQ(room.gifts.size(), 1024u);
    EXPECT_EQ(room.gifts.back().At<LONG>(8), 1024);
}
