/*
 * Builds the menu in two passes: BuildUserMenu walks the full resource list and stores each item's
 * enabled state, then RemoveItemsForViewer takes out what the viewer's ranks do not entitle to.
 * IsUserMenuCommandAllowed builds the same menu again and looks for the id in it. Separators are
 * removed by index, so the list order, the removal order and the literal positions depend on each
 * other and have to be changed together.
 */
#include "user_menu_model.h"

#include "rank_set.h"
#include "user_menu_ids.h"
#include "user_rights.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace UserMenuId;

// Works on the caller's vector through a reference, so each step sees what the steps before it
// left.
class MenuBeingTrimmed {
public:
    explicit MenuBeingTrimmed(std::vector<UserMenuItem>& items) : m_items(items) {}

    void Remove(std::initializer_list<UINT> ids)
    {
        for (UINT id : ids)
            std::erase_if(m_items, [id](const UserMenuItem& item) { return item.id == id; });
    }
    // The position counts in the menu as it is now; only a separator there
    // goes, so a shifted position never takes a command with it.
    void RemoveSeparatorAt(size_t position)
    {
        if (position < m_items.size() && m_items[position].id == 0)
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
    }
    void Check(UINT id)
    {
        for (UserMenuItem& item : m_items)
            if (item.id == id)
                item.checked = true;
    }

private:
    std::vector<UserMenuItem>& m_items;
};

void RemoveFansItemsOutsideBigScreens(MenuBeingTrimmed& menu, bool bigScreen)
{
    if (bigScreen)
        return;
    menu.Remove({InviteFansMic1, InviteFansMic2, WatchFansMic1, WatchFansMic2});
    // Index 20 is the separator before the fans items, as long as the entries ahead of it, the
    // InviteMic ones among them, are still in place.
    menu.RemoveSeparatorAt(20);
}

void RemovePrivateMicGroup(MenuBeingTrimmed& menu)
{
    menu.Remove({WatchPrivateMic, AskToWatch, PrivateMicManage, ConsentPrivateMic, VipPrivateMic, InviteToWatch});
    // Index 25 is right only while the four fans items are present, so this has to run before
    // RemoveFansItemsOutsideBigScreens; after it the separator would stand at 20.
    menu.RemoveSeparatorAt(25);
}

void RemoveMicItems(MenuBeingTrimmed& menu, const RankSet& v, bool bigScreen)
{
    const bool entitled = v.AnyVip() || v.wife || v.general || v.mvip7 || v.mvip6 || v.AnyStarSpeaker() || v.host ||
                          v.golden || v.star5 || v.superHost || v.eventBadge;
    // The first branch that matches settles it: a viewer who is both owner and patrol loses no
    // private mic item.
    if (v.sys || v.owner || v.deputy || v.area) {
        RemoveFansItemsOutsideBigScreens(menu, bigScreen);
    } else if (v.patrol) {
        // WatchPrivateMic stays, so the separator ahead of the private group stays too.
        menu.Remove({InviteFansMic1, InviteFansMic2, PrivateMicManage, ConsentPrivateMic, VipPrivateMic, AskToWatch,
                     InviteToWatch});
        RemoveFansItemsOutsideBigScreens(menu, bigScreen);
    } else if (v.roomMgr || v.tempManager) {
        if (!entitled)
            RemovePrivateMicGroup(menu);
        RemoveFansItemsOutsideBigScreens(menu, bigScreen);
    } else {
        if (!entitled)
            RemovePrivateMicGroup(menu);
        RemoveFansItemsOutsideBigScreens(menu, bigScreen);
        if (!(v.vip7 || v.wife || v.general || v.vip5 || v.vip6 || v.vip4 || v.vip3 || v.mvip7 || v.mvip6)) {
            menu.Remove({InviteMic1, InviteMic2, InviteMic3});
            // Index 16 follows the block that ends with MicDown; the entries ahead of it are
            // untouched until RemoveKickItems, which runs later.
            menu.RemoveSeparatorAt(16);
        }
    }
}

void RemoveKickItems(MenuBeingTrimmed& menu, const RankSet& v)
{
    if (v.sys || v.patrol)
        return;
    if (v.area)
        menu.Remove({KickClientBanIp, KickClient});
    else if (v.owner || v.vip7 || v.wife || v.general)
        menu.Remove({KickClientBanIp});
    else if (v.deputy || v.roomMgr || v.vip6 || v.vip5 || v.mvip7 || v.mvip6)
        menu.Remove({KickClientBanIp, KickClient});
    else
        menu.Remove({KickClientBanIp, KickClient, KickRoom, Mute, Unmute});
}

// The items the viewer's own ranks take away, in the order they apply.
void RemoveItemsForViewer(std::vector<UserMenuItem>& items, const UserMenuContext& context)
{
    // Separators go from the end of the menu to the front: 39, then 32, then 25, 20 and 16. Each
    // removal leaves the smaller positions as they were in the full list of 41 entries.
    MenuBeingTrimmed menu(items);
    const RankSet v(context.viewer.role, context.viewer.badgeWord);
    const bool bigScreen = IsBigScreenKind(context.roomKind);

    if (CUserRights::IsGuestId(context.viewer.hallUserId) || !(v.sys || v.patrol || v.vip7 || v.mvip7 || v.vip6)) {
        menu.Remove({Invisible});
        menu.RemoveSeparatorAt(39);
    } else if (v.invisible) {
        menu.Check(Invisible);
    }
    if (!(v.sys || v.owner || v.deputy))
        menu.Remove({AddTempManager, RemoveTempManager});
    if (!(v.sys || v.patrol || v.owner || v.deputy || v.area)) {
        menu.Remove({AddDeputyOwner, RemoveDeputyOwner, AddRoomManager, RemoveRoomManager});
        menu.RemoveSeparatorAt(32);
    }
    RemoveMicItems(menu, v, bigScreen);
    // From here on removals go by id alone, because the kick items stand ahead of the separators
    // and shift them.
    RemoveKickItems(menu, v);
    if (bigScreen)
        menu.Remove({InviteMic3, InviteMic2});
    if (!(v.owner || v.deputy || v.sys || v.vip6 || v.wife || v.general || v.vip7 || v.mvip7 || v.mvip6))
        menu.Remove({InviteFansMic1, InviteFansMic2});
    if (!(v.owner || v.area || v.vip7 || v.vip6 || v.wife || v.general || v.sys || v.patrol || v.mvip7 || v.mvip6))
        menu.Remove({ViewIp});
}

} // namespace

bool IsBigScreenKind(int roomKind)
{
    return roomKind == 4 || roomKind == 6 || roomKind == 10 || roomKind == 11;
}

const std::vector<UINT>& UserMenuResourceIds()
{
    // Built once and shared. The positions used in RemoveItemsForViewer and its helpers count into
    // this order, so a new entry shifts the ones after it.
    static const std::vector<UINT> ids = {
        InviteCardGame, 0, SendMessageProp, PrivateChat, CopyId, CopyName, ViewDetails, ViewIp, 0,
        AddToBlacklist, KickClientBanIp, KickClient, KickRoom, Mute, Unmute, MicDown, 0,
        InviteMic1, InviteMic2, InviteMic3, 0,
        InviteFansMic1, InviteFansMic2, WatchFansMic1, WatchFansMic2, 0,
        WatchPrivateMic, AskToWatch, VipPrivateMic, ConsentPrivateMic, InviteToWatch, PrivateMicManage, 0,
        AddDeputyOwner, RemoveDeputyOwner, AddRoomManager, RemoveRoomManager, AddTempManager, RemoveTempManager, 0,
        Invisible};
    return ids;
}

std::vector<UserMenuItem> BuildUserMenu(const UserMenuContext& context, const RoomUserRecord& target)
{
    std::vector<UserMenuItem> items;
    // Every item is judged while the menu is whole; removals come after.
    for (UINT id : UserMenuResourceIds())
        items.push_back({id, id == 0 || IsUserMenuItemEnabled(id, context, target), false});
    RemoveItemsForViewer(items, context);
    return items;
}

bool IsUserMenuCommandAllowed(UINT id, const UserMenuContext& context, const RoomUserRecord& target)
{
    // Separators carry id 0 and are enabled, so without this test 0 would be found as an allowed
    // command.
    if (id == 0)
        return false;
    const std::vector<UserMenuItem> menu = BuildUserMenu(context, target);
    return std::any_of(menu.begin(), menu.end(),
                       [id](const UserMenuItem& item) { return item.id == id && item.enabled; });
}
