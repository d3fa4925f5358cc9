// What every video bar decides alike: the badge beside the shown user's
// name, whether the viewer may take that user off the mic or start a
// private chat, the bar's user menu, and the delay indicator's level.
#pragma once

#include "room_user_record.h"
#include "user_event_lookup.h"
#include "wintypes.h"

#include <string>
#include <vector>

// The badge code of a user (0 without a record). The event lookup is the
// main window's; without one every event badge stays.
int ComputeVideoBadge(const RoomUserRecord* user, const IUserEventLookup* events);

// How a badge code is drawn.
struct VideoBadgePicture {
    enum Kind { None, RedVip, PurpleVip, HostLevelImage, SkinGif, HostLevelIcon, EventLogo, FlagFrame };
    Kind kind = None;
    int value = 0;       // host level, event key or flag frame
    std::u16string file; // the .gif of the skin folder
    // Codes 1, 2 and 101 to 110 start 16 pixels left of the name label;
    // the others end at its left edge.
    bool startsLeftOfLabel = false;
};
VideoBadgePicture VideoBadgePictureOf(int code);
constexpr int kFlagFrames = 24;

// May the viewer take the user off the mic from a host bar.
bool HostBarMayForceOffMic(DWORD viewerRole, DWORD userRole, bool userIsViewer);
// From a popup bar of kind 0 (private mic) or 1 (fans mic); other kinds never.
bool PopupBarMayForceOffMic(int kind, DWORD viewerRole, DWORD userRole);

// The private chat item of the host bar's menu stays for these roles.
bool HostMenuOffersPrivateChat(DWORD viewerRole);
// The host bar's private chat command runs for these roles.
bool HostBarMayChatPrivately(DWORD viewerRole);
// The popup bar's menu keeps the item for these roles or an event badge.
bool PopupMenuOffersPrivateChat(DWORD viewerRole, DWORD viewerBadgeWord);

// The host bar's menu ("AVBAR" of menu 278), separators as 0.
namespace AVBarMenuId {
constexpr UINT MicDown = 33016, PrivateChat = 32953, GiftTarget = 33014, CopyId = 33011, CopyName = 33013,
               GiftRanking = 33049, FansRanking = 33050, LocateUser = 33067;
}
const std::vector<UINT>& AVBarMenuResourceIds();
// An item's text; 33016 reads "强制下麦" where the viewer forces the user off.
const char16_t* AVBarMenuText(UINT id, bool forceOff = false);
struct AVBarMenuContext {
    bool userInRoomTable = false;
    bool userIsViewer = false;
    bool mayForceOffMic = false;
    bool viewerOffersPrivateChat = false;
    bool viewerIsSysManager = false;
    int roomKind = 0;
};
struct AVBarMenu {
    std::vector<UINT> items;
    bool forceOffText = false; // 33016 reads forceOffName
    const char16_t* forceOffName = u"强制下麦";
};
AVBarMenu BuildAVBarMenu(const AVBarMenuContext& context);
// A private-mic popup's menu: no ranking items, "取消主持" for a forced
// removal, the popup's private chat roles, no room-kind rule.
AVBarMenu BuildPopupBarMenu(const AVBarMenuContext& context);

// The delay indicator's row for a delay in milliseconds.
int DelayLevel(int delayMs, int levels);
