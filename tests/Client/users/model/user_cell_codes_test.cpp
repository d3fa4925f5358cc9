/*
 * Checks the codes and tooltips that the cells of a user list show for a single record: rank,
 * management tag, combined badge and mic state, then the texts for them. The expected value
 * depends on more than the record, since the viewer, the kind of list, the event lookup and the
 * mic precedence can each change it. Records come from rank words, with raw state and event bits
 * added where no rank word is used for them.
 */
#include "user_cell_codes.h"
#include "user_fixture.h"

#include <gtest/gtest.h>

namespace {

const UserListViewer kPlainViewer{};
// Paired with kPlainViewer this isolates the viewer's effect: the same new user in the same list
// gives rank 30 here and 26 there.
const UserListViewer kStarViewer{Role("star2"), 20000001, 0};

TEST(UserCodes, RankTagAndCombinedCodes)
{
    FakeEvents events;
    // Badge 1 has a logo, badge 2 has an entry without one and badge 3 has no entry, so the rows
    // below meet all three outcomes of a badge lookup.
    events.Badge(1, true).Badge(2, false).Info(1, u"活动", u"Event/a.png");
    struct Case {
        RoomUserRecord user;
        int rank, tag, combined;
    };
    RoomUserRecord temp = User("vip1", 500);
    temp.eventWordB = 0x2;
    // This user carries both the bit in word B and the low role bit, while the flagged user has
    // only the latter. Expecting tag 9 here and 2 there shows that word B is considered first.
    temp.roleWord |= 0x1;
    RoomUserRecord flagged = User("", 502);
    flagged.roleWord |= 0x1;
    RoomUserRecord eventA = User("", 501);
    eventA.eventWordA = 0x1;
    // Where the rank is 0, the combined code repeats the management tag; elsewhere it follows the
    // rank. Golden users, badges and events are the exception: CombinedBadgeCode takes no lookup,
    // and such users fall back to 26 there. A guest has no rank and no combined code, so both are
    // -1, yet still has tag 8.
    const Case cases[] = {
        {User("", kGuest), -1, 8, -1},
        {User("vip7", 999), 0, 37, 37},
        {User("vip7 invisible", 999), 0, 36, 36},
        {User("vip7", 1000), 0, 19, 19},
        {User("vip7 invisible", 1000), 0, 20, 20},
        {User("sys invisible", 7), 0, 21, 21},
        {User("patrol", 7), 0, 22, 22},
        {User("general", 7), 0, 30, 30},
        {User("wife invisible", 7), 0, 32, 32}, // the invisible bit counts only for staff and VIP6/7
        {User("area", 7), 0, 10, 10},
        {User("vip6", 7), 0, 28, 28},
        {User("vip6 invisible", 7), 0, 29, 29},
        {User("vip6 host owner", 7), 101, 18, 101}, // a host VIP6 shows the room role
        {User("seller deputy", 7), 8, 4, 8},
        {User("golden", 7), 28, 1, 26},
        {WithBadge(User("roommgr", 7), 1), 201, 5, 26},
        {WithBadge(User("", 7), 3), 203, 1, 26},  // no entry: still the badge
        {WithBadge(User("star1", 7), 2), 12, 1, 12}, // entry without logo: not the badge
        {eventA, 301, 1, 26},
        {User("superhost", 7), 27, 1, 27},
        {User("star5", 7), 16, 1, 16},
        {User("star1 mgmt", 7), 12, 1, 12},
        {User("vip5", 7), 5, 1, 5},
        {User("vip3", 7), 3, 1, 3},
        {User("vip2", 7), 2, 1, 2},
        {User("vip1 roommgr", 7), 1, 5, 1},
        {flagged, 26, 2, 26},
        {temp, 1, 9, 1},
        {User("", 7), 26, 1, 26},
    };
    for (const Case& c : cases) {
        // The rank words are not kept in the case, so a failing row is identified by its role word
        // in hex and its id.
        SCOPED_TRACE(testing::Message() << std::hex << c.user.roleWord << " id " << std::dec << c.user.userId);
        EXPECT_EQ(RankCode(c.user, events, kPlainViewer, UserListKind::New), c.rank);
        EXPECT_EQ(ManagementTagCode(c.user), c.tag);
        EXPECT_EQ(CombinedBadgeCode(c.user), c.combined);
    }
}

TEST(UserCodes, NewUserMarkOnlyForStarOrHostViewersInNewLists)
{
    RoomUserRecord fresh = User("", 7);
    fresh.stateBits = 0x10;
    EXPECT_EQ(RankCode(fresh, NoUserEvents(), kStarViewer, UserListKind::New), 30);
    EXPECT_EQ(RankCode(fresh, NoUserEvents(), kStarViewer, UserListKind::Plain), 26);
    EXPECT_EQ(RankCode(fresh, NoUserEvents(), kPlainViewer, UserListKind::New), 26);
    EXPECT_EQ(RankTip(fresh, kStarViewer, UserListKind::New), CString(u"新用户"));
    EXPECT_EQ(RankTip(fresh, kStarViewer, UserListKind::Plain), CString(u"注册用户"));
}

TEST(UserCodes, StateCodesByMicDeviceAndMark)
{
    struct Case {
        LONG stateBits;
        LONG wordB;
        const char* ranks;
        bool consent;
        int newInsert, newUpdate, plainInsert, plainUpdate;
    };
    // Bit 0x2 is the public mic and 0x4 the private one. The private mic gives 3 without consent
    // and 4 with it. An idle user gives -1 in the new lists but 0 in the plain ones, and the
    // device bits in word B matter only to the new lists for the public mic: 34 against 2.
    const Case cases[] = {
        {0, 0, "", false, -1, -1, 0, 0},
        {0x1, 0, "", false, -1, -1, 1, 1},
        {0x2, 0x2000, "", false, 34, 34, 2, 2}, // iOS on the public mic
        {0x6, 0, "", false, 2, 3, 2, 3},        // both mics: public at insertion, private on update
        {0x4, 0, "", true, 4, 4, 4, 4},
        {0x1, 0x1000, "vip7", false, 16, 16, -1, -1},
        {0, 0, "bit31", false, 8, 8, 0, 0},
        {0x1, 0, "vip6 golden", false, -1, -1, 1, 1},
        {0x1, 0, "vip6", false, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        RoomUserRecord u = User(c.ranks, 7);
        u.stateBits = c.stateBits;
        u.eventWordB = c.wordB;
        SCOPED_TRACE(testing::Message() << c.stateBits << " " << c.wordB << " " << c.ranks);
        EXPECT_EQ(NewStateCode(u, c.consent, MicPrecedence::PublicFirst), c.newInsert);
        EXPECT_EQ(NewStateCode(u, c.consent, MicPrecedence::PrivateFirst), c.newUpdate);
        EXPECT_EQ(PlainStateCode(u, c.consent, MicPrecedence::PublicFirst), c.plainInsert);
        EXPECT_EQ(PlainStateCode(u, c.consent, MicPrecedence::PrivateFirst), c.plainUpdate);
    }
}

TEST(UserTips, WealthTitlesAndLines)
{
    struct Case {
        int level;
        const char16_t* title;
    };
    // Up to level 10 the title is the number itself, from 11 on it is a name, and everything above
    // 25 shares the last one.
    const Case cases[] = {{0, u"0富"}, {10, u"10富"}, {11, u"知府"}, {18, u"丞相"}, {25, u"皇帝"}, {26, u"大帝"}, {40, u"大帝"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetWealthTitle(c.level), CString(c.title)) << c.level;
    EXPECT_EQ(WealthLine(User("", 12, 10, u"小明")), CString(u"小明(12) 富豪等级:10富"));
    EXPECT_EQ(WealthLine(User("", 12, 11, u"小明")), CString(u"小明(12) 富豪等级:知府"));
    // A nickname that looks like a format specifier has to come out as typed, which fails if the
    // name is ever used as the format string.
    EXPECT_EQ(WealthLine(User("", 12, 40, u"%s")), CString(u"%s(12) 富豪等级:大帝"));
    // A nickname that fills all 32 units ends where the record ends.
    RoomUserRecord full = User("", 3, 1);
    for (WCHAR& ch : full.name)
        ch = u'甲';
    EXPECT_EQ(WealthLine(full).GetLength(), 32 + CString(u"(3) 富豪等级:1富").GetLength());
}

TEST(UserTips, CellAndZoneTexts)
{
    struct Case {
        RoomUserRecord user;
        UserListKind kind;
        int column;
        const char16_t* tip;
    };
    RoomUserRecord temp = User("", 7);
    temp.eventWordB = 0x2;
    RoomUserRecord onPrivate = User("", 7);
    onPrivate.stateBits = 0x6;
    // A column number means different things per list kind. The wealth line is column 2 in the new
    // list and column 3 in the plain one, whose columns 1 and 2 explain the mic state and the room
    // role. A user on both mics is described as being on the private one.
    const Case cases[] = {
        {User("", kGuest), UserListKind::New, 0, u"未注册用户"},
        {User("", kGuest), UserListKind::New, 1, u"未注册用户"},
        {User("mvip7", 7), UserListKind::New, 0, u""},
        {User("mvip7", 7), UserListKind::New, 1, u"客服"},
        {User("host", 7), UserListKind::New, 0, u"一星主播"},
        {User("star4", 7), UserListKind::New, 0, u"四星主持"},
        {User("vip6 host", 7), UserListKind::New, 1, u""},
        {User("vip6", 7), UserListKind::New, 0, u""},
        {User("vip6", 7), UserListKind::New, 1, u"至尊VIP"},
        {User("vip3", 7), UserListKind::New, 0, u"金VIP"},
        {temp, UserListKind::Plain, 2, u"临时管理员"},
        {temp, UserListKind::New, 1, u""},
        {onPrivate, UserListKind::Plain, 1, u"私麦中"},
        {User("", 7, 2, u"a"), UserListKind::New, 2, u"a(7) 富豪等级:2富"},
        {User("", 7, 2, u"a"), UserListKind::Plain, 3, u"a(7) 富豪等级:2富"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellTip(c.user, c.column, kPlainViewer, c.kind), CString(c.tip))
            << std::hex << c.user.roleWord << " col " << c.column;

    // Zone 1 of the wide row merges what the cells keep apart: a VIP6 host has an empty tip in
    // cell column 1 but the host title here. A guest gets no text in this zone, unlike in the
    // cells.
    EXPECT_EQ(WideZoneTip(User("vip6 host", 7), 1, kPlainViewer), CString(u"一星主播"));
    EXPECT_EQ(WideZoneTip(User("vip6", 7), 1, kPlainViewer), CString(u"至尊VIP"));
    EXPECT_EQ(WideZoneTip(User("seller", 7), 1, kPlainViewer), CString(u"销售"));
    EXPECT_EQ(WideZoneTip(User("deputy", 7), 2, kPlainViewer), CString(u"副房主"));
    EXPECT_EQ(WideZoneTip(User("", kGuest), 1, kPlainViewer), CString(u""));
    EXPECT_EQ(WideZoneTip(User("", 7, 11, u"b"), 0, kPlainViewer), CString(u"b(7) 富豪等级:知府"));
}

} // namespace
