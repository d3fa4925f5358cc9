// The ranks the room's rules compare, read once from a role word (and, for
// the badge, word B) with the user-rights predicates.
#pragma once

#include "wintypes.h"

struct RankSet {
    explicit RankSet(DWORD role, DWORD badgeWord = 0);

    bool sys, patrol, area, mvip7, mvip6;
    bool owner, deputy, roomMgr, seller;
    bool vip1, vip2, vip3, vip4, vip5, vip6, vip7;
    bool general, wife;
    bool star1, star2, star3, star4, star5, superHost, golden, host;
    bool invisible, managementBit, eventBadge, tempManager, muted;

    bool TopStaff() const { return sys || patrol || area; }
    bool StaffAndManagerVips() const { return TopStaff() || mvip7 || mvip6; }
    bool ProtectedSeven() const { return StaffAndManagerVips() || vip7 || general; }
    bool AnyVip() const { return vip1 || vip2 || vip3 || vip4 || vip5 || vip6 || vip7; }
    bool AnyStarSpeaker() const { return star1 || star2 || star3 || star4; }
};
