// Command ids of the room's user context menu.
#pragma once

#include "wintypes.h"

namespace UserMenuId {
// Ids must stay distinct and non-zero: the trimming removes every item with a given id, and 0
// marks a separator.
constexpr UINT InviteCardGame = 33065;
// Has no case in Enabled, so it is enabled unless a layout rule says otherwise.
constexpr UINT SendMessageProp = 33069;
constexpr UINT PrivateChat = 32953;
constexpr UINT CopyId = 33011;
constexpr UINT CopyName = 33013;
constexpr UINT ViewDetails = 32954;
constexpr UINT ViewIp = 33037;
constexpr UINT AddToBlacklist = 33071;
constexpr UINT KickClientBanIp = 33055;
constexpr UINT KickClient = 33053;
constexpr UINT KickRoom = 32957;
constexpr UINT Mute = 32958;
constexpr UINT Unmute = 33007;
constexpr UINT MicDown = 33024;
constexpr UINT InviteMic1 = 32987;
constexpr UINT InviteMic2 = 32993;
constexpr UINT InviteMic3 = 33009;
// One above InviteFansMic2, although this is seat 2 and that seat 3: a seat can't be worked out
// from the id.
constexpr UINT InviteFansMic1 = 33043;
constexpr UINT InviteFansMic2 = 33042;
constexpr UINT WatchFansMic1 = 33044;
constexpr UINT WatchFansMic2 = 33045;
constexpr UINT WatchPrivateMic = 33025;
constexpr UINT AskToWatch = 33035;
constexpr UINT VipPrivateMic = 33022;
constexpr UINT ConsentPrivateMic = 33027;
constexpr UINT InviteToWatch = 33033;
constexpr UINT PrivateMicManage = 33029;
constexpr UINT AddDeputyOwner = 33086;
// Below its Add partner, while RemoveRoomManager is above its own, so the pairs follow no fixed
// offset.
constexpr UINT RemoveDeputyOwner = 33084;
constexpr UINT AddRoomManager = 32999;
constexpr UINT RemoveRoomManager = 33000;
constexpr UINT AddTempManager = 33074;
constexpr UINT RemoveTempManager = 33076;
constexpr UINT Invisible = 33051;
} // namespace UserMenuId
