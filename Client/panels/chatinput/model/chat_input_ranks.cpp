/*
 * Answers rank questions by running the role word through lists of CUserRights tests, where one
 * hit is enough, and by looking at the badge word. The member, whisper and emoticon sets grow from
 * one common list and differ only in whether they add the seller or the room manager.
 * IsTargetVisibleTo works apart from these lists and compares two role words.
 */
#include "chat_input_ranks.h"

#include "user_rights.h"

#include <initializer_list>

namespace {

using R = CUserRights;
using Predicate = int (*)(DWORD);

bool PassesAny(DWORD role, std::initializer_list<Predicate> predicates)
{
    for (Predicate predicate : predicates) {
        if (predicate(role))
            return true;
    }
    return false;
}

bool HasBadge(DWORD badge)
{
    return R::GetBadgeType(badge, 0) != 0;
}

// Shared by the member and whisper sets.
bool HasCommonMemberRank(DWORD role)
{
    // A rank added here enters three sets at once, but not HasCrownEmoticons, which has its own
    // list. The room manager and the seller stay out because those sets disagree on them.
    return PassesAny(role, {R::IsVip1, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7,
                            R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6,
                            R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsSysManager, R::IsPatrolManager,
                            R::IsAreaManager, R::IsStar1Speaker, R::IsStar2Speaker, R::IsStar3Speaker,
                            R::IsStar4Speaker, R::IsStar5Host, R::IsSuperHost, R::IsHost, R::IsGoldenMic});
}

} // namespace

bool HasMemberPrivilege(DWORD role, DWORD badge)
{
    return HasWhisperRights(role, badge) || R::IsSysSeller(role);
}

bool HasWhisperRights(DWORD role, DWORD badge)
{
    return HasCommonMemberRank(role) || R::IsRoomManager(role) || HasBadge(badge);
}

bool HasMemberEmoticons(DWORD role, DWORD badge)
{
    return HasCommonMemberRank(role) || R::IsSysSeller(role) || HasBadge(badge);
}

bool HasCrownEmoticons(DWORD role, DWORD badge)
{
    // Against the common list this one lacks VIP 1 and 2 and adds the seller, so a plain VIP 2
    // without a badge passes HasMemberEmoticons but fails here.
    return PassesAny(role, {R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGrandGeneral,
                            R::IsGeneralWife, R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsStar1Speaker,
                            R::IsStar2Speaker, R::IsStar3Speaker, R::IsStar4Speaker, R::IsStar5Host,
                            R::IsSuperHost, R::IsHost, R::IsGoldenMic, R::IsRoomOwner, R::IsDeputyRoomOwner,
                            R::IsAreaManager, R::IsSysSeller, R::IsSysManager, R::IsPatrolManager}) ||
           HasBadge(badge);
}

bool IsTargetVisibleTo(DWORD targetRole, DWORD senderRole)
{
    if (!R::IsInvisible(targetRole))
        return true;
    // The order matters for a role that passes several tests: the strictest rule comes first and
    // wins. Invisible users of ranks not tested below, such as VIP 5, count as present for
    // everyone.
    if (R::IsSysManager(targetRole))
        return false;
    if (R::IsPatrolManager(targetRole))
        return R::IsSysManager(senderRole) != 0;
    if (R::IsVip7(targetRole) || R::IsVip6(targetRole) || R::IsSysManagerVip7(targetRole))
        return R::IsSysManager(senderRole) || R::IsPatrolManager(senderRole);
    return true;
}
