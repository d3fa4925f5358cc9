// The management commands of the room's user menu: copies, the IP query,
// the blacklist, kicks, bans and mutes, seating on public mics, managers,
// temporary managers and the viewer's invisibility. Each command judges its
// menu item's rule again before it acts: a command can arrive without the
// menu having offered it.
#pragma once

#include "room_management_target.h"
#include "room_user_text.h"
#include "user_menu_model.h"

#include <optional>

// A kick, ban or mute as asked and as sent.
struct KickCommand {
    CString confirmation;
    bool unmute = false;
    bool mute = false;
    UserCommandRecord record{};     // kicks and mutes
    UnmuteCommandRecord unmuteRecord{}; // unmutes
};

// For the kick, ban, mute and unmute ids; nothing for another id.
std::optional<KickCommand> BuildKickCommand(UINT id, const RoomViewer& viewer, const CString& viewerNick,
                                            LONG currentRoomId, LONG targetId, const CString& targetName);

// Runs a command of the user menu on its target. False for an id that is
// not one of these commands (the room window runs those itself).
bool RunManagementCommand(UINT id, const UserMenuContext& context, const RoomUserRecord& target,
                          IRoomManagementTarget& room);
