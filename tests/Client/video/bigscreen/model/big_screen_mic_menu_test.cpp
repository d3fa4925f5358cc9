/*
 * Checks the rules that decide which mic items a big-screen room offers on a selected user, and
 * which requests taking him off a mic sends. Table rows of role words and seat bits go through
 * StateFor, which builds the plain state struct the rule functions read, so no window or
 * connection is needed. Where a rule depends on something a row cannot hold, such as a closed mic
 * or an open popup, the test starts from a built state and changes one field at a time. Public
 * seat 1 is the host screen, seats 2 and 3 are fans mics one and two, and a private seat is marked
 * by its own bit.
 */
#include "big_screen_mic_menu.h"

#include "rank_words.h"

#include <gtest/gtest.h>

namespace {

// Occupants used to make a seat taken: the first goes into public seat 1, the second into seat 2
// and the third into fans mic two.
constexpr LONG kSeatOne = 30000010, kSeatTwo = 30000011, kSeatThree = 30000012;

// Rows are filled by position, so a new field belongs at the end or every table below shifts. The
// text in what is printed when a row fails.
struct MenuCase {
    const char* what;
    const char* viewer;
    const char* selected;
    bool self;
    LONG state;      // the selected user's seat bits
    LONG position;   // his mic position
    int seatOfHim;   // 0, or the public seat he shows on
    bool expected;
};

// Builds an allowed baseline: a room of kind 4 with its private mics open and no seat taken except
// by the selected user. With self set, he gets the viewer's own id, which is how the rules can
// tell that someone acts on himself.
BigScreenMicMenuState StateFor(const MenuCase& c)
{
    BigScreenMicMenuState s;
    s.viewer = Viewer(c.viewer);
    s.selected = Target(c.selected, c.self ? kViewerId : kOtherId, c.state);
    s.selected.seatValue = c.position;
    s.roomKind = 4;
    s.privateMicOpen = true;
    // Public seats count from 1 and the array from 0, so seat 3 is written to seatUser[2]. A 0
    // leaves him off all of them.
    if (c.seatOfHim)
        s.seatUser[c.seatOfHim - 1] = s.selected.userId;
    return s;
}

TEST(BigScreenMicMenu, HostScreenInvite)
{
    const MenuCase cases[] = {
        {"a host invites himself", "", "host", true, 0, 0, 0, true},
        {"a system manager invites a host", "sys", "host", false, 0, 0, 0, true},
        {"an invisible system manager may not", "sys invisible", "host", false, 0, 0, 0, false},
        {"an owner may not", "owner", "host", false, 0, 0, 0, false},
        {"only hosts go on the host screen", "sys", "vip6", false, 0, 0, 0, false},
        {"a seated host stays where he is", "sys", "host", false, 0x4, 5, 0, false},
        {"a host on fans mic two", "sys", "host", false, 0, 0, 3, false},
    };
    for (const MenuCase& c : cases)
        EXPECT_EQ(CanInviteToHostScreen(StateFor(c)), c.expected) << c.what;

    // Row 1 is one that is allowed, so the refusals below can come only from the fields changed
    // here. Moving that row in the table changes what this part tests.
    BigScreenMicMenuState taken = StateFor(cases[1]);
    taken.seatUser[0] = kSeatOne;
    EXPECT_FALSE(CanInviteToHostScreen(taken)) << "seat 1 is taken";
    taken.selected.userId = 0;
    // Seat 1 is freed again so that the missing user alone causes the second refusal.
    taken.seatUser[0] = 0;
    EXPECT_FALSE(CanInviteToHostScreen(taken)) << "nobody selected";
}

TEST(BigScreenMicMenu, PutOnFansMicByViewerRank)
{
    const MenuCase cases[] = {
        {"an owner puts a plain user up", "owner", "", false, 0, 0, 0, true},
        {"but not a vip6", "owner", "vip6", false, 0, 0, 0, false},
        {"a deputy puts a plain user up", "deputy", "", false, 0, 0, 0, true},
        {"a deputy may not put a super host up", "deputy", "superhost", false, 0, 0, 0, false},
        {"a senior deputy puts himself up", "deputy vip6", "deputy vip6", true, 0, 0, 0, true},
        {"a system manager puts a plain user up", "sys", "", false, 0, 0, 0, true},
        {"but not another system manager", "sys", "sys", false, 0, 0, 0, false},
        {"a vip6 only himself", "vip6", "", false, 0, 0, 0, false},
        {"a vip6 himself", "vip6", "vip6", true, 0, 0, 0, true},
        {"a vip5 never", "vip5", "vip5", true, 0, 0, 0, false},
        {"an invisible vip7 owner never", "owner vip7 invisible", "", false, 0, 0, 0, false},
        {"a user on a private seat", "owner", "", false, 0x4, 6, 0, false},
        {"the host screen's user", "owner", "", false, 0, 0, 1, false},
        {"the other fans mic's user", "owner", "", false, 0, 0, 3, false},
    };
    for (const MenuCase& c : cases)
        EXPECT_EQ(CanPutOnFansMic(StateFor(c), 2), c.expected) << c.what;
}

TEST(BigScreenMicMenu, FansMicClosedOrTaken)
{
    BigScreenMicMenuState s = StateFor({"", "owner", "", false, 0, 0, 0, true});
    // The unchanged state must be allowed first; otherwise the refusals that follow would prove
    // nothing.
    ASSERT_TRUE(CanPutOnFansMic(s, 3));
    s.privateMicOpen = false;
    EXPECT_FALSE(CanPutOnFansMic(s, 2)) << "closed fans mics in a big-screen room";
    s.roomKind = 1;
    EXPECT_TRUE(CanPutOnFansMic(s, 2)) << "other kinds do not close them";
    s.roomKind = 6;
    s.viewer.accountRole = Role("sys");
    EXPECT_TRUE(CanPutOnFansMic(s, 2)) << "an account system manager is governed by the other rules";

    BigScreenMicMenuState held = StateFor({"", "owner", "", false, 0, 0, 0, true});
    // fansMicUser is indexed by seat minus 2, so entry 1 is seat 3. That one is refused while seat
    // 2 stays free.
    held.fansMicUser[1] = kSeatThree;
    EXPECT_FALSE(CanPutOnFansMic(held, 3));
    EXPECT_TRUE(CanPutOnFansMic(held, 2));
    held.seatUser[1] = kSeatTwo;
    EXPECT_FALSE(CanPutOnFansMic(held, 2)) << "a watched seat 2 is taken";
}

TEST(BigScreenMicMenu, WatchFansMicWhileItsPopupIsClosed)
{
    // Bit 0x2 marks a public seat and position 2 says which one, so only the mic he really sits on
    // can be watched.
    BigScreenMicMenuState s = StateFor({"", "", "", false, 0x2, 2, 0, true});
    EXPECT_TRUE(CanWatchFansMic(s, 2));
    EXPECT_FALSE(CanWatchFansMic(s, 3)) << "he is on fans mic one";
    // Entry 0 is the popup of seat 2, with the same offset of 2 as the fans mic users.
    s.fansPopupOpen[0] = true;
    EXPECT_FALSE(CanWatchFansMic(s, 2));
    s.fansPopupOpen[0] = false;
    s.selected.stateBits = 0;
    EXPECT_FALSE(CanWatchFansMic(s, 2)) << "without the public seat bit";
}

TEST(BigScreenMicMenu, TakeOffPrivateSeat)
{
    // Bit 0x4 marks the private seat. The last row sets both bits (0x6) with public position 2,
    // and the private rule still lets a vip6 take him off.
    const MenuCase cases[] = {
        {"anyone takes himself off", "", "", true, 0x4, 6, 0, true},
        {"a plain viewer nobody else", "", "", false, 0x4, 6, 0, false},
        {"a vip6 takes a plain user off", "vip6", "", false, 0x4, 6, 0, true},
        {"but not a host", "vip6", "host", false, 0x4, 6, 0, false},
        {"a system manager takes an owner off", "sys", "owner", false, 0x4, 6, 0, true},
        {"but not a system manager", "sys", "sys", false, 0x4, 6, 0, false},
        {"an owner may not take a golden mic off", "owner", "golden", false, 0x4, 6, 0, false},
        {"an invisible vip7 nobody", "vip7 invisible", "", false, 0x4, 6, 0, false},
        {"a vip7 a plain user", "vip7", "", false, 0x4, 6, 0, true},
        {"a room manager a vip2", "roommgr", "vip2", false, 0x4, 6, 0, true},
        {"but not a vip3", "roommgr", "vip3", false, 0x4, 6, 0, false},
        {"a vip5 may not take a vip2 off", "vip5", "vip2", false, 0x4, 6, 0, false},
        {"a vip5 takes a vip1 off", "vip5", "vip1", false, 0x4, 6, 0, true},
        {"the private seat decides over the public one", "vip6", "", false, 0x6, 2, 0, true},
    };
    for (const MenuCase& c : cases)
        EXPECT_EQ(CanTakeOffMic(StateFor(c)), c.expected) << c.what;

    // The badge is the only thing that differs between the allowed and the refused call.
    BigScreenMicMenuState badged = StateFor({"", "deputy", "", false, 0x4, 6, 0, true});
    ASSERT_TRUE(CanTakeOffMic(badged));
    badged.selected.eventWordB = 0x4;
    EXPECT_FALSE(CanTakeOffMic(badged)) << "a deputy may not take an event badge off";
}

TEST(BigScreenMicMenu, TakeOffPublicSeat)
{
    const MenuCase cases[] = {
        {"himself off the host screen", "", "host", true, 0x2, 1, 1, true},
        {"the host screen: a system manager", "sys", "host", false, 0x2, 1, 1, true},
        {"the host screen: not an owner", "owner", "host", false, 0x2, 1, 1, false},
        {"a fans mic: an owner takes a plain user off", "owner", "", false, 0x2, 2, 2, true},
        {"a fans mic: an owner not a vip6", "owner", "vip6", false, 0x2, 2, 2, false},
        {"a fans mic: a deputy not a room owner", "deputy", "owner", false, 0x2, 2, 2, false},
        {"a fans mic: a system manager a plain user", "sys", "", false, 0x2, 2, 2, true},
        {"a fans mic: a vip7 nobody", "vip7", "", false, 0x2, 2, 2, false},
        {"no seat bit", "sys", "", false, 0, 0, 0, false},
    };
    for (const MenuCase& c : cases)
        EXPECT_EQ(CanTakeOffMic(StateFor(c)), c.expected) << c.what;
}

// The game-screen room keeps its fans mics open to an invisible viewer and
// to rooms without a host, and a system manager takes any visible non-system
// manager off a public seat.
TEST(BigScreenMicMenu, TheGameScreensDifferences)
{
    BigScreenMicMenuState closed = StateFor({"", "sys invisible", "", false, 0, 0, 0, true});
    closed.privateMicOpen = false;
    EXPECT_FALSE(CanPutOnFansMic(closed, 2));
    closed.gameScreen = true;
    closed.roomKind = 10;
    EXPECT_TRUE(CanPutOnFansMic(closed, 2));

    // The first and last rows differ only in the target being invisible, which is enough to turn
    // the result from allowed to refused.
    const MenuCase offSeats[] = {
        {"a fans mic: a system manager with vip7", "sys", "mvip7", false, 0x2, 2, 2, true},
        {"the host screen: but not a system manager", "sys", "sys", false, 0x2, 1, 1, false},
        {"an invisible one: the big-screen rules", "sys", "mvip7 invisible", false, 0x2, 2, 2, false},
    };
    for (const MenuCase& c : offSeats) {
        BigScreenMicMenuState s = StateFor(c);
        s.gameScreen = true;
        EXPECT_EQ(CanTakeOffMic(s), c.expected) << c.what;
    }
}

TEST(BigScreenMicMenu, MicDownSendsPublicThenPrivateLeave)
{
    // Both seat bits are set, so one decision has to yield two requests: a public leave with
    // operation 3 and seat 0, and the private leave naming the same user.
    BigScreenMicMenuState s = StateFor({"", "owner", "", false, 0x6, 2, 0, true});
    s.viewer.roomUserId = 555;
    s.fansMicUser[0] = s.selected.userId;
    MicDownRequests both = DecideMicDown(s);
    ASSERT_TRUE(both.publicLeave);
    EXPECT_EQ(both.publicLeave->ownId, 555);
    EXPECT_EQ(both.publicLeave->operation, 3);
    EXPECT_EQ(both.publicLeave->seat, 0);
    EXPECT_EQ(both.publicLeave->targetId, s.selected.userId);
    EXPECT_EQ(both.privateLeaveUser, s.selected.userId);

    // The public bit is still set here, but no public seat lists him. The leave depends on the
    // seat's recorded user, not on the bit alone.
    s.fansMicUser[0] = 0;
    s.selected.stateBits = 0x2;
    MicDownRequests none = DecideMicDown(s);
    EXPECT_FALSE(none.publicLeave) << "not the user of any public seat";
    EXPECT_EQ(none.privateLeaveUser, 0);

    s.selected.userId = 0;
    EXPECT_FALSE(DecideMicDown(s).publicLeave);
}

} // namespace
