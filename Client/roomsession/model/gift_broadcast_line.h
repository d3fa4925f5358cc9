// The line of a gift sent anywhere in the community: the names it carries
// and the text the horn bar shows.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>
#include <optional>

// The fixed part of a gift notice as the broadcast line reads it.
struct GiftBroadcastHead {
    SHORT dataLength = 0; // 2: below 4 (negative included), the record carries no names
    LONG senderId = 0;   // 4
    LONG receiverId = 0; // 8
    LONG propId = 0;     // 12
    LONG count = 0;      // 24
    LONG roomId = 0;     // 40
    BYTE hasFollowing = 0; // 44: another gift record follows the data area
    BYTE serverNumber = 0; // 45: 0, or the broadcast's server id
    BYTE showKind = 0;     // 46: 2 asks for the gift show, 3 is never broadcast
    LONG time = 0;         // 48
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
// all after it, stay empty; a negative data length holds none. Each is cut
// to 255 characters.
struct GiftBroadcastTexts {
    CString sender, receiver, message;
};
GiftBroadcastTexts ReadGiftBroadcastTexts(const BYTE* record, size_t size);
// Where the record that follows the data area starts, when the record says
// one follows, its data length is not negative and a whole fixed part of it
// lies within size.
std::optional<size_t> FollowingGiftRecordOffset(const BYTE* record, size_t size);

struct GiftBroadcastLine {
    GiftBroadcastHead head;
    CString senderName, receiverName, message;
    bool senderIsViewer = false, receiverIsViewer = false;
    CString propName, unit, area;
};
// "<sender> 在<room>房间送给 <receiver> <count><unit><prop>(<message>)!",
// with "<area>的 " first when the server has a name; every text in it is
// escaped, as the horn bar shows the line as HTML.
CString ComposeGiftBroadcastLine(const GiftBroadcastLine& line);
