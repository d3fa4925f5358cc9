// The top-screen room's line for a gift sent anywhere in the community: the
// base's line without the other-room form of the sender, the record's texts
// bounded by its own length and by the bytes received, each cut at 512 bytes.
#pragma once

#include "chat_msg_record.h"
#include "gift_broadcast_line.h"

#include <functional>

struct TopScreenBroadcastLookup {
    // A room user's name (empty when unknown).
    std::function<CString(LONG userId)> userName;
    std::function<bool(LONG userId)> isViewer;
    CString propName, unit;
    // The name of the server the room is on, empty when none matches.
    CString area;
};

GiftBroadcastTexts ReadTopScreenBroadcastTexts(const BYTE* record, size_t size);
GiftBroadcastLine TopScreenBroadcastLine(const BYTE* record, size_t size, const TopScreenBroadcastLookup& lookup);
// ":\r\n" and the line packed as an inner chat record (kind 1, colour 255,
// text from offset 100, at most 512 bytes) in a kind-3 record for the horn bar.
ChatMsgRecord TopScreenBroadcastRecord(const GiftBroadcastLine& line);
