// Opening the special props' dialogs: each modal, with the caption its
// opener sets and, where late room events must reach it, in its global slot
// for the modal loop's time.
#pragma once

#include "group_prop_rules.h"
#include "room_user_record.h"

#include <vector>

class ISpecialGiftRoomWindow;
class CWnd;

constexpr LONG kFireworksProp = 2067, kGodOfWealthProp = 5046, kSpreadingProp = 2099, kGroupPropsProp = 2108,
               kMessagePropId = 2109, kWorldProp = 2110;

// 2082 支票 and 2110 世界道具; receiverId the bar's receiver, shown as the preset id.
void OpenChequeDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId);
void OpenWorldPropDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId, LONG partnerId);
// 2067 烟花 and 5046 天降财神 (giftId names which); packageMode 1 for the
// package's items, whose propId is then the package prop's id.
void OpenFireworksDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG giftId, LONG propId, int packageMode);
// 2099 仙女散花: the results whatever the outcome, and whether it closed with OK.
bool OpenSpreadingDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG propId, SpreadingResult& result);
// 2109 赠言道具 for a user of the room.
void OpenMessagePropDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId);

// The user bar's mass gift and the room's user menu open these dialogs.
void InstallSpecialGiftDialogs();
