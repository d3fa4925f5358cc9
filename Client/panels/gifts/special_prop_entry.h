// The one way into the special props' dialogs (cheque 2082, spreading 2099,
// fireworks 2067, god of wealth 5046, group props 2108, message prop 2109,
// world prop 2110, and the package's group props of type 13), opened by the
// gift bars with the room window, the prop's catalogue record and the
// receiver picked; and into the bars' gift records and point exchange.
#pragma once

#include "prop_records.h"

class ISpecialGiftRoomWindow;

// `fromPackage`: the prop was taken from the package (its fireworks and
// god-of-wealth props); `receiverId` is then the package prop's id.
void OpenSpecialPropDialog(ISpecialGiftRoomWindow& room, const PropInfo& prop, LONG receiverId, bool fromPackage);
// 消费明细 and 积分换币: modal, and never twice at once.
void OpenGiftRecordsDialog(ISpecialGiftRoomWindow& room);
void OpenPointExchangeDialog(ISpecialGiftRoomWindow& room);
