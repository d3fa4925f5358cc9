/*
 * Drives CUserBarModel, which keeps the users present in a room and the rows of its tabs, through
 * a fake host and without a window. Tests put users in, send mic, manager, title or search
 * changes, and then compare the row order, the captions and the stored records. The host supplies
 * the room's kind, the viewer's id and own record, and a table of users. It also takes down the
 * leave lines. The bar is given the host when it is made, and the host gets its pointer back to
 * the bar only afterwards, before any user is removed.
 */
#include "user_bar_model.h"
#include "user_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class FakeBarHost : public IUserBarHost {
public:
    int kind = 0;
    LONG viewerId = 20000001;
    RoomUserRecord own{};
    std::map<LONG, RoomUserRecord> table;
    std::vector<CString> events; // leave lines and gift dialog calls, in order
    // Not owned, and used only by LeaveNotice, so it has to be set before a user is removed.
    const CUserBarModel* bar = nullptr;

    int RoomKind() const override { return kind; }
    bool IsCurrentUserId(LONG id) const override { return id == viewerId; }
    RoomUserRecord& OwnRecord() override { return own; }
    DWORD HallViewerRole() const override { return 0; }
    bool FindRoomUser(LONG id, RoomUserRecord& user) const override
    {
        // An unknown id returns false and leaves the caller's record untouched.
        const auto it = table.find(id);
        if (it == table.end())
            return false;
        user = it->second;
        return true;
    }
    void LeaveNotice(const RoomUserRecord& user) override
    {
        CString line;
        // The row must still be there when the line is written.
        line.Format(u"leave %d listed %d", user.userId, bar->List(UserTab::Users).RowOf(user.userId) >= 0 ? 1 : 0);
        events.push_back(line);
    }
};

struct BarFixture : testing::Test {
    FakeBarHost host;
    // Declared after host because its constructor takes it. Members are built in order of
    // declaration.
    CUserBarModel bar{host, NoUserEvents(), false, 0};
    BarFixture() { host.bar = &bar; }

    // Fills the host's table as well as the bar, because a manager change does nothing for an id
    // that the table lacks.
    void Enter(const RoomUserRecord& user)
    {
        host.table[user.userId] = user;
        bar.AddUser(&user);
    }
    // Returns the ids from the top row down, so comparing them checks order as well as membership.
    std::vector<LONG> Rows(UserTab tab) const
    {
        std::vector<LONG> ids;
        const CUserOrderList& list = bar.List(tab);
        for (int row = 0; row < list.Count(); ++row)
            ids.push_back(list.RecordAt(row)->userId);
        return ids;
    }
};

using Ids = std::vector<LONG>;

TEST_F(BarFixture, SearchFiltersByNameOrDecimalIdAndEachTabKeepsItsOwn)
{
    Enter(User("", 412, 0, u"甲"));
    Enter(User("roommgr", 500, 0, u"乙12"));
    Enter(User("", 600, 0, u"丙"));
    bar.SetSearchText(u"12");
    bar.ApplySearch();
    // "12" matches 412 by its id and 500 by its name, while 600 matches neither.
    EXPECT_EQ(Rows(UserTab::Users), (Ids{500, 412})); // the manager ranks first
    EXPECT_EQ(bar.Caption(UserTab::Users), CString(u"用户/2"));
    EXPECT_EQ(bar.Caption(UserTab::Managers), CString(u"管理/1"));
    // Arrivals during a search: only matches are listed, all are present.
    Enter(User("", 700, 0, u"丁"));
    EXPECT_EQ(Rows(UserTab::Users), (Ids{500, 412})); // the manager ranks first
    EXPECT_EQ(bar.PresentCount(), 4);
    // Leaving the tab and coming back ends its filter: all four are listed again, with 700, who
    // was kept out when he arrived.
    bar.SelectTab(UserTab::Managers);
    bar.SelectTab(UserTab::Users);
    EXPECT_EQ(Rows(UserTab::Users), (Ids{500, 412, 600, 700}));
    // The cue text filters nothing.
    bar.SetSearchText(u"查找用户");
    Enter(User("", 800, 0, u"戊"));
    EXPECT_EQ(bar.List(UserTab::Users).Count(), 5);
}

TEST_F(BarFixture, DuringASearchMicTargetsAreFoundAmongAllUsersAndGiftReceiversAmongTheRows)
{
    Enter(User("", 100, 0, u"甲"));
    Enter(User("", 200, 0, u"乙"));
    Enter(User("", host.viewerId, 0, u"我"));
    Enter(User("", kGuest, 0, u"游客"));
    bar.SetSearchText(u"甲");
    bar.ApplySearch();
    // User 200 is not among the searched rows, yet the request finds him and puts him in the
    // queue. Only the visible mic list leaves him out.
    const auto target = bar.UpdateMicState({0, 0, 3, 200});
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->seatValue, 3);
    EXPECT_EQ(bar.MicUsers(), (Ids{200}));
    EXPECT_TRUE(Rows(UserTab::Mic).empty()); // filtered out of the mic list
    EXPECT_EQ(bar.CollectUserIds(10), (Ids{100}));
    bar.SetSearchText(u"");
    bar.ApplySearch();
    // Four users are present, but the viewer and the guest are not collected. The argument is an
    // upper limit: with 1, only the first row is returned.
    EXPECT_EQ(bar.CollectUserIds(10), (Ids{100, 200}));
    EXPECT_EQ(bar.CollectUserIds(1), (Ids{100}));
    EXPECT_FALSE(bar.UpdateMicState({0, 0, 1, 999}).has_value());
}

TEST_F(BarFixture, MicOperations)
{
    struct Step {
        MicRequest request;
        Ids rows;
        LONG seat;
    };
    Enter(User("", 1));
    Enter(User("", 2));
    Enter(User("", 3));
    // Each step starts from the rows the last one left. Op 0 queues by place, with 2 going above
    // 5. Op 1 takes the user out and sets his seat to 0. Op 2 moves user 2 from place 5 to 1,
    // above user 1. The last two steps remove the row but leave the seat value: it stays 5 for
    // user 1 and 1 for user 2.
    const Step steps[] = {
        {{0, 0, 5, 1}, {1}, 5},
        {{0, 0, 5, 2}, {1, 2}, 5}, // equal places: the later one below
        {{0, 0, 2, 3}, {3, 1, 2}, 2},
        {{0, 1, 0, 3}, {1, 2}, 0},
        {{0, 2, 1, 2}, {2, 1}, 1},
        {{0, 7, 9, 1}, {2}, 5}, // another op leaves without touching the order
        {{0, -1, 9, 2}, {2}, 1},
    };
    for (const Step& s : steps) {
        const auto target = bar.UpdateMicState(s.request);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(Rows(UserTab::Mic), s.rows) << s.request.op << " " << s.request.targetUserId;
        EXPECT_EQ(target->seatValue, s.seat);
    }
    EXPECT_EQ(bar.Caption(UserTab::Mic), CString(u"麦序/1"));
}

TEST(UserBarPrivateMic, OnlySeatsFourToThirteenInModeOne)
{
    FakeBarHost host;
    CUserBarModel bar(host, NoUserEvents(), false, 1);
    host.bar = &bar;
    // Seats 3 and 14 lie just outside the range and 4 and 13 are its ends, so an error of one at
    // either side changes the count.
    for (LONG id : {3, 4, 13, 14}) {
        const RoomUserRecord user = User("", id);
        bar.AddUser(&user);
        bar.UpdateMicState({0, 2, id, id});
    }
    bar.UpdateMicState({0, 0, 1, 3}); // queueing lists nobody here
    EXPECT_EQ(bar.List(UserTab::Mic).Count(), 2);
    EXPECT_EQ(bar.List(UserTab::Mic).RecordAt(0)->userId, 4);
    EXPECT_EQ(bar.List(UserTab::Mic).RecordAt(1)->userId, 13);
    bar.SelectTab(UserTab::Mic);
    EXPECT_EQ(bar.Caption(UserTab::Mic), CString(u"私麦/2"));
}

TEST_F(BarFixture, LeaveLineComesWhileListedAndWasManagerOnlyWithARow)
{
    Enter(User("roommgr", 10, 0, u"管"));
    Enter(User("", 20, 0, u"客"));
    // Puts the second user in the mic queue as well, so that his leaving has to clear that list
    // too.
    bar.UpdateMicState({0, 0, 1, 20});
    EXPECT_TRUE(bar.RemoveUser(10, true));
    EXPECT_FALSE(bar.RemoveUser(20, true));
    EXPECT_FALSE(bar.RemoveUser(30, true)); // nobody: nothing
    // Both lines say "listed 1": the notice is given before the row is removed. User 30 was not
    // present, so there is no third line.
    EXPECT_EQ(host.events, (std::vector<CString>{u"leave 10 listed 1", u"leave 20 listed 1"}));
    EXPECT_TRUE(bar.MicUsers().empty());
    EXPECT_EQ(bar.List(UserTab::Users).Count(), 0);
    EXPECT_EQ(bar.List(UserTab::Mic).Count(), 0);
}

TEST_F(BarFixture, ManagerChangesReinsertAndMirrorToTheViewer)
{
    Enter(User("", 300));
    Enter(User("", host.viewerId));
    Enter(User("vip2", 100));
    struct Case {
        LONG id;
        int change;
        Ids managers;
        DWORD ownRole;
        LONG ownWordB;
    };
    // For the viewer himself the change is mirrored in the host's own record: 3 sets 0x10 and 4
    // clears it, 5 sets 0x2 in the second word and 6 clears that. After 4 he is still listed as a
    // manager because 0x2 remains. The rows for user 300 leave the own record at 0.
    const Case cases[] = {
        {300, 1, {300}, 0, 0},
        {300, 1, {300}, 0, 0}, // already a manager: nothing
        {host.viewerId, 3, {300, host.viewerId}, 0x10, 0},
        {host.viewerId, 5, {300, host.viewerId}, 0x10, 0x2},
        {host.viewerId, 4, {300, host.viewerId}, 0, 0x2}, // still a temporary manager
        {host.viewerId, 6, {300}, 0, 0},
        {300, 2, {}, 0, 0},
        {999, 1, {}, 0, 0}, // not in the room's table
    };
    for (const Case& c : cases) {
        bar.OnManagerChanged(c.id, c.change);
        // Without this copy the next change would start from the record as it was on entry and
        // lose the earlier ones. User 999 is not found, so he stays out of the table.
        if (const RoomUserRecord* user = bar.FindPresent(c.id))
            host.table[c.id] = *user; // the connection keeps what the bar wrote
        SCOPED_TRACE(c.change);
        EXPECT_EQ(Rows(UserTab::Managers), c.managers);
        EXPECT_EQ(host.own.roleWord, c.ownRole);
        EXPECT_EQ(host.own.eventWordB, c.ownWordB);
    }
    EXPECT_EQ(Rows(UserTab::Users), (Ids{100, 300, host.viewerId}));
}

TEST_F(BarFixture, AnInvisibleUsersRowsKeepTheirRecordUntilHeIsUpdated)
{
    Enter(User("vip7 invisible", 400));
    bar.OnManagerChanged(400, 1);
    // The bar holds his present record apart from the one his rows show. The manager change
    // reaches the first at once, while the rows keep the older role until UpdateUser brings a
    // newer record.
    EXPECT_EQ(bar.FindPresent(400)->roleWord, Role("vip7 invisible roommgr"));
    EXPECT_EQ(bar.List(UserTab::Users).Find(400)->roleWord, Role("vip7 invisible"));
    // A newer record from the connection reaches the rows again.
    RoomUserRecord newer = *bar.FindPresent(400);
    newer.value2 = 7;
    bar.UpdateUser(newer);
    EXPECT_EQ(bar.List(UserTab::Users).Find(400)->roleWord, Role("vip7 invisible roommgr"));
    EXPECT_EQ(bar.List(UserTab::Managers).Find(400)->value2, 7);
}

TEST_F(BarFixture, GeneralTitlesMoveBetweenHolders)
{
    Enter(User("", 1));
    Enter(User("", 2));
    Enter(User("vip7 invisible", 3));
    const RoomUserRecord one = User("", 1), two = User("", 2), hidden = User("vip7 invisible", 3);
    // The first argument is the general and the second his wife. Either may be null, meaning that
    // nobody holds that title.
    bar.SetGeneralTitles(&one, nullptr);
    EXPECT_EQ(bar.GeneralId(), 1);
    EXPECT_EQ(bar.FindPresent(1)->roleWord, Role("general"));
    EXPECT_EQ(Rows(UserTab::Users).front(), 1);
    bar.SetGeneralTitles(&one, nullptr); // the same holder: nothing changes
    EXPECT_EQ(bar.FindPresent(1)->roleWord, Role("general"));
    // User 1 changes from general to wife in one call, and his role must be exactly the new one,
    // with no bit of the old title left. The rows then follow the titles: general, wife, the rest.
    bar.SetGeneralTitles(&two, &one);
    EXPECT_EQ(bar.FindPresent(1)->roleWord, Role("wife"));
    EXPECT_EQ(bar.FindPresent(2)->roleWord, Role("general"));
    EXPECT_EQ(Rows(UserTab::Users), (Ids{2, 1, 3}));
    // A holder hidden from the viewer gets the bit but keeps his row as it was.
    bar.SetGeneralTitles(&hidden, nullptr);
    EXPECT_EQ(bar.FindPresent(3)->roleWord, Role("vip7 invisible general"));
    EXPECT_EQ(bar.List(UserTab::Users).Find(3)->roleWord, Role("vip7 invisible"));
    EXPECT_EQ(bar.List(UserTab::Managers).Find(3)->roleWord, Role("vip7 invisible"));
    // The call named no wife, so user 1 loses that title and his role word is 0 again.
    EXPECT_EQ(bar.WifeId(), 0);
    EXPECT_EQ(bar.FindPresent(1)->roleWord, 0u);
}

TEST_F(BarFixture, InvisibilityAndResetDropEverything)
{
    Enter(User("vip7", 5));
    bar.UpdateMicState({0, 0, 1, 5});
    const RoomUserRecord user = User("vip7", 5);
    // Turning invisible also takes him out of the mic queue, though he stays present.
    bar.OnInvisibleChanged(&user, 0, 0x80);
    EXPECT_EQ(bar.FindPresent(5)->roleWord, Role("vip7 invisible"));
    EXPECT_TRUE(bar.MicUsers().empty());
    // The own record starts with id 0, so it is given another value first. Otherwise the check
    // after Reset would prove nothing.
    host.own.userId = host.viewerId;
    bar.Reset();
    EXPECT_EQ(bar.PresentCount(), 0);
    EXPECT_EQ(bar.List(UserTab::Users).Count(), 0);
    EXPECT_EQ(host.own.userId, 0);
    EXPECT_EQ(bar.FindUserIdByName(u""), 0);
}

TEST(UserBarOrder, RoomKindAndBarPickTheUsersOrder)
{
    struct Case {
        int kind;
        bool newBar;
        Ids rows;
    };
    // A VIP7 (wealth 10), a plain user with wealth 11 and a VIP5.
    const Case cases[] = {
        {0, false, {3, 1, 2}},  // rank order: VIP5 high, VIP7 low
        {0, true, {1, 3, 2}},   // sort key: VIP7 100 - 10
        {6, false, {2, 1, 3}},  // big screen: wealth above 10 first
        {11, true, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        // A new host and bar for each case: the bar type is fixed when the bar is made, and the
        // room's kind is set before the first user is inserted.
        FakeBarHost host;
        host.kind = c.kind;
        CUserBarModel bar(host, NoUserEvents(), c.newBar, 0);
        for (const RoomUserRecord& u : {User("vip7", 1, 10), User("", 2, 11), User("vip5", 3, 0)})
            bar.AddUser(&u);
        Ids rows;
        for (int row = 0; row < bar.List(UserTab::Users).Count(); ++row)
            rows.push_back(bar.List(UserTab::Users).RecordAt(row)->userId);
        EXPECT_EQ(rows, c.rows) << c.kind << " " << c.newBar;
    }
}

} // namespace
