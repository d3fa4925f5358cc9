/*
 * Answers each permission question from the rank flags of the two users and sends nothing. The
 * kick, mute, address and take-off-mic rules unpack both role words into rank sets and walk down
 * the viewer's ranks; the first rank that matches decides, so a user with several ranks is judged
 * by the earliest test and the order of the tests is part of the rule. CanManageUser works the
 * other way round and walks down the target's ranks. No state is kept between calls.
 */
#include "management_rules.h"

#include "rank_set.h"
#include "user_rights.h"

namespace {

// Exclusive bound: 999 is a short number, 1000 is not.
constexpr DWORD kShortNumberLimit = 1000;

// Adds the target's event word to its role word. The kick and mute rules receive only a bare role
// word, so their sets are built without it.
RankSet TargetRanks(const RoomUserRecord& target)
{
    return RankSet(target.roleWord, static_cast<DWORD>(target.eventWordB));
}

// The targets a VIP6 with the management bit is kept from; a VIP6 that also
// manages the room may still act on a VIP3.
bool Vip6MayAct(const RankSet& v, const RankSet& t, bool protectGolden)
{
    // The kick rule passes protectGolden as true and the mute rule as false, so for a VIP6 the
    // golden flag stops a kick but not a mute.
    const bool aboveVip3 = t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner || t.deputy || t.vip6 ||
                           t.vip5 || t.vip4 || t.host || (protectGolden && t.golden) || t.superHost || t.star5 ||
                           t.star4;
    if (!aboveVip3 && !t.vip3)
        return true;
    // Reached by targets that hold VIP3 or something higher. A plain VIP3 is left to a VIP6 who is
    // also room manager; a target that is VIP3 and host stays refused, because host sets
    // aboveVip3.
    return v.roomMgr && !aboveVip3;
}

} // namespace

int IsViewerRegistered(const RoomViewer& viewer)
{
    return viewer.hallUserId != 0 && !CUserRights::IsGuestId(viewer.hallUserId);
}

int IsRoomStaff(const RoomViewer& viewer)
{
    const RankSet v(viewer.role);
    return IsViewerRegistered(viewer) &&
           (v.sys || v.patrol || v.mvip7 || v.mvip6 || v.area || v.roomMgr || v.owner || v.deputy);
}

int CanKickUser(DWORD viewerRole, DWORD targetRole)
{
    const RankSet v(viewerRole), t(targetRole);
    if (v.sys)
        return !t.sys;
    if (v.patrol)
        return !(t.sys || t.patrol);
    if (v.area)
        return !(t.ProtectedSeven() || t.wife);
    if (v.general || v.wife)
        return !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner);
    // Invisibility refuses the viewer before the target is looked at, so a hidden VIP7 cannot kick
    // even an unranked user.
    if (v.vip7 || v.mvip7) {
        if (v.invisible)
            return 0;
        return !(t.TopStaff() || t.vip7 || t.general || t.wife || t.owner || t.mvip7 || t.mvip6);
    }
    if (v.owner)
        return !(t.ProtectedSeven() || t.wife || t.owner || t.vip6 || t.golden);
    if (v.deputy)
        return !(t.ProtectedSeven() || t.wife || t.owner || t.deputy || t.vip6 || t.vip5 || t.golden);
    // Owners and deputies who are also VIP6 were decided above, so the management bit and
    // visibility are asked only of a VIP6 without those ranks.
    if (v.vip6)
        return v.managementBit && !v.invisible && Vip6MayAct(v, t, true);
    // Stands before the room manager test, so a user holding both ranks is refused.
    if (v.mvip6)
        return 0;
    if (v.roomMgr)
        return !(t.ProtectedSeven() || t.wife || t.owner || t.deputy || t.roomMgr || t.vip6 || t.vip5 || t.vip4 ||
                 t.vip3 || t.host || t.golden || t.superHost || t.star5 || t.star4);
    if (v.vip5)
        return v.managementBit &&
               !(t.ProtectedSeven() || t.wife || t.owner || t.deputy || t.roomMgr || t.vip6 || t.vip5 || t.vip4 ||
                 t.vip3 || t.vip2 || t.host || t.golden || t.superHost || t.star5 || t.star4 || t.star3 || t.star2);
    return 1;
}

int CanMuteUser(DWORD viewerRole, DWORD viewerRoomId, DWORD targetRole, DWORD targetId)
{
    const RankSet v(viewerRole), t(targetRole);
    if (v.sys)
        return !t.sys;
    if (v.patrol)
        return !(t.sys || t.patrol);
    if (v.area)
        return !(t.ProtectedSeven() || t.wife);
    if (v.general || v.wife)
        return !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner);
    // Must precede the general VIP7 branch, which refuses every VIP7 target. With viewer room id
    // 888, a VIP7 target with id 5000 may be muted if no other listed rank guards it, while one
    // with id 999 may not. A viewer with id 1000 drops to the next branch and is refused both.
    if (v.vip7 && viewerRoomId < kShortNumberLimit) {
        if (v.invisible)
            return 0;
        return !(t.TopStaff() || (t.vip7 && targetId < kShortNumberLimit) || t.general || t.wife || t.owner ||
                 t.mvip7 || t.mvip6);
    }
    if (v.vip7 || v.mvip7) {
        if (v.invisible)
            return 0;
        return !(t.TopStaff() || t.vip7 || t.general || t.wife || t.owner || t.mvip7 || t.mvip6);
    }
    // From here down the lists do not name golden, although the matching kick branches do.
    if (v.owner)
        return !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner || t.vip6);
    if (v.deputy)
        return !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner || t.deputy || t.vip6 || t.vip5);
    if (v.vip6)
        return v.managementBit && !v.invisible && Vip6MayAct(v, t, false);
    if (v.mvip6)
        return 0;
    if (v.roomMgr)
        return !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner || t.deputy || t.roomMgr ||
                 t.vip6 || t.vip5 || t.vip4 || t.vip3 || t.host || t.superHost || t.star5 || t.star4);
    if (v.vip5)
        return v.managementBit &&
               !(t.StaffAndManagerVips() || t.vip7 || t.general || t.wife || t.owner || t.deputy || t.roomMgr ||
                 t.vip6 || t.vip5 || t.vip4 || t.vip3 || t.vip2 || t.host || t.superHost || t.star5 || t.star4 ||
                 t.star3 || t.star2);
    return 1;
}

// Target ranks are tested from the most protected group down, and the first group that fits names
// the viewers allowed. A target that is both deputy and VIP3 stops at the deputy group, so a
// visible VIP6 is refused; testing VIP3 first would let that viewer through.
int CanManageUser(const RoomViewer& viewer, const RoomUserRecord& target)
{
    const RankSet v(viewer.role), t = TargetRanks(target);
    if (viewer.IsSelf(static_cast<DWORD>(target.userId)) && !t.invisible)
        return 1;
    // Comes after the self test, so a visible sys or patrol user can still seat themselves, while
    // an invisible user is refused even for their own seat.
    if (t.sys || t.patrol || t.invisible)
        return 0;
    const bool visibleManagerVip = (v.vip7 || v.mvip7 || v.mvip6) && !v.invisible;
    // The owner counts as senior, yet the group with owner, VIP6 and golden targets spells out its
    // viewers without the owner, so senior cannot replace that list.
    const bool senior = v.sys || v.area || v.general || v.wife || v.owner || visibleManagerVip;
    const bool visibleVip6 = v.vip6 && !v.invisible;
    if (t.area || t.vip7 || t.wife || t.general || t.mvip7 || t.mvip6)
        return v.sys;
    if (t.owner || t.vip6 || t.golden)
        return v.sys || v.area || v.general || v.wife || visibleManagerVip;
    if (t.superHost)
        return v.sys || v.area || v.general || v.wife || v.owner || visibleManagerVip;
    if (t.deputy || t.vip5 || t.star4 || t.host || t.star5)
        return senior || v.deputy;
    // A visible VIP6 gains a say from this group downwards.
    if (t.vip3 || t.vip4)
        return senior || v.deputy || visibleVip6;
    if (t.star3 || t.star2 || t.vip2 || t.roomMgr)
        return senior || v.deputy || v.roomMgr || visibleVip6;
    // Only targets without any rank named above get here. An invisible viewer then needs sys; a
    // visible one is refused only for patrol.
    if (v.invisible)
        return v.sys;
    return !v.patrol;
}

int CanViewUserIp(const RoomViewer& viewer, const RoomUserRecord& target)
{
    const DWORD targetId = static_cast<DWORD>(target.userId);
    if (targetId == 0)
        return 0;
    const RankSet v(viewer.role), t = TargetRanks(target);
    const bool self = viewer.IsSelf(targetId);
    // Lifts the guard when viewers look at themselves: a sys user is refused another sys user's
    // address but sees their own.
    auto unless = [self](bool guarded) -> int { return !guarded || self; };
    const bool upperVips = t.TopStaff() || t.vip7 || t.general || t.wife || t.mvip7 || t.mvip6;
    if (v.sys)
        return unless(t.sys);
    if (v.patrol)
        return unless(t.sys || t.patrol);
    if (v.area)
        return unless(t.ProtectedSeven() || t.wife);
    if (v.general || v.wife)
        return unless(t.TopStaff() || t.mvip7 || t.mvip6 || t.general || t.wife);
    // A hidden VIP7 is refused before the self exception can apply. For a visible one with room id
    // 1000 or more every other VIP7 is guarded; below 1000, only those whose id is also below
    // 1000.
    if (v.vip7) {
        if (v.invisible)
            return 0;
        if (viewer.roomUserId >= kShortNumberLimit)
            return unless(upperVips);
        return unless(t.TopStaff() || (t.vip7 && targetId < kShortNumberLimit) || t.general || t.wife || t.mvip7 ||
                      t.mvip6);
    }
    if (v.mvip7 || v.mvip6)
        return !v.invisible && unless(upperVips);
    if (v.owner)
        return unless(upperVips || t.owner);
    if (v.vip6)
        return !v.invisible && unless(upperVips || t.owner || t.vip6);
    return 0;
}

int CanTakeOffMic(const RoomViewer& viewer, const RoomUserRecord& target)
{
    const bool self = viewer.IsSelf(static_cast<DWORD>(target.userId));
    // The private mic bit is tested first, so a target with both bits set is judged by the rank
    // ladder below and never reaches the 0x2 test.
    if (target.stateBits & 0x4) {
        if (self)
            return 1;
        const RankSet v(viewer.role), t = TargetRanks(target);
        // Everyone but the room's own staff is kept from these.
        const bool upper = t.sys || t.area || t.vip7 || t.wife || t.general || t.mvip7 || t.mvip6 || t.patrol;
        if (v.sys)
            return !t.sys;
        if (v.patrol)
            return !(t.sys || t.patrol);
        if (v.area)
            return !(t.ProtectedSeven() || t.wife);
        // Visibility is demanded of wife and general too, which the kick and mute rules do not ask
        // of them.
        if (v.mvip7 || v.mvip6 || v.vip7 || v.wife || v.general)
            return !v.invisible && !upper;
        if (v.owner)
            return !(upper || t.golden || t.owner);
        if (v.deputy)
            return !(upper || t.vip6 || t.owner || t.golden || t.superHost || t.eventBadge);
        if (v.vip6)
            return !(upper || t.owner || t.deputy || t.vip6 || t.vip5 || t.host || t.golden || t.superHost || t.star5 ||
                     t.star4 || t.eventBadge);
        if (v.roomMgr)
            return !(upper || t.owner || t.deputy || t.vip6 || t.vip5 || t.vip4 || t.vip3 || t.superHost ||
                     t.eventBadge || t.star5 || t.host || t.golden || t.star4);
        if (v.vip5)
            return !(upper || t.owner || t.deputy || t.roomMgr || t.vip6 || t.vip5 || t.vip4 || t.vip3 || t.vip2 ||
                     t.superHost || t.eventBadge || t.star5 || t.host || t.golden || t.star4 || t.star3 || t.star2);
        return 0;
    }
    if (target.stateBits & 0x2)
        return self || CUserRights::CanActOnUser(viewer.role, target.roleWord);
    return 0;
}
