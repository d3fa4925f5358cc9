// The most recent gift of the room as the new caption bar's ticker shows
// it, read from the gift record the room window receives.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>
#include <functional>
#include <optional>

struct RecentGift {
    LONG senderId = 0, receiverId = 0, propId = 0, amount = 0;
    LONG time = 0; // seconds since 1970
    bool senderHidden = false, receiverHidden = false;
    // The record's stated variable part (4 bytes or more): its names.
    bool namesInRecord = false;
    // Each item that lies inside the variable part and the bytes received.
    std::optional<CString> senderName, receiverName, note;
};

// Null when the record is shorter than its fixed part. The variable part
// is bounded by its stated length and by the bytes received.
std::optional<RecentGift> ReadRecentGift(const BYTE* data, size_t size);

// The ticker's texts: "name(id)" for both users, "神秘人" for a hidden one
// unless it is the viewer, the note in parentheses and the gift's time.
// A text left empty keeps the previous line's.
struct GiftTickerNames {
    std::optional<CString> sender, receiver, note, time;
};
GiftTickerNames MakeGiftTickerNames(const RecentGift& gift, LONG viewerId,
                                    const std::function<CString(LONG userId)>& roomNameOf);

// The gift's picture under the program folder: the client's own partner
// site's, the KTV room's (kind 11) or the other partner's.
CString RecentGiftPicture(LONG propId, bool ownPartner, LONG roomKind);

// "(%m.%d %H:%M)" of a time in the local zone.
CString GiftTimeText(LONG time);
