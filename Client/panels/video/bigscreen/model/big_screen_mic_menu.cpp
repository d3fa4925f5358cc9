/*
 * Answers which mic items a user menu may offer for the selected user, and which leave requests
 * taking him off needs. Every answer is computed from a snapshot of viewer, selected user and
 * seats, and nothing is changed or kept. Checks on seats and identity come before rank checks, and
 * a rank that is not listed is refused.
 */
#include "big_screen_mic_menu.h"

#include "user_rights.h"

#include <initializer_list>

using R = CUserRights;

namespace {

using Rank = int (*)(DWORD);

bool AnyOf(DWORD role, std::initializer_list<Rank> ranks)
{
    for (Rank rank : ranks)
        if (rank(role))
            return true;
    return false;
}

bool HasBadge(const RoomUserRecord& user) { return R::GetBadgeType(static_cast<DWORD>(user.eventWordB), 0) != 0; }

bool IsSeniorNine(DWORD role)
{
    return AnyOf(role, {R::IsSysManager, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsAreaManager,
                        R::IsGeneralWife, R::IsGrandGeneral, R::IsVip7, R::IsPatrolManager, R::IsVip6});
}

// Takes the whole record because a badge is read from another word than the role.
bool IsSeniorThirteen(const RoomUserRecord& user)
{
    const DWORD role = user.roleWord;
    return IsSeniorNine(role) || R::IsRoomOwner(role) || R::IsSuperHost(role) || HasBadge(user) ||
           R::IsDeputyRoomOwner(role);
}

bool IsSelf(const BigScreenMicMenuState& s) { return s.viewer.IsSelf(static_cast<DWORD>(s.selected.userId)); }

// 0x6 joins the public bit 0x2 and the private bit 0x4.
bool OnAnySeat(const RoomUserRecord& user) { return (user.stateBits & 0x6) != 0; }

bool IsBigScreenKind(int kind) { return kind == 4 || kind == 6 || kind == 11; }

// The first viewer rank that applies names the ranks he may not take off a
// private seat; a viewer of none of them takes nobody off.
bool CanTakeOffPrivateSeat(const BigScreenMicMenuState& s)
{
    const DWORD v = s.viewer.role, t = s.selected.roleWord;
    const bool badge = HasBadge(s.selected);
    // The order of these tests decides for a viewer with several ranks. An area manager who also
    // owns the room is judged by the area manager's list, so he may take off a golden mic, which
    // the owner's list forbids.
    if (R::IsSysManager(v))
        return !R::IsSysManager(t);
    if (R::IsPatrolManager(v))
        return !AnyOf(t, {R::IsSysManager, R::IsPatrolManager});
    if (R::IsAreaManager(v))
        return !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsPatrolManager, R::IsVip7, R::IsGeneralWife,
                          R::IsGrandGeneral, R::IsSysManagerVip7, R::IsSysManagerVip6});
    if (AnyOf(v, {R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral}))
        return !R::IsInvisible(v) &&
               !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral,
                          R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsPatrolManager});
    if (R::IsRoomOwner(v))
        return !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife, R::IsGoldenMic,
                          R::IsGrandGeneral, R::IsRoomOwner, R::IsPatrolManager, R::IsSysManagerVip7,
                          R::IsSysManagerVip6});
    if (R::IsDeputyRoomOwner(v))
        return !badge && !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip6, R::IsVip7, R::IsGeneralWife,
                                    R::IsGrandGeneral, R::IsRoomOwner, R::IsGoldenMic, R::IsPatrolManager,
                                    R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsSuperHost});
    if (R::IsVip6(v))
        return !badge && !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife,
                                    R::IsGrandGeneral, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsVip6, R::IsVip5,
                                    R::IsHost, R::IsGoldenMic, R::IsSuperHost, R::IsStar5Host, R::IsStar4Speaker,
                                    R::IsPatrolManager, R::IsSysManagerVip7, R::IsSysManagerVip6});
    if (R::IsRoomManager(v))
        return !badge && !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife,
                                    R::IsGrandGeneral, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsVip6, R::IsVip5,
                                    R::IsVip4, R::IsVip3, R::IsSuperHost, R::IsStar5Host, R::IsHost,
                                    R::IsGoldenMic, R::IsStar4Speaker, R::IsPatrolManager, R::IsSysManagerVip7,
                                    R::IsSysManagerVip6});
    if (R::IsVip5(v))
        return !badge && !AnyOf(t, {R::IsSysManager, R::IsAreaManager, R::IsVip7, R::IsGeneralWife,
                                    R::IsGrandGeneral, R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager,
                                    R::IsVip6, R::IsVip5, R::IsVip4, R::IsVip3, R::IsVip2, R::IsSuperHost,
                                    R::IsStar5Host, R::IsHost, R::IsGoldenMic, R::IsStar4Speaker,
                                    R::IsStar3Speaker, R::IsStar2Speaker, R::IsPatrolManager, R::IsSysManagerVip7,
                                    R::IsSysManagerVip6});
    return false;
}

bool CanTakeOffPublicSeat(const BigScreenMicMenuState& s)
{
    const DWORD v = s.viewer.role, t = s.selected.roleWord;
    // The host screen's user can be taken off by a system manager only, whatever other rank the
    // viewer has.
    if (s.selected.userId == s.seatUser[0])
        return R::IsSysManager(v) != 0;
    // For an invisible target a system manager falls through, and may act only if he is also the
    // owner or deputy owner.
    if (R::IsSysManager(v) && !R::IsInvisible(t))
        return R::CanActOnUser(v, t) != 0;
    // The owner may take off his deputy, a super host or a badge holder; the deputy may not.
    if (R::IsRoomOwner(v))
        return !IsSeniorNine(t);
    if (R::IsDeputyRoomOwner(v))
        return !IsSeniorThirteen(s.selected);
    return false;
}

} // namespace

bool CanInviteToHostScreen(const BigScreenMicMenuState& s)
{
    const RoomUserRecord& t = s.selected;
    if (t.userId == 0 || s.seatUser[0] != 0 || OnAnySeat(t))
        return false;
    // The seats are compared by user id as well, so someone shown on a fans mic is refused even if
    // his state bits do not say so.
    if (t.userId == s.seatUser[1] || t.userId == s.seatUser[2] || !R::IsHost(t.roleWord))
        return false;
    return IsSelf(s) || (R::IsSysManager(s.viewer.role) && !R::IsInvisible(s.viewer.role));
}

bool CanPutOnFansMic(const BigScreenMicMenuState& s, int fansSeat)
{
    const DWORD v = s.viewer.role;
    const RoomUserRecord& t = s.selected;
    if (!s.gameScreen) {
        // In these room kinds, without an open private mic, the account role must be a system
        // manager's; the room role tested further down does not replace it.
        if (IsBigScreenKind(s.roomKind) && !s.privateMicOpen && !R::IsSysManager(s.viewer.accountRole))
            return false;
        if (R::IsInvisible(v))
            return false;
    }
    if (!AnyOf(v, {R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsSysManager, R::IsGeneralWife, R::IsGrandGeneral,
                   R::IsVip7, R::IsSysManagerVip6, R::IsSysManagerVip7, R::IsVip6}))
        return false;
    // Index 0 of seatUser is the host screen, 1 and 2 the fans mics. For seat 3, own is 2 and
    // other is 1, while fansMicUser uses index 1.
    const int own = fansSeat - 1, other = fansSeat == 2 ? 2 : 1;
    if (s.fansMicUser[fansSeat - 2] != 0 || t.userId == 0 || s.seatUser[own] != 0)
        return false;
    if (OnAnySeat(t) || t.userId == s.seatUser[0] || t.userId == s.seatUser[other])
        return false;
    const bool self = IsSelf(s), invisible = R::IsInvisible(t.roleWord) != 0;
    // A system manager may put himself up but no other system manager.
    if (R::IsSysManager(v) && !invisible)
        return !R::IsSysManager(t.roleWord) || self;
    if (R::IsRoomOwner(v))
        return !IsSeniorNine(t.roleWord);
    if (R::IsDeputyRoomOwner(v))
        return !IsSeniorThirteen(t) || self;
    // These ranks may only put themselves on the mic, and only while visible.
    if (AnyOf(v, {R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral, R::IsSysManagerVip7, R::IsSysManagerVip6,
                  R::IsVip6}))
        return self && !invisible;
    return false;
}

bool CanWatchFansMic(const BigScreenMicMenuState& s, int fansSeat)
{
    const RoomUserRecord& t = s.selected;
    // The public bit alone could mean any of three seats, so the seat value must match too; an
    // open popup leaves nothing to offer.
    return t.userId != 0 && (t.stateBits & 0x2) && t.seatValue == fansSeat && !s.fansPopupOpen[fansSeat - 2];
}

bool CanTakeOffMic(const BigScreenMicMenuState& s)
{
    const RoomUserRecord& t = s.selected;
    if (t.userId == 0)
        return false;
    // The private bit is tested first, so a user with both bits is judged by the private-seat
    // rules alone.
    if (t.stateBits & 0x4)
        return IsSelf(s) || CanTakeOffPrivateSeat(s);
    if (t.stateBits & 0x2) {
        if (IsSelf(s))
            return true;
        // On the game screen this comes before the public-seat rules, so a visible user can be
        // taken off by a system manager unless he is one too.
        if (s.gameScreen && R::IsSysManager(s.viewer.role) && !R::IsInvisible(t.roleWord))
            return !R::IsSysManager(t.roleWord);
        return CanTakeOffPublicSeat(s);
    }
    return false;
}

// Checks no rights; that is CanTakeOffMic's part. The two requests are independent: a fans-mic
// user who also has the private bit gets both.
MicDownRequests DecideMicDown(const BigScreenMicMenuState& s)
{
    MicDownRequests out;
    const LONG id = s.selected.userId;
    if (id == 0)
        return out;
    // Operation 3 is a leave. Its seat stays 0, as the user id alone says who goes.
    if (id == s.seatUser[0] || id == s.fansMicUser[0] || id == s.fansMicUser[1])
        out.publicLeave = MicRequestRecord{static_cast<LONG>(s.viewer.roomUserId), 3, 0, id};
    if (s.selected.stateBits & 0x4)
        out.privateLeaveUser = id;
    return out;
}
