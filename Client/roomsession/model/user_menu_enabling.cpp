// The enabling rule of each item of the user menu, against the target.
#include "management_rules.h"
#include "rank_set.h"
#include "user_menu_ids.h"
#include "user_menu_model.h"
#include "user_rights.h"

namespace {

using namespace UserMenuId;
using R = CUserRights;
constexpr int kGameScreenKind = 10;

// Holds one viewer and target pair while an item is judged: v carries the viewer's ranks, t the
// target's. c and target are references, so a Judge must not outlive the arguments it was built
// from; IsUserMenuItemEnabled makes one for a single call.
struct Judge {
    const UserMenuContext& c;
    const RoomUserRecord& target;
    RankSet v, t;
    // Must stay declared before self: members are initialised in this order and self is worked out
    // from tid.
    DWORD tid;
    bool self;

    Judge(const UserMenuContext& context, const RoomUserRecord& record)
        : c(context), target(record), v(context.viewer.role, context.viewer.badgeWord),
          t(record.roleWord, static_cast<DWORD>(record.eventWordB)), tid(static_cast<DWORD>(record.userId)),
          self(context.viewer.IsSelf(tid))
    {
    }

    // Either bit counts, public or fans (0x2) or private (0x4), so someone on one mic is not
    // invited to another.
    bool OnMic() const { return (target.stateBits & 0x6) != 0; }
    // Whether the target sits on a public seat other than seat (1 to 3).
    bool OnOtherSeat(int seat) const
    {
        for (int s = 1; s <= 3; ++s)
            if (s != seat && c.micUserIds[s - 1] == tid)
                return true;
        return false;
    }
    // Seats run from 1 while micUserIds runs from 0, so seat 3 is read at index 2; a seat of 0
    // would read before the array.
    bool SeatTaken(int seat) const { return c.micUserIds[seat - 1] != 0; }
    // Kinds 4, 6 and 11 open their fans and private mics only on the room's word.
    bool MicsClosed() const
    {
        const int k = c.roomKind;
        return (k == 4 || k == 6 || k == 11) && !c.privateMicOpen && !R::IsSysManager(c.viewer.accountRole);
    }
    bool KickGate() const
    {
        // Opens the kick and mute items and chooses the branch in MicInvite. Passing is not
        // enough: the target still has to meet its own conditions.
        return IsRoomStaff(c.viewer) || v.vip7 || v.wife || v.general || v.vip6 || v.vip5;
    }
    // The target conditions the kick items share.
    bool KickTarget() const
    {
        // A host target yields only to a system manager, patrol or owner, even where CanKickUser
        // would allow more.
        return tid != 0 && (!t.host || v.sys || v.patrol || v.owner) && CanKickUser(c.viewer.role, target.roleWord) &&
               !self;
    }
    bool MuteItem(bool muted) const
    {
        // t.muted must equal the argument, so for one target Mute and Unmute are never both
        // enabled by this rule.
        return KickGate() && tid != 0 && CanMuteUser(c.viewer.role, c.viewer.roomUserId, target.roleWord, tid) &&
               !self && t.muted == muted;
    }

    bool MicInvite(int seat) const
    {
        if (seat >= 2 && IsBigScreenKind(c.roomKind))
            return false;
        // A viewer who passes KickGate is judged here alone and never falls through to the self
        // rule below.
        if (KickGate()) {
            if (tid == 0 || SeatTaken(seat) || OnMic() || OnOtherSeat(seat))
                return false;
            return CanManageUser(c.viewer, target);
        }
        // Without that gate the item serves only the viewer's own entry: the seat must be free,
        // and seats 2 and 3 also ask that the viewer holds no other public seat.
        return !SeatTaken(seat) && self && !OnMic() && (t.vip6 || t.vip5 || t.vip4 || t.vip3 || v.tempManager) &&
               (seat == 1 || !OnOtherSeat(seat));
    }

    // The game screen opens its fans mics to an invisible viewer too.
    bool GameScreen() const { return c.roomKind == kGameScreenKind; }

    // seat is the room's seat number, 2 or 3, for fans mic 1 or 2. Grants are tried in turn: sys
    // for a visible target, owner for a target without the listed ranks, then ranked viewers for
    // themselves.
    bool FansInvite(int seat) const
    {
        if (MicsClosed())
            return false;
        if ((v.invisible && !GameScreen()) || !(v.owner || v.sys || v.vip7 || v.wife || v.general || v.mvip6 || v.mvip7 || v.vip6) ||
            tid == 0 || !IsBigScreenKind(c.roomKind))
            return false;
        if (SeatTaken(seat) || OnMic() || OnOtherSeat(seat))
            return false;
        if (v.sys && !t.invisible)
            return true;
        if (v.owner && !(t.sys || t.mvip7 || t.wife || t.general || t.mvip6 || t.area || t.vip7 || t.patrol || t.vip6))
            return true;
        // Seat 2 skips the visibility test, which matters in the game screen, where an invisible
        // viewer gets past the gate above; seat 3 still refuses an invisible target.
        return (v.vip7 || v.wife || v.general || v.mvip7 || v.mvip6 || v.vip6) && self &&
               (seat == 2 || !t.invisible);
    }

    // Five seats per private group: with taken at 4 one more may join, at 5 the group is full.
    bool PrivateSeatOpen(int taken) const { return !MicsClosed() && taken < 5 && !OnMic(); }

    bool ConsentSeatRule() const
    {
        if (!PrivateSeatOpen(c.consentPrivateSeats))
            return false;
        return self && !t.invisible &&
               (t.vip3 || t.vip4 || t.vip5 || t.vip6 || t.vip7 || t.general || t.wife || t.mvip7 || t.mvip6 || t.sys ||
                t.area || t.owner || t.deputy || t.roomMgr || t.AnyStarSpeaker() || t.host || t.golden || t.star5 ||
                t.superHost || t.eventBadge || v.tempManager);
    }

    // The target's ranks are tested in a fixed order and the first match decides. A target with
    // star5 and star1 returns at the star5 test, so an owner who is not among hostGrantors gets
    // false although the star1 rule would say yes.
    bool VipSeatRule() const
    {
        if (!PrivateSeatOpen(c.vipPrivateSeats))
            return false;
        // An invisible VIP7 viewer is no grantor through this rank, but may still be one through
        // another, such as v.sys.
        const bool visibleVip7 = (v.vip7 || v.mvip7) && !v.invisible;
        if (t.TopStaff() || t.mvip7 || t.mvip6 || t.vip7 || t.general || t.wife)
            return self && !t.invisible;
        const bool hostGrantors = v.sys || v.general || v.wife || v.mvip6 || visibleVip7 || v.area || self;
        if (t.star5 || t.golden || t.eventBadge || t.superHost)
            return hostGrantors;
        if (t.star4)
            return hostGrantors || v.owner;
        if (t.star1 || t.star2 || t.star3)
            return hostGrantors || v.owner || v.deputy;
        if (t.host)
            return self || CanManageUser(c.viewer, target);
        return self && !t.invisible &&
               (t.vip3 || t.vip4 || t.vip5 || t.vip6 || t.vip7 || t.general || t.wife || t.mvip7 || t.mvip6 || t.sys ||
                t.area || t.owner || t.deputy || t.roomMgr || v.tempManager);
    }

    bool Enabled(UINT id) const
    {
        const bool guestTarget = R::IsGuestId(tid);
        switch (id) {
        case InviteCardGame:
            return !R::IsGuestId(c.viewer.hallUserId) && !self && !guestTarget;
        case PrivateChat:
            return tid != 0 && !self && !t.invisible &&
                   (v.sys || v.patrol || v.vip7 || v.general || v.wife || v.mvip7 || v.mvip6 || v.vip1 || v.vip2 ||
                    v.vip3 || v.vip4 || v.vip5 || v.vip6 || v.host || v.golden || v.star5 || v.superHost ||
                    v.eventBadge || v.AnyStarSpeaker() || v.area || v.owner || v.deputy || v.roomMgr || v.seller);
        case ViewDetails:
            return tid != 0 && !guestTarget;
        case ViewIp:
            return CanViewUserIp(c.viewer, target);
        case AddToBlacklist:
            return (v.sys || v.owner) && !guestTarget && !t.sys && !t.owner;
        case KickClientBanIp:
            return (v.sys || v.patrol) && tid != 0 && CanKickUser(c.viewer.role, target.roleWord) &&
                   tid != c.viewer.hallUserId;
        case KickClient:
            return (v.sys || v.patrol || v.vip7 || v.owner) && KickTarget();
        case KickRoom:
            return KickGate() && KickTarget();
        case Mute:
            return MuteItem(false);
        case Unmute:
            return MuteItem(true);
        case MicDown:
            // The game screen lets a system manager take any visible user but
            // another system manager off a public or fans mic.
            if (GameScreen() && v.sys && !self && (target.stateBits & 0x6) == 0x2 && !t.invisible)
                return !t.sys;
            return CanTakeOffMic(c.viewer, target);
        case InviteMic1:
            return MicInvite(1);
        case InviteMic2:
            return MicInvite(2);
        case InviteMic3:
            return MicInvite(3);
        case InviteFansMic1:
            return FansInvite(2);
        case InviteFansMic2:
            return FansInvite(3);
        // Fans mics 1 and 2 are seats 2 and 3, the numbering FansInvite uses.
        case WatchFansMic1:
            return tid != 0 && (target.stateBits & 0x2) && target.seatValue == 2;
        case WatchFansMic2:
            return tid != 0 && (target.stateBits & 0x2) && target.seatValue == 3;
        case WatchPrivateMic:
            // Worked out by the caller for this target, so the context has to be refilled when the
            // target changes.
            return c.canWatchPrivateMic;
        case AskToWatch:
            return c.needsWatchRequest;
        case VipPrivateMic:
            return VipSeatRule();
        case ConsentPrivateMic:
            return ConsentSeatRule();
        case InviteToWatch:
            return (c.viewer.micState & 0x4) && !c.viewerHoldsVipPrivateSeat &&
                   (t.vip1 || t.vip2 || t.vip3 || t.vip4 || t.vip5) &&
                   !(t.sys || t.patrol || t.owner || t.deputy || t.area) && !self && !c.targetWatchesViewer;
        case PrivateMicManage:
            return (target.stateBits & 0x4) && self && !c.viewerHoldsVipPrivateSeat;
        case AddDeputyOwner:
            return (v.owner || v.sys) && tid != 0 && !guestTarget && !self &&
                   !(t.sys || t.patrol || t.area || t.owner || t.deputy) &&
                   (t.AnyVip() || R::HasFlagBit31(target.roleWord) || t.host || t.superHost || t.star5 ||
                    t.AnyStarSpeaker());
        case RemoveDeputyOwner:
            return (v.owner || v.sys) && tid != 0 && t.deputy && !t.owner;
        case AddRoomManager:
            return (v.deputy || v.owner) && tid != 0 && !guestTarget && !self &&
                   !(t.sys || t.patrol || t.area || t.owner || t.deputy || t.roomMgr) &&
                   (t.AnyVip() || t.host || t.golden || t.superHost || t.eventBadge || t.star5 || t.AnyStarSpeaker());
        case RemoveRoomManager:
            return (v.deputy || v.owner) && tid != 0 && t.roomMgr;
        case AddTempManager:
            return (v.sys || v.owner || v.deputy) && !guestTarget && !self && !t.tempManager;
        case RemoveTempManager:
            return (v.sys || v.owner || v.deputy) && !guestTarget && t.tempManager;
        case Invisible:
            return self && !R::IsGuestId(c.viewer.hallUserId) && (v.sys || v.patrol || v.vip7 || v.mvip7 || v.vip6);
        default:
            return true; // 33069, the copies and any item without a rule
        }
    }
};

} // namespace

bool IsUserMenuItemEnabled(UINT id, const UserMenuContext& context, const RoomUserRecord& target)
{
    // An empty function must not be called, as std::function then throws. Any answer it gives
    // wins, a false as much as a true; only nullopt goes on to Judge.
    if (context.layoutRule)
        if (const std::optional<bool> own = context.layoutRule(id))
            return *own;
    return Judge(context, target).Enabled(id);
}
