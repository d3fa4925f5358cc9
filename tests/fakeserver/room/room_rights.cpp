#include "room_rights.h"

namespace fake {

int ManagementRank(int32_t roleWord)
{
    // A system manager's word carries none of the VIP kinds that share its bit.
    if ((roleWord & kRoleSysManager) && !(roleWord & (0x40 | 0x400000 | 0x1000)))
        return 4;
    if (roleWord & kRoleRoomOwner)
        return 3;
    if (roleWord & kRoleDeputyOwner)
        return 2;
    if (roleWord & kRoleRoomManager)
        return 1;
    return 0;
}

bool MayManage(int32_t actorWord, int32_t targetWord)
{
    int actor = ManagementRank(actorWord);
    return actor >= 1 && actor > ManagementRank(targetWord);
}

bool MayAppoint(int32_t actorWord, int operation)
{
    int needed = operation == 1 || operation == 2 ? 2 : operation == 3 || operation == 4 ? 3 : 5;
    return ManagementRank(actorWord) >= needed;
}

} // namespace fake
