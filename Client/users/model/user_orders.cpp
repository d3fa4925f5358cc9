/*
 * Turns a user record into the numbers a list sorts by, smaller first. For the rank order, ClassOf
 * picks one class per user, PositionOf gives its place and MakeUserOrderKey adds what decides
 * within that place. The other two ranked orders use a single number from GetBigScreenSortKey or
 * GetUserSortKey, mostly a base for the role less the user's value2. Guests are taken out before
 * any of this when a ranked key is made.
 */
#include "user_orders.h"

#include "user_classes.h"
#include "user_rights.h"

#include <limits>

using R = CUserRights;

namespace {

// Classes in the order they are decided; each maps to its place.
enum Class {
    // The order here is also the index into kPositions, so a class added or moved here needs the
    // same change there.
    kGeneral, kWife, kSysManager, kPatrol, kVip7, kArea, kSeller, kHost,
    kOwnerSpeaker, kDeputySpeaker, kManagerSpeaker, kSpeaker,
    kVip6, kVip5, kVip4, kVip3, kOwner, kDeputy, kVip2Manager, kVip1Manager, kManager,
    kVip2, kVip1, kOther, kGuest,
};

// The first match wins, so the order of the tests matters: a host who also has VIP6 becomes kHost
// at place 8, not kVip6 at place 3.
Class ClassOf(const RoomUserRecord& u, const IUserEventLookup& events)
{
    const DWORD role = u.roleWord;
    if (IsGuest(u))
        return kGuest;
    if (R::IsGrandGeneral(role))
        return kGeneral;
    if (R::IsGeneralWife(role))
        return kWife;
    if (IsAnySysManager(role))
        return kSysManager;
    if (R::IsPatrolManager(role))
        return kPatrol;
    if (R::IsVip7(role))
        return kVip7;
    if (R::IsAreaManager(role))
        return kArea;
    if (R::IsSysSeller(role))
        return kSeller;
    if (HostLevel(role) > 0)
        return kHost;
    const int roomRole = RoomRoleRank(u);
    // Speakers are split by room role before VIP6 to VIP3 are tested, so a speaking owner with
    // VIP6 stands at place 9, not 3.
    if (SpeakerRank(u, events) > 0)
        return roomRole == 0 ? kOwnerSpeaker : roomRole == 1 ? kDeputySpeaker : roomRole == 2 ? kManagerSpeaker : kSpeaker;
    if (R::IsVip6(role))
        return kVip6;
    if (R::IsVip5(role))
        return kVip5;
    if (R::IsVip4(role))
        return kVip4;
    if (R::IsVip3(role))
        return kVip3;
    // VIP6 to VIP3 are already settled, VIP2 and VIP1 are not: an owner with VIP3 stands at place
    // 6, one with VIP2 at the owner's place 10.
    if (roomRole == 0)
        return kOwner;
    if (roomRole == 1)
        return kDeputy;
    if (roomRole == 2)
        return R::IsVip2(role) ? kVip2Manager : R::IsVip1(role) ? kVip1Manager : kManager;
    if (R::IsVip2(role))
        return kVip2;
    if (R::IsVip1(role))
        return kVip1;
    return kOther;
}

int PositionOf(Class c)
{
    static const int kPositions[] = {
        1, 2, 23, 22, 20, 21, 7, 8,   // titles, staff, seller, host
        9, 11, 13, 17,                // the speaker groups
        3, 4, 5, 6, 10, 12, 14, 15, 16, // VIP6-VIP3, owner, deputy, managers
        18, 19, 24, 25,
    };
    // The order of deciding is not the order of showing: kPatrol is decided fourth but has place
    // 22, and kVip6 at index 12 has place 3.
    return kPositions[c];
}

constexpr int64_t kGuestGroup = std::numeric_limits<int64_t>::max();

} // namespace

// Gives 1 to 25. Users of one class share a number, so this alone does not order them.
int RankPosition(const RoomUserRecord& user, const IUserEventLookup& events)
{
    return PositionOf(ClassOf(user, events));
}

LONG GetBigScreenSortKey(const RoomUserRecord* user)
{
    if (!user)
        return 0;
    const DWORD role = user->roleWord;
    if (R::IsGrandGeneral(role))
        return 1;
    if (R::IsGeneralWife(role))
        return 2;
    if (R::IsHost(role))
        return 3;
    const LONG wealth = user->value2;
    LONG base;
    if (R::IsSysSeller(role)) {
        base = 100;
    } else {
        // Puts users with a wealth of 10 or less behind: VIP7 with 10 gets 200 + 1100 - 10 = 1290,
        // while a user without any role and with 11 gets 1100 - 11 = 1089 and comes first. Sellers
        // keep their base of 100 without this.
        const LONG shift = wealth > 10 ? 0 : 1100;
        if (R::IsVip7(role))
            base = 200;
        else if (R::IsVip6(role))
            base = 300;
        else if (R::IsVip5(role))
            base = 400;
        else if (R::IsVip4(role))
            base = 500;
        else if (R::IsVip3(role))
            base = 600;
        else if (R::IsVip2(role))
            base = 700;
        else if (R::IsVip1(role))
            base = 800;
        else if (R::IsPatrolManager(role))
            base = 900;
        else if (R::IsSysManager(role))
            base = 1000;
        else
            base = 1100;
        base += shift;
    }
    // Wrapping as the 32-bit key does keeps the order of what peers send.
    return static_cast<LONG>(static_cast<uint32_t>(base) - static_cast<uint32_t>(wealth));
}

// Unlike the big-screen key, this one knows room owners and deputies and has no penalty for low
// wealth.
LONG GetUserSortKey(const RoomUserRecord* user)
{
    if (!user)
        return 0;
    const DWORD role = user->roleWord;
    const auto minusWealth = [user](LONG base) {
        // Unsigned arithmetic wraps on extreme values, where signed overflow would be undefined.
        return static_cast<LONG>(static_cast<uint32_t>(base) - static_cast<uint32_t>(user->value2));
    };
    if (R::IsGrandGeneral(role))
        return 1;
    if (R::IsGeneralWife(role))
        return 2;
    if (R::IsVip7(role))
        return minusWealth(100);
    if (R::IsVip6(role))
        return minusWealth(200);
    if (R::IsVip5(role))
        return minusWealth(300);
    if (R::IsSysSeller(role))
        return minusWealth(400);
    if (R::IsRoomOwner(role))
        return minusWealth(500);
    // Deputies and hosts are ordered by host level, not wealth: a deputy of level 2 gets 598. A
    // deputy who is also a host is caught here, before the 700 base.
    if (R::IsDeputyRoomOwner(role))
        return 600 - HostLevel(role);
    if (R::IsHost(role))
        return 700 - HostLevel(role);
    if (R::IsVip4(role))
        return minusWealth(800);
    if (R::IsVip3(role))
        return minusWealth(900);
    if (R::IsVip2(role))
        return minusWealth(1000);
    if (R::IsVip1(role))
        return minusWealth(1100);
    if (R::IsPatrolManager(role))
        return minusWealth(1200);
    if (R::IsSysManager(role))
        return minusWealth(1300);
    return minusWealth(1400);
}

UserOrderKey MakeUserOrderKey(UserOrder order, const RoomUserRecord& u, uint64_t arrival,
                              const IUserEventLookup& events)
{
    const int64_t id = u.userId;
    const int64_t late = static_cast<int64_t>(arrival);
    const bool ranked = order == UserOrder::Rank || order == UserOrder::BigScreenKey || order == UserOrder::SortKey;
    // Guests share one last group in all three ranked orders and stand there by arrival. The id
    // and mic orders treat them like everyone else.
    if (ranked && IsGuest(u))
        return {kGuestGroup, late, 0, 0};
    switch (order) {
    case UserOrder::Rank: {
        const Class c = ClassOf(u, events);
        const int64_t position = PositionOf(c);
        switch (c) {
        case kSeller:
            return {position, RoomRoleRank(u), id, 0};
        case kHost:
            // The minus puts higher host levels first, -3 before -1; the room role and then the id
            // settle ties.
            return {position, -HostLevel(u.roleWord), RoomRoleRank(u), id};
        case kOwnerSpeaker:
        case kDeputySpeaker:
        case kManagerSpeaker:
        case kSpeaker:
            // Higher speaker rank first (badges, super hosts, stars 5 to 1).
            return {position, -SpeakerRank(u, events), id, 0};
        default:
            return {position, id, 0, 0};
        }
    }
    case UserOrder::BigScreenKey:
        return {GetBigScreenSortKey(&u), id, 0, 0};
    case UserOrder::SortKey:
        // Equal sort keys are ordered by the smaller value2, then by the earlier arrival.
        return {GetUserSortKey(&u), u.value2, late, 0};
    case UserOrder::UserId:
        return {id, 0, 0, 0};
    case UserOrder::MicOrder:
        return {u.seatValue, late, 0, 0};
    }
    // Reached only by an order value without a case; all keys are then equal, and CUserOrderList
    // falls back on the user id.
    return {0, 0, 0, 0};
}
