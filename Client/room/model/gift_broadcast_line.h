// The line of a gift sent anywhere in the community: the names it carries
// and the text the horn bar shows.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>

// The fixed part of a gift notice as the broadcast line reads it.
struct GiftBroadcastHead {
    WORD dataLength = 0; // 2
    LONG senderId = 0;   // 4
    LONG receiverId = 0; // 8
    LONG propId = 0;     // 12
    LONG count = 0;      // 24
    LONG roomId = 0;     // 40
    BYTE serverNumber = 0; // 45
    BYTE senderHidden = 0; // 56
    BYTE receiverHidden = 0; // 57
    WORD fromOtherRoom = 0;  // 58
};
constexpr size_t kGiftNoticeFixedPart = 68;
// Zeros for a record shorter than its fixed part.
GiftBroadcastHead ReadGiftBroadcastHead(const BYTE* record, size_t size);

// The sender's name, the receiver's name and the message of the data area:
// each a byte count (taken as 0 to 512) and UTF-16 text, read while both
// end within the data length and the record; the first that does not, and
// all after it, stay empty. Each is cut to 255 characters.
struct GiftBroadcastTexts {
    CString sender, receiver, message;
};
GiftBroadcastTexts ReadGiftBroadcastTexts(const BYTE* record, size_t size);

struct GiftBroadcastLine {
    GiftBroadcastHead head;
    CString senderName, receiverName, message;
    bool senderIsViewer = false, receiverIsViewer = false;
    CString propName, unit, area;
};
// "<sender> 在<room>房间送给 <receiver> <count><unit><prop>(<message>)!",
// with "<area>的 " first when the server has a name.
CString ComposeGiftBroadcastLine(const GiftBroadcastLine& line);
