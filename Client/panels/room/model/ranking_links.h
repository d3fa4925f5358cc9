// The addresses of the ranking pages the fans bars show for a room, and the
// rewriting of the hall page view's addresses for the community's pages.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <functional>

struct CBrandingSettings;

// The tab commands of the fans bars.
constexpr UINT ID_FANS_STAR = 4002, ID_FANS_WEEK = 4003, ID_FANS_DAY = 4004, ID_FANS_MONTH = 4005;
// Not a tab: the page shown once the room is entered.
constexpr UINT kFansRoomEntered = 0;

enum class FansBarKind {
    Fans,  // the big-screen rooms' bar: fans rankings and the star page
    Tiger, // the top-screen room's bar: the lucky-tiger rankings
};

// The page of a tab (or of the entry) for the room; empty for a tab the bar
// does not have.
CString RankingPageUrl(FansBarKind kind, UINT command, LONG roomId, const CBrandingSettings& links);

// What the hall page view navigates to instead of the address, or the
// address itself to let the navigation go on. Community pages get the
// member's sign (through `sign`, which appends it) and, for a privileged
// viewer, "isys=1"; guests' and other sites' addresses pass unchanged.
CString RewriteTopPageUrl(const CString& url, bool guest, bool privileged,
                          const std::function<CString(const CString&)>& sign);
