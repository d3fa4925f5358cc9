// The big-screen room's gift handling without a window: which gift records
// get the gift show, the recent-gift ticker and a broadcast line (a gift is
// broadcast once, however often it arrives), and the package-gift banner
// and texts.
#pragma once

#include "chat_msg_record.h"
#include "cstring.h"
#include "gift_broadcast_line.h"
#include "package_gift_notice.h"

#include <optional>
#include <vector>

// Same sender, receiver, prop, count, room and time; broadcasts also the
// same server.
bool IsSameGift(const GiftBroadcastHead& a, const GiftBroadcastHead& b, bool broadcast);

struct GiftLineSteps {
    bool showGift = false;      // a gift-show window for the record
    bool addRecentGift = false; // the room header's ticker
    struct Broadcast {
        size_t offset = 0; // of the gift record within the data
        int skipHorn = 0;  // 1: the panes only, no horn-bar line
    };
    std::vector<Broadcast> broadcasts;
    // The gift record within the data: at 4, bounded by the data's length.
    size_t recordOffset = 0;
};

class CBigScreenGiftLines {
public:
    // A chat record of kind 260 with its gift record at 4; flag 0 for the
    // echo of a gift sent here, else a server notice. kind11: the room
    // shows no ticker.
    GiftLineSteps OnGiftLine(const BYTE* data, size_t length, int flag, bool kind11);
    // After a reset the next gift is never taken for a repeat.
    void Reset();

private:
    std::optional<GiftBroadcastHead> m_lastPlain, m_lastBroadcast;
};

// A package gift: the upper pane's banner (a hidden sender is 神秘人 with
// id 0, except in the reply to the viewer's own gift) and the texts; prop
// 1066, the free gift, has no texts.
struct PackageGiftShow {
    CString bannerSender;
    LONG bannerSenderId = 0;
    std::optional<PackageGiftNotice> notice;
};
PackageGiftShow BuildPackageGiftShow(const PackageGiftParties& parties, LONG propId);
constexpr LONG kPackageFreeGiftPropId = 1066;
