// Fixed-layout lines of the private pane: gift tips, the multiplier bonus
// box, the promotion banner, the Flash object of a room game; and the car
// entrance and package gift lines of the public pane.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_profile.h"
#include "room_user_record.h"

// The car record: owner, car number, name from 8 (76 bytes).
struct CarEntranceRecord {
    LONG userId;
    LONG carNumber;
    WCHAR name[34];
};
static_assert(sizeof(CarEntranceRecord) == 76);

struct PackageGift {
    CString senderName, receiverName;
    DWORD senderId = 0, receiverId = 0;
    CString unit, itemName;
    DWORD itemId = 0;
    int count = 0;
};

class CTipLineBuilder {
public:
    CTipLineBuilder(const ChatProfile& profile, const ChatContext& context, ChatLineState& state)
        : m_profile(profile), m_context(context), m_state(state)
    {
    }

    // A received-gift tip: text and relay text as composed (escaped here).
    void AddTipLine(IChatPane& pane, const CString& text, const CString& relayText);
    // Tips whose text is the caller's HTML (it escapes what it puts in).
    void AddRelayTip(IChatPane& pane, const CString& html);
    void AddPlainTip(IChatPane& pane, const CString& html);
    void AddTimesTipLine(IChatPane& pane, const CString& giftText, int hits10, int hits50, int hits100, int coupons);
    void AddBannerLine(IChatPane& pane, const RoomUserRecord& user, int kind);
    void AddFlashLine(IChatPane& pane, const CString& height, const CString& width, const CString& movie);
    void AddCarEntranceLine(IChatPane& pane, const CarEntranceRecord* record);
    void AddPackageGiftLine(IChatPane& pane, const PackageGift& gift);

private:
    CString RelayTip(const CString& html, bool relay) const;
    CString Escape(const CString& text) const;
    CString PartyLabel(DWORD userId) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    ChatLineState& m_state;
};
