// What the gift bars do when the user picks a prop: the checks of the
// viewer, the receiver and the count, the special props' dialogs, the
// questions, and the requests handed to the room.
#pragma once

#include "cstring.h"
#include "gift_request.h"
#include "gift_tally.h"
#include "prop_records.h"

#include <string>
#include <vector>

constexpr LONG kEveryone = -1;

// The room window as the gift bars see it.
class IGiftBarHost {
public:
    virtual ~IGiftBarHost() = default;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // The dialog of a special prop (cheque, spreading, fireworks, group,
    // world and message props).
    virtual void OpenPropDialog(LONG propId, LONG receiverId) = 0;
    virtual bool GetPropInfo(LONG propId, PropInfo& out) = 0;
    // False when the user is not in the room.
    virtual bool GetRoomUser(LONG userId, CString& name) = 0;
    virtual std::vector<LONG> GetRoomUserIds() = 0;
    // Takes a user who left out of the receiver box.
    virtual void RemoveReceiver(LONG userId) = 0;
    virtual bool AskEveryone(const CString& question) = 0;
    virtual bool AskMoneyNotice(const CString& lead, const CString& receiver, const CString& gift) = 0;
    virtual void SendGift(const GiftRequestBytes& request, int flag) = 0;
    virtual void SendPackageRequest(const std::string& json, LONG receiverId) = 0;
    virtual void OpenPackageHorn(int packageMode) = 0;
    virtual void OpenPackageFireworks(LONG giftId, LONG propId) = 0;
    virtual long long Now() = 0;
    // The weekly tally started afresh: its file is emptied too.
    virtual void OnTallyReset() = 0;
};

// The bar's own state that the choice reads and changes.
struct GiftBarState {
    LONG viewerId = 0;
    CString viewerName;
    LONG money = 0;         // dot-money balance
    LONG partnerId = 0;     // the client's own
    LONG roomNumber = 0;
    CString receiverText;
    LONG receiverId = 0;    // 0 none, kEveryone
    CString countText = u"1";
    bool countLocked = false;
    bool moneyNoticeOn = false;
    LONG moneyNoticeNum = 0;
    bool newLook = false;   // the new bar refuses package gifts to oneself
    GiftTally tally;
};

// The count box's text as a positive number, or 0.
LONG ParseGiftCount(const CString& text);

void OnPropChosen(GiftBarState& bar, IGiftBarHost& host, LONG propId);

// The spreading dialog's results, kept until the hall server's answer
// arrives; the gift goes once, and only while it is pending.
struct SpreadingGift {
    bool pending = false;
    CString message;
    LONG targetRoomId = 0;
    LONG propId = 0;
    WORD receiverClass = 0;
};
// Returns true when a gift was sent.
bool SendSpreadingGift(GiftBarState& bar, IGiftBarHost& host, SpreadingGift& gift, const CString& hallText);

// The package request: pretty-printed JSON with four-space indentation,
// texts in UTF-8.
struct PackageRequest {
    LONG userId = 0, receiverId = 0, propId = 0, count = 0, partnerId = 0, roomId = 0;
    CString senderName, receiverName;
};
std::string PackageRequestJson(const PackageRequest& request);

// `type` and `giftId` come from the package catalogue (0 when missing).
void SendPackageProp(GiftBarState& bar, IGiftBarHost& host, LONG propId, int type, LONG giftId);

// The quick-gift popup's send to the user on its seat (0: nobody there) of
// the chosen prop (0: none chosen). No price limit, no question.
void SendQuickGift(GiftBarState& bar, IGiftBarHost& host, const PropInfo* chosen, LONG seatUserId);
