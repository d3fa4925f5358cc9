// The program's menu resources that the room windows show: the user menu
// resource (the room's user menu first; the hall's own user panel menu is
// its fourth sub-menu) and the room settings menu.
#pragma once

#include "wintypes.h"

constexpr int IDR_USER_MENU = 278;
constexpr int IDR_ROOM_SETTINGS_MENU = 293;

// Positions of the user menu resource's sub-menus; other windows index them.
enum UserMenuPosition { kUserMenuRoom = 0, kUserMenuProgBar, kUserMenuAVBar, kUserMenuUserInfo, kUserMenuPriMgr };

// The hall user panel's items ("USERINFO").
constexpr UINT ID_USER_SWITCH = 33018, ID_USER_PROFILE = 33019, ID_USER_HIDE = 33020;
// "PRIMGR": forbid a user to watch the viewer's private mic.
constexpr UINT ID_PRIMGR_FORBID_WATCH = 33031;
// The video bar's menu: the user becomes the gift recipient.
constexpr UINT ID_VIDEO_SELECT_GIFT_TARGET = 33014;

// The room settings menu's commands.
namespace RoomMenuId {
constexpr UINT Greetings = 32991;
constexpr UINT ChatSettings = 32994;
constexpr UINT Managers = 33059;
constexpr UINT Game = 33080;
constexpr UINT RechargeNotice = 33060;
constexpr UINT TransferUsers = 33058;
constexpr UINT RoomName = 33082;
constexpr UINT Blacklist = 33078;
constexpr UINT SetPassword = 32976;
constexpr UINT ClearPassword = 32981;
} // namespace RoomMenuId

// Commands of the room settings menu, and of the user menus the room window runs.
bool IsRoomMenuCommandId(UINT id);
bool IsUserMenuCommandId(UINT id);
