/*
 * Decides from role words, seat occupancy and mic flags which mic menu items a viewer gets, which
 * public seat he takes and which mic he leaves. Roles are tested against lists of predicates where
 * one match is enough, and room kinds against literal lists. Nothing here keeps state, so an
 * answer holds only for the values the caller passed in.
 */
#include "mic_manager_rules.h"

#include "user_rights.h"

#include <initializer_list>

using R = CUserRights;
using namespace MicBarId;

namespace {

using Predicate = int (*)(DWORD);

bool AnyOf(DWORD role, std::initializer_list<Predicate> predicates)
{
    for (Predicate p : predicates)
        if (p(role))
            return true;
    return false;
}

bool KindIn(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The big-screen kinds, where the private mics open only while a host is in.
bool IsHostScreenKind(int kind) { return KindIn(kind, {4, 6, 11}); }

bool PrivateMicsClosed(const MicMenuContext& c)
{
    // The exemption reads the account's role word, while the item rules further down read the
    // viewer's role in the room.
    return IsHostScreenKind(c.roomKind) && c.privateMicOpen == 0 && !R::IsSysManager(c.loggedInRole);
}

MenuItemState Enabled(bool on) { return on ? MenuItemState::Enabled : MenuItemState::Disabled; }

MenuItemState PrivateMicItemState(UINT id, const MicMenuContext& c)
{
    if (!c.hasRoom)
        return MenuItemState::Unchanged;
    if (PrivateMicsClosed(c))
        return MenuItemState::Disabled;
    const bool vip = id == TakeVipPrivateMic;
    // Each list is full at five seats and is counted separately, so the VIP item can be closed
    // while the consent item stays open.
    if ((vip ? c.vipSeats : c.consentSeats) >= 5)
        return MenuItemState::Disabled;
    // 0x6 joins 0x2 and 0x4: a viewer already on a public or a private seat cannot take another
    // private one.
    if (c.micFlags & 0x6)
        return MenuItemState::Disabled;
    const DWORD role = c.ownRole;
    const bool badge = R::GetBadgeType(c.ownBadgeWord, 0) != 0;
    // This must stay ahead of the invisibility test: badge holders and these hosts and speakers
    // get the VIP item even while invisible. The consent item has no such exception.
    if (vip && (badge || AnyOf(role, {R::IsStar5Host, R::IsHost, R::IsSuperHost, R::IsStar1Speaker,
                                      R::IsStar2Speaker, R::IsStar3Speaker})))
        return MenuItemState::Enabled;
    if (R::IsInvisible(role))
        return MenuItemState::Disabled;
    if (vip)
        return Enabled(AnyOf(role, {R::IsVip1, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7,
                                    R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6,
                                    R::IsSysManager, R::IsAreaManager, R::IsRoomOwner, R::IsDeputyRoomOwner,
                                    R::IsRoomManager}));
    return Enabled(badge || AnyOf(role, {R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGrandGeneral,
                                         R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsSysManager,
                                         R::IsAreaManager, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsStar1Speaker,
                                         R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker, R::IsHost,
                                         R::IsStar5Host, R::IsSuperHost, R::IsVip1, R::IsVip2, R::IsRoomManager}));
}

} // namespace

bool MicMenuRefused(DWORD ownRole)
{
    return R::IsInvisible(ownRole) &&
           AnyOf(ownRole, {R::IsAreaManager, R::IsSysManager, R::IsPatrolManager, R::IsVip7, R::IsGrandGeneral,
                           R::IsGeneralWife, R::IsSysManagerVip7, R::IsVip6, R::IsVip5});
}

std::vector<UINT> MicMenuItems(LONG ownMicPosition)
{
    // Position 13, the last private seat, still gets the public-mic item; from 14 on the first
    // item cancels the queueing.
    if (IsQueuePlace(ownMicPosition))
        return {CancelQueue, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic};
    return {TakePublicMic, TakeVipPrivateMic, TakeConsentPrivateMic, LeaveMic};
}

const char16_t* MicMenuText(UINT id)
{
    switch (id) {
    case CancelQueue: return u"取消排麦";
    case TakePublicMic: return u"上公麦";
    case TakeVipPrivateMic: return u"上私麦(仅vip用户可以连接)";
    case TakeConsentPrivateMic: return u"上私麦(需确定可以连接)";
    case LeaveMic: return u"下麦";
    default: return u"";
    }
}

bool TakesPublicSeatDirectly(DWORD ownRole)
{
    return AnyOf(ownRole, {R::IsDeputyRoomOwner, R::IsRoomOwner, R::IsRoomManager, R::IsAreaManager, R::IsSysManager,
                           R::IsPatrolManager, R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip7,
                           R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6});
}

int ChoosePublicSeat(DWORD ownRole, int roomKind, const LONG (&seatUsers)[3], bool autoOnMic)
{
    if (!TakesPublicSeatDirectly(ownRole))
        return 0;
    if (seatUsers[0] == 0)
        return 1;
    // Kinds in this list have no seat 2 to offer. In kind 4 with seats {7, 0, 0} the search goes
    // on to seat 3, or returns 0 when autoOnMic is set; in kind 0 with {7, 8, 0} it returns 0.
    if (!KindIn(roomKind, {3, 4, 6, 10, 11}) && seatUsers[1] == 0)
        return 2;
    if (roomKind != 0 && seatUsers[2] == 0 && !autoOnMic)
        return 3;
    return 0;
}

LeaveMicTarget ChooseLeaveMic(LONG viewerId, int roomKind, const LONG (&seatUsers)[3], DWORD micFlags)
{
    const bool holds1 = seatUsers[0] == viewerId;
    const bool holds2 = !KindIn(roomKind, {3, 4, 6, 10, 11}) && seatUsers[1] == viewerId;
    const bool holds3 = !KindIn(roomKind, {0, 3, 4, 6, 10, 11}) && seatUsers[2] == viewerId;
    // A free seat is stored as 0, so without the id test a viewer id of 0 would seem to hold every
    // free seat.
    if (viewerId != 0 && (holds1 || holds2 || holds3))
        return LeaveMicTarget::PublicSeat;
    if (micFlags & 0x4)
        return LeaveMicTarget::PrivateSeat;
    // The queue is what remains when no seat matched; it does not prove that the viewer is queued.
    return LeaveMicTarget::Queue;
}

MenuItemState MicMenuItemState(UINT id, const MicMenuContext& c)
{
    const LONG position = c.ownMicPosition;
    switch (id) {
    case CancelQueue:
        return MenuItemState::Enabled;
    case LeaveMic:
        return Enabled(position >= 1 && position <= 12);
    case TakePublicMic:
        if (c.newBar) {
            if (IsHostScreenKind(c.roomKind))
                return Enabled(R::IsHost(c.ownRole) != 0);
            return MenuItemState::Unchanged;
        }
        if (PrivateMicsClosed(c))
            return MenuItemState::Disabled;
        // Seated viewers, 1 to 13, are refused, while position 0 and queue places from 14 up pass.
        return Enabled(!(position >= 1 && position <= 13));
    case TakeVipPrivateMic:
    case TakeConsentPrivateMic:
        return PrivateMicItemState(id, c);
    default:
        return MenuItemState::Unchanged;
    }
}
