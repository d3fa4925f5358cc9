/*
 * Turns a user record into a key whose ascending order is the order of the rows. Rank goes through
 * a class and its position, while the two sort keys are single numbers made from a class base and
 * value2 or the host level. WriteUserOrderKey lists the fields of each order once and feeds them
 * to either of two writers, an array or a packed 128-bit word, so both forms hold the same fields
 * in the same sequence. The packed form adds the user id as the last tie-break.
 */
#include "user_orders.h"

#include "user_classes.h"
#include "user_rights.h"


using R = CUserRights;

namespace {

// Classes in the order they are decided; each maps to its place.
enum Class {
    // The value of a class is its index in the table of PositionOf, so a class added or moved here
    // needs the same change there.
    kGeneral, kWife, kSysManager, kPatrol, kVip7, kArea, kSeller, kHost,
    kOwnerSpeaker, kDeputySpeaker, kManagerSpeaker, kSpeaker,
    kVip6, kVip5, kVip4, kVip3, kOwner, kDeputy, kVip2Manager, kVip1Manager, kManager,
    kVip2, kVip1, kOther, kGuest,
};

// The first test that holds decides, so the sequence is part of the result. A VIP7 who is also a
// seller is placed as a VIP7, at 20 and not 7, and a VIP6 with a speaker rank but no room role
// goes to the speakers at 17, not to place 3.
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
    // A host's or seller's room role is not lost by the earlier returns: WriteUserOrderKey adds it
    // as a field of its own.
    const int roomRole = RoomRoleRank(u);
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
    // Room roles interleave with the speaker groups: an owner with a speaker rank gets 9 and one
    // without gets 10, then the deputies 11 and 12, then the managers from 13 to 16.
    static const int kPositions[] = {
        1, 2, 23, 22, 20, 21, 7, 8,   // titles, staff, seller, host
        9, 11, 13, 17,                // the speaker groups
        3, 4, 5, 6, 10, 12, 14, 15, 16, // VIP6-VIP3, owner, deputy, managers
        18, 19, 24, 25,
    };
    return kPositions[c];
}

} // namespace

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
    // A larger value2 lowers the key and so moves the user up, across class bases too: a VIP1 with
    // 700 gets 800 - 700 = 100 and comes before a VIP7 with 50, who gets 150.
    const LONG wealth = user->value2;
    LONG base;
    if (R::IsSysSeller(role)) {
        base = 100;
    } else {
        // At 10 or less the whole class drops behind the plain bases: a VIP7 with 10 gets 200 +
        // 1100 - 10 = 1290. Sellers skip this shift.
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

LONG GetUserSortKey(const RoomUserRecord* user)
{
    if (!user)
        return 0;
    const DWORD role = user->roleWord;
    // Subtracts in unsigned arithmetic because a signed overflow would be undefined for extreme
    // values of value2.
    const auto minusWealth = [user](LONG base) {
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
    // The host level takes the place of value2 here and for hosts: level 3 gives a deputy owner
    // 597 and a host 697. The deputy test comes first, so a host who is also deputy gets the lower
    // key.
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

namespace {

// The key's fields as the array holds them: one element each, signed values
// as they are.
struct ArrayFields {
    // Elements that an order does not write stay 0, so keys of the same order compare equal there.
    UserOrderKey key{};
    size_t count = 0;
    void Unsigned(uint64_t value, int) { key[count++] = static_cast<int64_t>(value); }
    void Signed(int64_t value, int) { key[count++] = value; }
};

// The same fields back to back from the top bit down, signed ones offset to
// unsigned: comparing the words compares the fields in turn.
struct PackedFields {
    unsigned __int128 bits = 0;
    int used = 0;
    void Unsigned(uint64_t value, int width)
    {
        // The first field ends at the top bit. A value must fit its width, or it would run into
        // the field before it, and the widths together may not pass 128.
        bits |= static_cast<unsigned __int128>(value) << (128 - used - width);
        used += width;
    }
    void Signed(int64_t value, int width)
    {
        // At width 8 the offset is 128: -14 becomes 114 and 3 becomes 131, so unsigned comparison
        // keeps the signed order.
        Unsigned(static_cast<uint64_t>(value + (int64_t{1} << (width - 1))), width);
    }
};

// The fields each order compares before the user id, which breaks every tie.
// Widths hold each field's range; all of an order's fields fit 128 bits.
template <class Fields>
void WriteUserOrderKey(UserOrder order, const RoomUserRecord& u, uint64_t arrival, const IUserEventLookup& events,
                       Fields& out)
{
    // Arrival numbers count users; the top bit is never reached.
    const uint64_t late = arrival & (~uint64_t{0} >> 1);
    // In these three orders the leading bit puts guests after all other users, and guests among
    // themselves follow their arrival. The remaining orders do not set guests apart.
    const bool ranked = order == UserOrder::Rank || order == UserOrder::BigScreenKey || order == UserOrder::SortKey;
    if (ranked) {
        const bool guest = IsGuest(u);
        out.Unsigned(guest ? 1 : 0, 1);
        if (guest) {
            out.Unsigned(late, 63);
            return;
        }
    }
    switch (order) {
    case UserOrder::Rank: {
        const Class c = ClassOf(u, events);
        // Five bits hold up to 31, and the positions end at 25.
        out.Unsigned(static_cast<uint64_t>(PositionOf(c)), 5);
        switch (c) {
        case kSeller:
            out.Signed(RoomRoleRank(u), 8);
            break;
        case kHost:
            // Negated so that the higher level comes first; among equal levels the room owner
            // leads.
            out.Signed(-HostLevel(u.roleWord), 8);
            out.Signed(RoomRoleRank(u), 8);
            break;
        case kOwnerSpeaker:
        case kDeputySpeaker:
        case kManagerSpeaker:
        case kSpeaker:
            // Higher speaker rank first (badges, super hosts, stars 5 to 1).
            out.Signed(-SpeakerRank(u, events), 8);
            break;
        default:
            break;
        }
        break;
    }
    case UserOrder::BigScreenKey:
        out.Signed(GetBigScreenSortKey(&u), 32);
        break;
    case UserOrder::SortKey:
        out.Signed(GetUserSortKey(&u), 32);
        // Separates equal sort keys from different bases: 100 - 50 and 200 - 150 both give 50, and
        // the user with the smaller value2 comes first.
        out.Signed(u.value2, 32);
        // With the guest bit this makes 1 + 32 + 32 + 63 = 128 bits, so this order has no room for
        // another field.
        out.Unsigned(late, 63);
        break;
    case UserOrder::UserId:
        // No field is written, so all keys are equal up to the user id, which then decides alone.
        break;
    case UserOrder::MicOrder:
        out.Signed(u.seatValue, 32);
        out.Unsigned(late, 63);
        break;
    }
}

} // namespace

UserOrderKey MakeUserOrderKey(UserOrder order, const RoomUserRecord& u, uint64_t arrival,
                              const IUserEventLookup& events)
{
    ArrayFields fields;
    WriteUserOrderKey(order, u, arrival, events, fields);
    return fields.key;
}

PackedUserOrderKey MakePackedUserOrderKey(UserOrder order, const RoomUserRecord& u, uint64_t arrival,
                                          const IUserEventLookup& events)
{
    PackedFields fields;
    WriteUserOrderKey(order, u, arrival, events, fields);
    // Flipping the top bit makes unsigned comparison follow the signed order of ids: -1 becomes
    // 0x7FFFFFFF, just below 0 at 0x80000000.
    return PackedUserOrderKey{static_cast<uint64_t>(fields.bits >> 64), static_cast<uint64_t>(fields.bits),
                              static_cast<uint32_t>(u.userId) ^ 0x80000000u};
}
