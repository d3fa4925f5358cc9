// The fake room server's own judgement of who may manage whom, from the
// role words it keeps: a system manager above a room's owner, the owner
// above its deputy owners, deputies above its managers, managers above
// everybody else. Coarser than the client's rules, on purpose: the server
// refuses what no client menu may offer.
#pragma once

#include <cstdint>

namespace fake {

// Role bits of one room.
constexpr int32_t kRoleSysManager = 0x4;
constexpr int32_t kRoleRoomManager = 0x8;
constexpr int32_t kRoleDeputyOwner = 0x10;
constexpr int32_t kRoleRoomOwner = 0x200000;
constexpr int32_t kRoomRoleBits = kRoleRoomManager | kRoleDeputyOwner | kRoleRoomOwner;

// The result of a request the actor has no right to.
constexpr int32_t kNoRight = 21763;

// 0 plain user, 1 room manager, 2 deputy owner, 3 room owner, 4 system manager.
int ManagementRank(int32_t roleWord);
// Kick, mute, unmute, asking for the address, changing the chat settings.
bool MayManage(int32_t actorWord, int32_t targetWord);
// Operations 1 and 2 (add or remove a room manager) need a deputy owner or
// more; 3 and 4 (deputy owners) the owner or a system manager.
bool MayAppoint(int32_t actorWord, int operation);

} // namespace fake
