/*
 * Builds the list of room menu items to take away from the viewer's hall role, room role and site.
 * The checks add to one list in a fixed order, which whoever applies it must keep, because
 * positions shift as items go.
 */
#include "room_menu_rules.h"

#include "user_rights.h"

namespace {

using R = CUserRights;

void AddCommands(std::vector<MenuRemoval>& out, std::initializer_list<UINT> ids)
{
    for (UINT id : ids)
        out.push_back({MenuRemoval::Command, id});
}

} // namespace

std::vector<MenuRemoval> RoomMenuRemovals(DWORD hall, DWORD room, bool secondPartnerSite)
{
    std::vector<MenuRemoval> out;
    const bool hallManager = R::IsSysManager(hall) || R::IsPatrolManager(hall);
    const bool owner = R::IsRoomOwner(room) || R::IsDeputyRoomOwner(room);
    if (secondPartnerSite) {
        // 32976 and 32981 can be listed again below, so removing a command that is already gone
        // must do no harm.
        AddCommands(out, {33080, 33082, 32976, 32981});
        out.push_back({MenuRemoval::Position, 6});
    }
    if (!hallManager && !R::IsAreaManager(room) && !owner) {
        AddCommands(out, {32976, 32981});
        out.push_back({MenuRemoval::Position, 8});
        if (secondPartnerSite)
            out.push_back({MenuRemoval::Position, 6});
    }
    // A deputy owner does not pass this test, although the owner checks around it accept one.
    if (!R::IsRoomOwner(room) && !R::IsSysManager(hall) && !R::IsSysManagerVip6(hall) && !R::IsSysManagerVip7(hall))
        AddCommands(out, {33060, 33078, 33058, 33080, 33082});
    if (!hallManager && !R::IsAreaManager(room) && !owner)
        AddCommands(out, {32994});
    if (!owner)
        AddCommands(out, {33059});
    return out;
}
