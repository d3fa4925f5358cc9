// The user menu the room's panels open for a user, the private-mic manager's
// menu, and the commands of both. Every command judges its item's rule again
// before it acts: the menu is not the only way a command arrives.
#include "room_user_menu.h"

#include "player_dlg.h"

#include "chat_tool_bar.h"
#include "chat_view.h"
#include "global_data.h"
#include "management_commands.h"
#include "menu_template.h"
#include "room_host.h"
#include "room_menu_rules.h"
#include "room_menus.h"
#include "user_menu_ids.h"
#include "user_rights.h"
#include "video_bar_rules.h"
#include "wnd_user_bar.h"
#include "winuser.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using R = CUserRights;
using namespace UserMenuId;

// RoomItems looks texts up with at(), which throws for an unknown id, so each nonzero id in
// UserMenuResourceIds needs an entry here. The map is a local static because kUserMenus is built
// during static initialization and needs it complete by then.
const std::map<UINT, const char16_t*>& RoomItemTexts()
{
    static const std::map<UINT, const char16_t*> texts = {
        {InviteCardGame, u"邀请玩斗地主"}, {SendMessageProp, u"发送赠言道具"}, {PrivateChat, u"文字私聊"},
        {CopyId, u"复制ID"}, {CopyName, u"复制昵称"}, {ViewDetails, u"查看详细信息"}, {ViewIp, u"查看IP地址"},
        {AddToBlacklist, u"添加到黑名单"}, {KickClientBanIp, u"踢出客户端并封IP"}, {KickClient, u"踢出客户端"},
        {KickRoom, u"踢出房间"}, {Mute, u"禁止发言"}, {Unmute, u"取消禁言"}, {MicDown, u"下麦(公、粉、私麦)"},
        {InviteMic1, u"邀请上一麦"}, {InviteMic2, u"邀请上二麦"}, {InviteMic3, u"邀请上三麦"},
        {InviteFansMic1, u"邀请上粉丝一麦"}, {InviteFansMic2, u"邀请上粉丝二麦"}, {WatchFansMic1, u"观看粉丝一麦"},
        {WatchFansMic2, u"观看粉丝二麦"}, {WatchPrivateMic, u"观看私麦"}, {AskToWatch, u"申请观看"},
        {VipPrivateMic, u"上私麦(仅VIP)"}, {ConsentPrivateMic, u"上私麦(需同意)"}, {InviteToWatch, u"邀请观看私麦"},
        {PrivateMicManage, u"私麦管理"}, {AddDeputyOwner, u"添加副房主"}, {RemoveDeputyOwner, u"取消副房主"},
        {AddRoomManager, u"添加管理员"}, {RemoveRoomManager, u"取消管理员"}, {AddTempManager, u"添加临时管理员"},
        {RemoveTempManager, u"取消临时管理员"}, {Invisible, u"隐身"}};
    return texts;
}

std::vector<MenuTemplateItem> RoomItems()
{
    // An id of 0 in the resource list stands for a separator and has no text to look up.
    std::vector<MenuTemplateItem> items;
    for (UINT id : UserMenuResourceIds())
        items.push_back(id == 0 ? MenuTemplateItem{MF_SEPARATOR, 0, nullptr, {}}
                                : MenuTemplateItem{MF_STRING, id, RoomItemTexts().at(id), {}});
    return items;
}

// The video bar's menu in resource order; the bar judges the items itself.
std::vector<MenuTemplateItem> AVBarItems()
{
    std::vector<MenuTemplateItem> items;
    for (UINT id : AVBarMenuResourceIds())
        items.push_back(id == 0 ? MenuTemplateItem{MF_SEPARATOR, 0, nullptr, {}}
                                : MenuTemplateItem{MF_STRING, id, AVBarMenuText(id), {}});
    return items;
}

// The handlers pick a popup with GetSubMenu, which goes by position. The order of these entries
// therefore matters, and the empty ones hold their places: removing PROGBAR would shift AVBAR,
// USERINFO and PRIMGR down by one.
const MenuTemplateRegistration kUserMenus(
    IDR_USER_MENU, {{MF_POPUP, 0, u"ROOM", RoomItems()},
                    {MF_POPUP, 0, u"PROGBAR", {}},
                    {MF_POPUP, 0, u"AVBAR", AVBarItems()},
                    {MF_POPUP, 0, u"USERINFO",
                     {{MF_STRING, ID_USER_SWITCH, u"换号登录"},
                      {MF_STRING, ID_USER_PROFILE, u"个人资料"},
                      {MF_SEPARATOR, 0, nullptr},
                      {MF_STRING, ID_USER_HIDE, u"隐藏身份"}}},
                    {MF_POPUP, 0, u"PRIMGR", {{MF_STRING, ID_PRIMGR_FORBID_WATCH, u"禁止用户观看"}}},
                    {MF_POPUP, 0, u"", {}}});

} // namespace

bool IsUserMenuCommandId(UINT id)
{
    const auto& ids = UserMenuResourceIds();
    // Zero is ruled out first because the resource list contains it as its separator mark. The two
    // ids named here are handled by RunUserMenuCommand before the general rule check.
    return id != 0 && (std::find(ids.begin(), ids.end(), id) != ids.end() || id == ID_PRIMGR_FORBID_WATCH ||
                       id == ID_VIDEO_SELECT_GIFT_TARGET);
}

namespace {

// The 12-byte body of the short records sent to a user.
struct UserCommandBody {
    // SendUserCommand reads exactly 12 bytes from the body, so these three 4-byte fields must keep
    // their size and order.
    LONG senderId, a, b;
};

void TrackAtCursor(HMENU popup, CWnd* owner)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // Without TPM_RETURNCMD the choice reaches the owner window as a command message. The user it
    // applies to is not part of that message, which is why the handlers store m_menuTarget before
    // they call this.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0,
                   owner->GetSafeHwnd(), nullptr);
}

} // namespace

LRESULT CRoomUserMenu::OnUserMenu(WPARAM, LPARAM record)
{
    if (!record)
        return 0;
    // The commands work from this copy, so they do not depend on how long the sender keeps its
    // record.
    std::memcpy(&m_menuTarget, reinterpret_cast<const void*>(record), sizeof m_menuTarget);
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_USER_MENU));
    if (!menu)
        return 0;
    HMENU room = GetSubMenu(menu, kUserMenuRoom);
    if (!room) {
        DestroyMenu(menu);
        return 0;
    }
    // The resource's items, kept and judged by the menu model.
    std::map<UINT, CString> texts;
    // The labels are saved by id before the popup is emptied, because the model supplies ids and
    // states but the text comes from the resource. Separators report id 0 and nested popups report
    // -1, so both are passed over. A label is cut at 63 characters.
    for (int i = 0; i < GetMenuItemCount(room); ++i) {
        const UINT id = GetMenuItemID(room, i);
        WCHAR text[64] = {};
        if (id != 0 && id != static_cast<UINT>(-1) && GetMenuStringW(room, id, text, 64, MF_BYCOMMAND) > 0)
            texts[id] = CString(text);
    }
    while (GetMenuItemCount(room) > 0)
        DeleteMenu(room, 0, MF_BYPOSITION);
    // Pointers obtained from FindUser before this call are invalid after it.
    m_room.m_users.ForgetFound();
    for (const UserMenuItem& item : BuildUserMenu(MakeMenuContext(), m_menuTarget)) {
        if (item.id == 0) {
            AppendMenuW(room, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // An id the resource did not contain gets an empty label here, since operator[] creates a
        // blank entry.
        AppendMenuW(room, MF_STRING, item.id, texts[item.id]);
        EnableMenuItem(room, item.id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
        if (item.checked)
            CheckMenuItem(room, item.id, MF_BYCOMMAND | MF_CHECKED);
    }
    TrackAtCursor(room, &m_room);
    // Destroying the loaded menu also destroys its submenus, so room needs no call of its own.
    DestroyMenu(menu);
    return 0;
}

LRESULT CRoomUserMenu::OnPrivateMicUserMenu(WPARAM, LPARAM record)
{
    // A null record still opens the menu and leaves the previous target in force, whereas
    // OnUserMenu returns without a menu.
    if (record)
        std::memcpy(&m_menuTarget, reinterpret_cast<const void*>(record), sizeof m_menuTarget);
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_USER_MENU));
    if (!menu)
        return 0;
    if (HMENU primgr = GetSubMenu(menu, kUserMenuPriMgr))
        TrackAtCursor(primgr, &m_room);
    DestroyMenu(menu);
    return 0;
}

// Commands are tried in a fixed order. RunManagementCommand gets the first chance and ends the
// call if it takes the id. Two ids with their own conditions come next, and the rest must pass
// IsUserMenuCommandAllowed. A new command placed above that check has to judge its own conditions.
void CRoomUserMenu::RunUserMenuCommand(UINT id)
{
    m_room.m_users.ForgetFound();
    // The context is built afresh, so a command is judged by the room as it is now and not as it
    // was when the menu opened.
    const UserMenuContext context = MakeMenuContext();
    if (RunManagementCommand(id, context, m_menuTarget, m_room.m_links.management))
        return;
    const LONG tid = m_menuTarget.userId;
    const LONG self = g_GlobalData.CurrentUser.userId;
    const bool isSelf = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(tid)) != 0;
    if (id == ID_PRIMGR_FORBID_WATCH) {
        if (tid == 0)
            return;
        // Kind 268 is shared by several private-mic commands and the two fields after the sender
        // tell them apart: 2, 0 here, 0, 0 for AskToWatch and 3, 1 for InviteToWatch.
        const UserCommandBody body{self, 2, 0};
        m_room.m_users.SendUserCommand(&body, tid, 268);
        // The watcher leaves the local list before the manager is notified, so the manager does
        // not find him there when it looks.
        std::erase_if(m_room.m_privateMics.Watchers(), [tid](const RoomUserRecord& w) { return w.userId == tid; });
        m_room.m_privateMics.NotifyManager(tid);
        return;
    }
    if (id == ID_VIDEO_SELECT_GIFT_TARGET) {
        if (tid != 0 && !isSelf)
            m_room.m_gifts.SelectGiftTarget(RoomUserName(m_menuTarget), tid);
        return;
    }
    if (!IsUserMenuCommandAllowed(id, context, m_menuTarget))
        return;
    switch (id) {
    case InviteCardGame: {
        GetRoomHost().InviteToCardGame();
        const UserCommandBody body{self, 0, 0};
        m_room.m_users.SendUserCommand(&body, tid, 273);
        break;
    }
    case SendMessageProp:
        // Nothing is opened while no opener is set.
        if (const MessagePropOpener& open = GetMessagePropOpener())
            open(m_room.m_links.specialGift, tid);
        break;
    case PrivateChat:
        if (!isSelf && !R::IsInvisible(m_menuTarget.roleWord)) {
            m_room.SelectChatTarget(RoomUserName(m_menuTarget), tid, 1, 1);
            m_room.Lines().StartPrivateChat(1);
        }
        break;
    case ViewDetails:
        if (tid != 0 && m_room.m_pUserBar && m_room.m_pUserBar->GetSafeHwnd())
            m_room.m_pUserBar->ShowUserCard(m_menuTarget);
        break;
    case MicDown: m_room.OnMicDown(); break;
    case WatchFansMic1:
    case WatchFansMic2:
        // The first fans mic is seat 2 and the second is seat 3, matching GetMicName for
        // big-screen rooms. The pointer leads to m_menuTarget itself, which the next opened menu
        // overwrites.
        m_room.OnFansMicLeft(id == WatchFansMic1 ? 2 : 3, reinterpret_cast<LPARAM>(&m_menuTarget));
        break;
    case AskToWatch:
    case InviteToWatch: {
        const UserCommandBody body = id == AskToWatch ? UserCommandBody{self, 0, 0} : UserCommandBody{self, 3, 1};
        m_room.m_users.SendUserCommand(&body, tid, 268);
        break;
    }
    case WatchPrivateMic:
        if (tid != 0)
            m_room.m_privateMics.OnVideo(4, tid);
        break;
    case PrivateMicManage:
        m_room.m_privateMics.ShowManager();
        break;
    // The two requests differ in the last argument: 0 for the VIP seat, 1 for the seat that needs
    // consent.
    case VipPrivateMic: m_room.m_privateMics.Request(tid, 1, 0); break;
    case ConsentPrivateMic: m_room.m_privateMics.Request(tid, 1, 1); break;
    default: break;
    }
}

// Gathers the room, the viewer and the stored target into one value for the rules. It reads
// m_menuTarget, so the target must be set before this is called.
UserMenuContext CRoomUserMenu::MakeMenuContext() const
{
    const CRoomPrivateMics& mics = m_room.m_privateMics;
    UserMenuContext c;
    c.viewer = m_room.m_users.GetViewer();
    c.roomKind = m_room.GetRoomKind();
    c.layoutRule = m_layoutRule;
    // Seats count from 1 and the array from 0, so seat 3 lands in micUserIds[2].
    for (int seat = 1; seat <= 3; ++seat)
        c.micUserIds[seat - 1] = static_cast<DWORD>(m_room.GetMicUserId(seat));
    // The flag given to Seats() selects the kind of private seat: false for VIP, true for consent.
    c.vipPrivateSeats = static_cast<int>(mics.Seats().Count(false));
    c.consentPrivateSeats = static_cast<int>(mics.Seats().Count(true));
    const bool targetIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(m_menuTarget.userId)) != 0;
    c.canWatchPrivateMic = CanWatchPrivateMic(c.viewer.role, targetIsViewer, m_menuTarget, mics.Seats());
    c.needsWatchRequest =
        ::NeedsWatchRequest(c.viewer.role, &m_menuTarget, mics.IsPopupOpenFor(m_menuTarget.userId), mics.Seats());
    c.viewerHoldsVipPrivateSeat = mics.Seats().Find(false, g_GlobalData.CurrentUser.userId).has_value();
    c.privateMicOpen = mics.IsOffered();
    return c;
}
