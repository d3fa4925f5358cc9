// Which items of the room menu (menu 293) a viewer is offered: removals by
// the hall role word and the own role word in the room, in the order the
// menu applies them (positions count in the menu as it is at that moment).
#pragma once

#include "wintypes.h"

#include <vector>

struct MenuRemoval {
    enum Kind { Command, Position } kind;
    UINT value;
    bool operator==(const MenuRemoval&) const = default;
};

std::vector<MenuRemoval> RoomMenuRemovals(DWORD hallRole, DWORD roomRole, bool secondPartnerSite);
