/*
 * Fills a set of rank flags in one pass, so that rules can combine plain bools instead of testing
 * the role word again.
 */
#include "rank_set.h"

#include "user_rights.h"

RankSet::RankSet(DWORD role, DWORD badgeWord)
{
    using R = CUserRights;
    sys = R::IsSysManager(role);
    patrol = R::IsPatrolManager(role);
    area = R::IsAreaManager(role);
    mvip7 = R::IsSysManagerVip7(role);
    mvip6 = R::IsSysManagerVip6(role);
    owner = R::IsRoomOwner(role);
    deputy = R::IsDeputyRoomOwner(role);
    roomMgr = R::IsRoomManager(role);
    seller = R::IsSysSeller(role);
    vip1 = R::IsVip1(role);
    vip2 = R::IsVip2(role);
    vip3 = R::IsVip3(role);
    vip4 = R::IsVip4(role);
    vip5 = R::IsVip5(role);
    vip6 = R::IsVip6(role);
    vip7 = R::IsVip7(role);
    general = R::IsGrandGeneral(role);
    wife = R::IsGeneralWife(role);
    star1 = R::IsStar1Speaker(role);
    star2 = R::IsStar2Speaker(role);
    star3 = R::IsStar3Speaker(role);
    star4 = R::IsStar4Speaker(role);
    star5 = R::IsStar5Host(role);
    superHost = R::IsSuperHost(role);
    golden = R::IsGoldenMic(role);
    host = R::IsHost(role);
    invisible = R::IsInvisible(role);
    managementBit = R::HasFlagBit23(role);
    // These three read the badge word, not the role word. The IsVip1 test therefore means
    // temporary manager here, and a holder of that bit does not get vip1. A caller that passes
    // only the role leaves the word 0.
    eventBadge = R::GetBadgeType(badgeWord, 0) != 0;
    tempManager = R::IsVip1(badgeWord);
    muted = R::HasFlagBit0(badgeWord);
}
