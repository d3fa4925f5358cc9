// The user context menu of the room: which items of the "ROOM" menu a viewer
// sees for a target, which are enabled and which is checked. Items are
// judged before any is removed, then the viewer's ranks remove items by id
// and separators by their position in the menu as it is at that moment.
#pragma once

#include "room_user_record.h"
#include "room_viewer.h"

#include <functional>
#include <optional>
#include <vector>

// What the room window knows besides the two users' records.
struct UserMenuContext {
    RoomViewer viewer;
    int roomKind = 0;
    DWORD micUserIds[3] = {}; // users on public seats 1 to 3, 0 when free
    bool privateMicOpen = false;
    int vipPrivateSeats = 0;     // VIP-only private seats taken
    int consentPrivateSeats = 0; // consent private seats taken
    bool viewerHoldsVipPrivateSeat = false;
    // Answers of the private-mic rules for this target.
    bool targetWatchesViewer = false;
    bool canWatchPrivateMic = false;
    bool needsWatchRequest = false;
    // The room layout's own rule for an item; none leaves it to this model.
    std::function<std::optional<bool>(UINT)> layoutRule;
};

struct UserMenuItem {
    UINT id = 0; // 0 for a separator
    bool enabled = true;
    bool checked = false;
    bool operator==(const UserMenuItem&) const = default;
};

// The rooms of one public mic, with fans mics: big-screen and game kinds.
bool IsBigScreenKind(int roomKind);

// The "ROOM" menu in resource order, separators as 0.
const std::vector<UINT>& UserMenuResourceIds();

std::vector<UserMenuItem> BuildUserMenu(const UserMenuContext& context, const RoomUserRecord& target);

// Whether the item's own rule allows it: the handler of each command asks
// this first, since a command can arrive without the menu having shown it.
bool IsUserMenuItemEnabled(UINT id, const UserMenuContext& context, const RoomUserRecord& target);
// Shown to this viewer and enabled for this target.
bool IsUserMenuCommandAllowed(UINT id, const UserMenuContext& context, const RoomUserRecord& target);
