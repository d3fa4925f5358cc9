// The badge pictures of the mass-gift list's one badge and of the wide
// rows' rank box, which read the record rather than a row code.
#pragma once

#include "user_badge_pictures.h"

// The check list's combined badge code as a picture and name colour.
BadgeCell CombinedCell(int code);

struct WideBadge {
    BadgeCell cell;
    bool still = false; // a still picture: the tick leaves it alone
};
// The rank box of a wide row; Nothing for a guest.
WideBadge WideRankBadge(const RoomUserRecord& user, const IUserEventLookup& events, const UserListViewer& viewer);
