// The message prop: a gift of the viewer's choice, in a chosen count, to
// one user of the room with a short filtered message.
#pragma once

#include "special_gift_room.h"

extern const char16_t* const kMessagePropCounts[6];
constexpr int kMessagePropLength = 20;

struct MessagePropForm {
    LONG propId = 0;     // chosen in the list, 0 none
    LONG receiverId = 0;
    CString countText;
    CString message;
};

GiftStep SendMessageProp(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const MessagePropForm& form);
