/*
 * Answers rank questions by running a role word through lists of CUserRights predicates. The three
 * lists nest: whoever may publish a notice is also exempt from the interval, and whoever is exempt
 * also has a speaking rank.
 */
#include "chat_ranks.h"

#include "user_rights.h"

#include <initializer_list>

namespace {

using Predicate = int (*)(DWORD);

// Stops at the first predicate that gives non-zero; the order inside a list does not affect the
// answer.
bool PassesAny(DWORD role, std::initializer_list<Predicate> predicates)
{
    for (Predicate predicate : predicates) {
        if (predicate(role))
            return true;
    }
    return false;
}

} // namespace

bool MayPublishNotice(DWORD role)
{
    using R = CUserRights;
    return PassesAny(role, {R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager, R::IsAreaManager,
                            R::IsSysManager, R::IsPatrolManager, R::IsVip7, R::IsGeneralWife, R::IsGrandGeneral,
                            R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip6, R::IsVip5, R::IsVip4});
}

bool IsIntervalExempt(DWORD role)
{
    using R = CUserRights;
    // Adds VIP 2 and 3, hosts and star speakers to the ranks of MayPublishNotice.
    return PassesAny(role, {R::IsDeputyRoomOwner, R::IsRoomManager, R::IsRoomOwner, R::IsAreaManager,
                            R::IsSysManager, R::IsPatrolManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife,
                            R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5,
                            R::IsVip6, R::IsHost, R::IsStarOrSuperSpeaker});
}

bool IsSpeakingRank(DWORD role)
{
    return IsIntervalExempt(role) || CUserRights::IsVip1(role) || CUserRights::IsGoldenMic(role);
}
