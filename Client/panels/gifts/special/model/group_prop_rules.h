// Fireworks and the god of wealth to a class of users of this room (a
// catalogue prop as a flagged gift, a package item as JSON), and the
// spreading gift to a class of users of another room, which waits for the
// hall's answer.
#pragma once

#include "special_gift_room.h"

#include <string>

// The four class buttons (所有主持 1, 所有管理 2, vip用户以上 3, 注册用户以上 4);
// the highest checked wins, 0 when none is.
LONG ReceiverClassOf(const bool checked[4]);

// The room title cut before its first "(".
CString RoomNameOfTitle(const CString& title);

struct FireworksJsonFields {
    LONG userId = 0, roomId = 0, packageId = 0, dotMoney = 0, receiverClass = 0;
    CString ownName, roomName;
};
std::string FireworksJson(const FireworksJsonFields& fields);

// The send button of the fireworks dialog; `packageMode` 1 for a package item.
GiftStep SendFireworks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, LONG propId, int packageMode,
                       const bool checked[4]);

// The spreading dialog's results, read by its opener whatever the outcome;
// the prop id is the opener's.
struct SpreadingResult {
    CString message;
    LONG targetRoomId = 0;
    LONG propId = 0;
    LONG receiverClass = 0;
};
GiftStep SendSpreading(ISpecialGiftRoom* room, SpreadingResult& result, const CString& roomIdText,
                       const CString& message, const bool checked[4]);

// "你还剩下%d个字" for a 20-character edit holding `length` characters.
CString CharactersLeftText(int length);
