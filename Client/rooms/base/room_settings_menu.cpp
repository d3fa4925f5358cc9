/*
 * Builds the settings popup from a registered template and turns a chosen id into a dialog or a
 * connection call. Show loads a new menu, greys and removes items, and names the room window as
 * the receiver of the choice; Run is the step that carries a command out. Both go through
 * IsEnabled, which reads the role words in the global data at the time of the call, so a role that
 * changes while the menu is open counts when the command runs. The dialogs get their starting
 * values before DoModal, because that call returns only once the dialog has closed.
 */
#include "room_settings_menu.h"

#include "chat_view.h"
#include "dialog_mgr_game_setting.h"
#include "dialog_room_msg.h"
#include "dialog_set_greetings.h"
#include "dialog_set_pwd.h"
#include "dialog_setting_room_time_grap.h"
#include "dialog_transfer.h"
#include "global_data.h"
#include "menu_template.h"
#include "player_dlg.h"
#include "room_host.h"
#include "room_menu_rules.h"
#include "room_menus.h"
#include "user_rights.h"
#include "winuser.h"

#include <algorithm>

namespace {

using R = CUserRights;

// The outer entry is only a wrapper: Show takes its first submenu, as a popup is what
// TrackPopupMenu displays. The order of the items matters too, since removals may go by position.
const MenuTemplateRegistration kRoomSettingsMenu(
    IDR_ROOM_SETTINGS_MENU, {{MF_POPUP, 0, u"",
                              {{MF_STRING, RoomMenuId::Greetings, u"设置房间消息"},
                               {MF_STRING, RoomMenuId::ChatSettings, u"房间聊天设置"},
                               {MF_STRING, RoomMenuId::Managers, u"设置房间管理员"},
                               {MF_STRING, RoomMenuId::Game, u"设置房间游戏"},
                               {MF_STRING, RoomMenuId::RechargeNotice, u"充值公告设置"},
                               {MF_STRING, RoomMenuId::TransferUsers, u"房间用户转移"},
                               {MF_STRING, RoomMenuId::RoomName, u"修改房间名字"},
                               {MF_STRING, RoomMenuId::Blacklist, u"黑名单"},
                               {MF_SEPARATOR, 0, nullptr},
                               {MF_STRING, RoomMenuId::SetPassword, u"设置房间密码"},
                               {MF_STRING, RoomMenuId::ClearPassword, u"取消房间密码"}}}});

} // namespace

bool IsRoomMenuCommandId(UINT id)
{
    using namespace RoomMenuId;
    // A new menu command needs its id here, a rule in IsEnabled and a case in Run. Without a rule
    // it counts as enabled; without a case Run does nothing.
    static const UINT ids[] = {Greetings, ChatSettings, Managers, Game, RechargeNotice,
                               TransferUsers, RoomName, Blacklist, SetPassword, ClearPassword};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool CRoomSettingsMenu::IsEnabled(UINT id) const
{
    using namespace RoomMenuId;
    // Two role words are judged: the viewer's in this room and the account's own. Only the
    // transfer rule looks at the second.
    const DWORD v = g_GlobalData.OwnRoomUser.roleWord;
    const DWORD account = g_GlobalData.CurrentUser.roleWord;
    const bool sys = R::IsSysManager(v), patrol = R::IsPatrolManager(v), area = R::IsAreaManager(v);
    const bool owner = R::IsRoomOwner(v), deputy = R::IsDeputyRoomOwner(v), manager = R::IsRoomManager(v);
    switch (id) {
    case SetPassword: return sys || patrol || owner || deputy;
    // Clearing the password shares the rule of the chat settings, which is wider than the one for
    // setting it: a viewer for whom only the area test holds may clear a password but not set one.
    case ClearPassword:
    case ChatSettings: return sys || patrol || area || owner || deputy;
    case Greetings: return deputy || owner || manager;
    case Managers: return deputy || owner;
    case Game: return deputy || owner || manager || sys;
    case RechargeNotice:
    case RoomName: return owner || sys;
    case RoomMenuId::TransferUsers: return owner || sys || R::IsSysManagerVip6(account) || R::IsSysManagerVip7(account);
    // This rule also depends on the user menu's current target, so the item can change between two
    // showings though the viewer's role stays the same.
    case Blacklist: return (owner || sys) && !R::IsSysManagerVip7(m_room.UserMenu().GetMenuTarget().roleWord);
    }
    return true;
}

void CRoomSettingsMenu::Show(int x, int y)
{
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_ROOM_SETTINGS_MENU));
    if (!menu)
        return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither
        // is a command to grey.
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
            if (const UINT id = GetMenuItemID(popup, i); id != 0 && id != static_cast<UINT>(-1))
                EnableMenuItem(popup, id, MF_BYCOMMAND | (IsEnabled(id) ? MF_ENABLED : MF_GRAYED));
        // The count is tested first, because the second site's entry is read only when there are
        // at least two.
        const bool secondSite =
            g_GlobalData.PartnerSiteCount > 1 && m_room.GetPartnerId() == g_GlobalData.PartnerSites[1].id;
        // A removal by position counts in the menu as the earlier removals left it: once position
        // 2 is gone, the item from 3 stands at 2. The order of the list therefore matters.
        for (const MenuRemoval& removal :
             RoomMenuRemovals(g_GlobalData.CurrentUser.roleWord, g_GlobalData.OwnRoomUser.roleWord, secondSite))
            RemoveMenu(popup, removal.value, removal.kind == MenuRemoval::Command ? MF_BYCOMMAND : MF_BYPOSITION);
        // Without TPM_RETURNCMD the choice reaches the room window as a WM_COMMAND message. It
        // carries only the id, so the menu can be destroyed right after this call.
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, 0, m_room.GetSafeHwnd(), nullptr);
    }
    DestroyMenu(menu);
}

void CRoomSettingsMenu::Run(UINT id)
{
    using namespace RoomMenuId;
    if (!IsEnabled(id))
        return;
    CRoomConnection& connection = m_room.GetConnection();
    const LONG roomId = connection.GetRoomId();
    switch (id) {
    case Greetings: OpenGreetingEditor(); break;
    case ChatSettings: {
        CDialogSettingRoomTimeGrap dialog(&m_room, m_room.m_links.dialogs);
        dialog.SetTitleText(u"房间聊天设置");
        dialog.DoModal();
        break;
    }
    case Managers: ShowManagerDialog(m_room.Lines().ChatTargetId()); break;
    case Game: OpenRoomGameSettings(); break;
    case RechargeNotice: OpenTimedNoticeEditor(); break;
    case RoomMenuId::TransferUsers: {
        CDialogTransfer dialog(&m_room);
        dialog.SetTitleText(u"转移房间用户");
        dialog.SetRoomWindow(&m_room.m_links.dialogs);
        dialog.DoModal();
        break;
    }
    case RoomName: GetRoomHost().RunRoomNameDialog(&m_room, roomId, u"修改房间的名字和图片"); break;
    case Blacklist: GetRoomHost().RunBlackListDialog(&m_room, roomId, 0); break;
    case SetPassword: {
        CDialogSetPwd dialog(&m_room);
        dialog.SetRoom(roomId, connection.GetQuillet() ? &m_room.m_links.dialogs : nullptr);
        dialog.DoModal();
        break;
    }
    case ClearPassword:
        // The flag drops before the request goes out and does not wait for an answer.
        g_GlobalData.RoomHasPassword = 0;
        connection.SetRoomPassword("", 0, roomId);
        break;
    }
}

void CRoomSettingsMenu::ShowManagerDialog(LONG userId)
{
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    // The role is tested here as well because this method is public and can be called without
    // passing through Run.
    if (!(R::IsDeputyRoomOwner(role) || R::IsRoomOwner(role)) || m_managerDialogOpen)
        return;
    // The flag covers the whole span of the call, so a second request that arrives while the
    // dialog is running is turned away. Any new way out between these lines must clear it, or the
    // dialog could not be opened again.
    m_managerDialogOpen = true;
    GetRoomHost().RunManagerDialog(&m_room, m_room.GetConnection().GetRoomId(), userId, u"设置管理员");
    m_managerDialogOpen = false;
}

void CRoomSettingsMenu::OpenGreetingEditor()
{
    CDialogSetGreetings dialog(&m_room.m_links.hornHost);
    dialog.SetTitleText(u"设置问候语");
    dialog.DoModal();
}

void CRoomSettingsMenu::OpenTimedNoticeEditor()
{
    CDialogRoomMsg dialog(&m_room);
    dialog.SetTitleText(u"充值公告设置");
    dialog.SetRoomWindow(&m_room.m_links.hornHost);
    // Without a chat view the dialog still opens, with no notice parts handed to it.
    if (CChatView* view = m_room.GetChatView()) {
        dialog.SetTimedNoticePart2(view->GetTimedNoticePart2());
        dialog.SetTimedNoticePart3(view->GetTimedNoticePart3());
        dialog.SetTimedNoticePart1(view->GetTimedNoticePart1());
    }
    dialog.DoModal();
}

void CRoomSettingsMenu::OpenRoomGameSettings()
{
    CDialogMgrGameSetting dialog(&m_room, &m_room.m_links.game);
    dialog.SetTitleText(u"房间游戏设置");
    // Here the view must have a window too, unlike in the timed notice editor, which asks only for
    // the view.
    if (CChatView* view = m_room.GetChatView(); view && view->GetSafeHwnd()) {
        dialog.SetUrl(view->GetRoomGameUrl());
        dialog.SetWidth(view->GetRoomGameWidth());
        dialog.SetHeight(view->GetRoomGameHeight());
    }
    dialog.DoModal();
}
