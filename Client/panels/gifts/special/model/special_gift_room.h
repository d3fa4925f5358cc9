// The room window as the special props' dialogs see it, and the viewer's
// own values they send with.
#pragma once

#include "cstring.h"
#include "gift_request.h"
#include "prop_records.h"

#include <string>
#include <vector>

struct SpecialGiftViewer {
    LONG userId = 0;
    CString name;      // the global data's own name
    LONG money = 0;    // dot-money balance
    DWORD roleWord = 0;
    std::vector<CString> wordFilter;
};

class ISpecialGiftRoom {
public:
    virtual ~ISpecialGiftRoom() = default;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // A yes/no box owned by the dialog; false: no.
    virtual bool Confirm(const CString& text) = 0;
    // A message box without an owner.
    virtual void Notify(const CString& text) = 0;
    // A user of the room's table: false when he is not in the room.
    virtual bool GetUserName(LONG userId, CString& name) = 0;
    virtual bool GetPropInfo(LONG propId, PropInfo& out) = 0;
    // The sent value of the weekly tally for the pair; 0 when none.
    virtual LONG SentValue(LONG propId, LONG userId) = 0;
    virtual void SendGift(const GiftRequestBytes& request, int flag) = 0;
    virtual void RequestFindUser(LONG userId) = 0;
    virtual LONG GetRoomId() = 0;
    // "%s(%d)" with the room's name and id, or empty before it is set.
    virtual CString GetRoomTitle() = 0;
    virtual void SendFireworks(LONG roomId, const std::string& json, LONG receiverClass) = 0;
    // The hall's text request for the spreading gift.
    virtual void RequestHallText(LONG roomId) = 0;
    virtual void SetStage(LONG roomId, const std::vector<BYTE>& record) = 0;
    virtual void ExchangePoints(LONG points) = 0;
};

// What a dialog does after a send attempt.
enum class GiftStep {
    Stay,    // a refusal was shown, the dialog stays open
    Close,   // done (sent or nothing to do): IDOK
    Waiting, // the room server is asked; the find timer runs
};

// The own name for the name block: the room's, else the global data's.
CString OwnGiftName(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer);

// The names PackGiftNames writes: sender and receiver from the room's
// table, empty when missing ("导播" for a missing receiver of prop 1020).
std::vector<CString> PackedGiftNames(ISpecialGiftRoom& room, LONG senderId, LONG receiverId, LONG propId);

// Digits after optional blanks and a sign, as the edits read them.
LONG LeadingNumber(const CString& text);

// 0 when the price is 0 or when price x count fits in 32 bits unsigned.
bool GiftValueTooHigh(LONG price, LONG count);
