// The manager bars' mic menu: its items, their enabling, the public seat a
// viewer takes and what "下麦" leaves.
#include "mic_manager_rules.h"

#include "rank_words.h"

#include <gtest/gtest.h>

namespace {

using namespace MicBarId;
// Two different non-zero ids. In the seat arrays below 0 stands for a free seat, so neither id can
// be mistaken for one.
constexpr LONG kMe = 20000001, kOther = 30000001;

// The item list depends on the viewer's mic position alone. Position 14 is where the queue begins:
// 13 still offers TakePublicMic, while 14 and 40 offer CancelQueue in the same first place. The
// other three items and their order stay the same.
TEST(MicMenu, QueuedViewerCancelsInsteadOfQueueing)
{
    const std::vector<UINT> open{TakePublicMic, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic};
    const std::vector<UINT> queued{CancelQueue, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic};
    EXPECT_EQ(MicMenuItems(0), open);
    EXPECT_EQ(MicMenuItems(13), open);
    EXPECT_EQ(MicMenuItems(14), queued);
    EXPECT_EQ(MicMenuItems(40), queued);
    // Building a std::u16string makes == compare the characters of the caption.
    EXPECT_TRUE(std::u16string(MicMenuText(TakeVipPrivateMic)) == u"上私麦(仅vip用户可以连接)");
    EXPECT_TRUE(std::u16string(MicMenuText(CancelQueue)) == u"取消排麦");
}

// Refusal needs both the invisible bit and a rank that may hide. "sys" alone still gets the menu,
// and so does "vip5 invisible", one VIP level below the lowest that is refused.
TEST(MicMenu, InvisibleStaffAndTopVipsGetNoMenu)
{
    struct Case {
        const char* ranks;
        bool refused;
    } cases[] = {
        {"sys invisible", true},   {"patrol invisible", true}, {"vip7 invisible", true}, {"vip6 invisible", true},
        {"mvip7 invisible", true}, {"sys", false},             {"vip7", false},
        // The invisible bit counts only for the ranks that may hide.
        {"vip5 invisible", false}, {"area invisible", false}, {"roommgr invisible", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks);
        EXPECT_EQ(MicMenuRefused(Role(c.ranks)), c.refused);
    }
}

// ChoosePublicSeat answers with a seat number counted from 1, or 0 when the viewer has to queue.
// It takes the lowest free seat that the room kind allows: with {kOther, 0, 0} in kind 0 a room
// manager gets 2, and with the first two taken only kind 1 offers him 3.
TEST(MicMenu, PublicSeatByRoleAndRoomKind)
{
    struct Case {
        const char* ranks;
        int kind;
        // User ids by seat, index 0 being seat 1. The rows of kinds 4 and 3 fill seats 1 and 3, so
        // that seat 2 is the only one free and the result 0 proves it is not handed out.
        LONG seats[3];
        bool autoOnMic;
        int seat;
    } cases[] = {
        {"roommgr", 0, {0, 0, 0}, false, 1},
        {"roommgr", 0, {kOther, 0, 0}, false, 2},
        // Kind 0 has no third seat for anyone.
        {"roommgr", 0, {kOther, kOther, 0}, false, 0},
        {"roommgr", 1, {kOther, kOther, 0}, false, 3},
        // The automatic mic keeps seat 3.
        {"roommgr", 1, {kOther, kOther, 0}, true, 0},
        // Fans seats: no second seat taken directly.
        {"roommgr", 4, {kOther, 0, kOther}, false, 0},
        {"roommgr", 3, {kOther, 0, kOther}, false, 0},
        {"vip3", 2, {kOther, 0, 0}, false, 2},
        {"owner", 0, {0, 0, 0}, false, 1},
        {"mvip6", 0, {0, 0, 0}, false, 1},
        // Not privileged: always the queue.
        {"vip2", 0, {0, 0, 0}, false, 0},
        {"vip1 star5", 0, {0, 0, 0}, false, 0},
        {"", 0, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ranks) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(ChoosePublicSeat(Role(c.ranks), c.kind, c.seats, c.autoOnMic), c.seat);
    }
}

// A public seat that exists in the room kind is looked for first, then the private-seat flag, and
// Queue is what remains. Seat 2 does not count in kind 4, nor seat 3 in kinds 0 and 11. In the
// kind 11 row the viewer's id is in seat 3, yet flag 0x4 decides and gives PrivateSeat. Flag 0x2
// alone leads to Queue.
TEST(MicMenu, LeaveMicFindsTheSeatTheRoomKindHas)
{
    struct Case {
        int kind;
        LONG seats[3];
        DWORD flags;
        LeaveMicTarget target;
    } cases[] = {
        {0, {kMe, 0, 0}, 0, LeaveMicTarget::PublicSeat},
        {4, {kMe, 0, 0}, 0, LeaveMicTarget::PublicSeat},
        {0, {0, kMe, 0}, 0, LeaveMicTarget::PublicSeat},
        {4, {0, kMe, 0}, 0, LeaveMicTarget::Queue},
        {0, {0, 0, kMe}, 0, LeaveMicTarget::Queue},
        {1, {0, 0, kMe}, 0, LeaveMicTarget::PublicSeat},
        {11, {0, 0, kMe}, 0x4, LeaveMicTarget::PrivateSeat},
        {0, {kOther, 0, 0}, 0x4, LeaveMicTarget::PrivateSeat},
        {0, {kOther, 0, 0}, 0x2, LeaveMicTarget::Queue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EXPECT_EQ(ChooseLeaveMic(kMe, c.kind, c.seats, c.flags), c.target);
    }
    // A viewer id of 0 equals the mark of a free seat. A plain search for the id would find seat 1
    // here, so the lookup has to rule out 0 first and answer Queue.
    const LONG freeSeats[3] = {0, 0, 0};
    EXPECT_EQ(ChooseLeaveMic(0, 0, freeSeats, 0), LeaveMicTarget::Queue);
}

// Gives both role fields the same ranks, so a test that needs them to differ must change one
// afterwards. The remaining fields keep the values MicMenuContext starts with.
MicMenuContext Context(const char* ranks, LONG position = 0)
{
    MicMenuContext c;
    c.ownRole = Role(ranks);
    c.loggedInRole = c.ownRole;
    c.ownMicPosition = position;
    return c;
}

// Unchanged is a third answer beside on and off: the rule makes no decision about the item. It is
// expected for the new bar in a kind 0 room and for a viewer without a room.
constexpr MenuItemState On = MenuItemState::Enabled, Off = MenuItemState::Disabled,
                        Same = MenuItemState::Unchanged;

// Positions 1 to 12 can be left, and 0 or anything from 14 up may ask for the public mic. Position
// 13 lies between the two ranges and has both items off. CancelQueue stays enabled at each
// position, since the item list already decides when it is shown.
TEST(MicMenu, LeaveAndCancelEnabling)
{
    struct Case {
        LONG position;
        MenuItemState leave, publicMic;
    } cases[] = {
        {0, Off, On}, {1, On, Off}, {3, On, Off}, {12, On, Off}, {13, Off, Off}, {14, Off, On}, {30, Off, On},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const MicMenuContext context = Context("", c.position);
        EXPECT_EQ(MicMenuItemState(LeaveMic, context), c.leave);
        EXPECT_EQ(MicMenuItemState(TakePublicMic, context), c.publicMic);
        EXPECT_EQ(MicMenuItemState(CancelQueue, context), On);
    }
}

// Kinds 4, 6 and 11 restrict the item, kinds 0 and 10 do not. In the old bar an open private mic
// lifts the restriction for vip3. In the new bar it does not: the same viewer stays off in kind 4,
// while a host is let in. Outside the restricted kinds the old bar enables the item, but the new
// bar leaves it as it was.
TEST(MicMenu, PublicMicInHostScreenRooms)
{
    struct Case {
        const char* ranks;
        int kind;
        int privateMicOpen;
        bool newBar;
        MenuItemState state;
    } cases[] = {
        {"vip3", 4, 0, false, Off},  {"vip3", 4, 1, false, On},  {"sys", 6, 0, false, On},
        {"mvip7", 11, 0, false, Off}, {"vip3", 0, 0, false, On}, {"vip3", 10, 0, false, On},
        {"vip3", 4, 1, true, Off},   {"host", 6, 0, true, On},   {"vip3", 0, 0, true, Same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ranks) + " kind " + std::to_string(c.kind) + (c.newBar ? " new" : ""));
        MicMenuContext context = Context(c.ranks);
        context.roomKind = c.kind;
        context.privateMicOpen = c.privateMicOpen;
        context.newBar = c.newBar;
        EXPECT_EQ(MicMenuItemState(TakePublicMic, context), c.state);
    }
}

// The two items follow separate rules. A star4 without a VIP rank gets only the consent item, and
// a hiding vip7 with star1 gets only the VIP item.
TEST(MicMenu, PrivateMicEnablingByRole)
{
    struct Case {
        const char* ranks;
        DWORD badge;
        MenuItemState vip, consent;
    } cases[] = {
        {"", 0, Off, Off},
        {"vip1", 0, On, On},
        {"vip2", 0, On, On},
        {"vip3", 0, On, On},
        {"roommgr", 0, On, On},
        {"owner", 0, On, On},
        {"seller", 0, Off, Off},
        {"star1", 0, On, On},
        {"star4", 0, Off, On},
        {"host", 0, On, On},
        {"superhost", 0, On, On},
        {"", 0x4, On, On},
        // Hiding staff: only the stars' and badges' rule comes before the
        // invisible rule.
        {"sys invisible", 0, Off, Off},
        {"vip7 invisible", 0, Off, Off},
        {"vip7 invisible star1", 0, On, Off},
        {"vip6 invisible", 0x8, On, Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranks);
        MicMenuContext context = Context(c.ranks);
        // The badge word is separate from the ranks: 0x4 opens both items even for a viewer with
        // no rank.
        context.ownBadgeWord = c.badge;
        EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, context), c.vip);
        EXPECT_EQ(MicMenuItemState(TakeConsentPrivateMic, context), c.consent);
    }
}

// Each item has its own seat count, so five taken VIP seats leave the consent item enabled for the
// same viewer.
TEST(MicMenu, PrivateMicEnablingBySeatsAndRoom)
{
    MicMenuContext full = Context("vip5");
    full.vipSeats = 5;
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, full), Off);
    EXPECT_EQ(MicMenuItemState(TakeConsentPrivateMic, full), On);
    // Five VIP seats close the item for every viewer, stars included.
    full.ownRole = Role("star5 sys");
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, full), Off);
    // One below the limit of five opens the VIP item again. Six consent seats now close the other
    // one, although the context still holds the star5 and sys ranks.
    full.vipSeats = 4;
    full.consentSeats = 6;
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, full), On);
    EXPECT_EQ(MicMenuItemState(TakeConsentPrivateMic, full), Off);

    // Either flag alone closes both items for a vip5, who would otherwise get them.
    for (DWORD flags : {0x2u, 0x4u}) {
        MicMenuContext seated = Context("vip5");
        seated.micFlags = flags;
        EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, seated), Off);
        EXPECT_EQ(MicMenuItemState(TakeConsentPrivateMic, seated), Off);
    }

    MicMenuContext closed = Context("vip5");
    closed.roomKind = 6;
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, closed), Off);
    closed.privateMicOpen = 1;
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, closed), On);
    // Closed again, so that the next result rests on loggedInRole alone. ownRole is still vip5,
    // which was refused under the same conditions above.
    closed.privateMicOpen = 0;
    closed.loggedInRole = Role("sys");
    EXPECT_EQ(MicMenuItemState(TakeConsentPrivateMic, closed), On);

    // Without a room the answer is Unchanged, not Disabled, even for a rank that would be let in.
    MicMenuContext roomless = Context("vip5");
    roomless.hasRoom = false;
    EXPECT_EQ(MicMenuItemState(TakeVipPrivateMic, roomless), Same);
}

} // namespace
