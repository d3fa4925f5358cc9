// World props and cheques to a user named by the id typed in: sent at once
// when he is in the room, else after the room server found him elsewhere;
// no answer within 10 s ends with "赠送道具失败".
#pragma once

#include "room_user_record.h"
#include "special_gift_room.h"

constexpr LONG kMissileProp = 2053, kCupidProp = 2015, kChequeProp = 2082;
constexpr UINT kFindUserTimer = 1001;
constexpr UINT kFindUserTimeoutMs = 10000;
// The cheque is typed in units of 10,000 coins and sent in 32 bits.
constexpr LONG kChequeMinimum = 50, kChequeMaximum = 214748;

struct WorldPropForm {
    CString idText;
    CString blessing;
    bool missile = false; // 1333 导弹
    bool cupid = false;   // 1334 丘比特
};

class CWorldPropRules {
public:
    GiftStep Send(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const WorldPropForm& form);
    GiftStep OnReply(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const WorldPropForm& form,
                     const RoomUserRecord* record, LONG error);
    LONG ChosenProp() const { return m_chosen; }

private:
    bool Checks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const CString& idText);
    void SendTo(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, LONG id, const CString& receiverName,
                const CString& blessing);
    LONG m_chosen = 0;
};

struct ChequeForm {
    CString amountText;
    CString idText;
    CString confirmText;
};

class CChequeRules {
public:
    GiftStep Send(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form);
    GiftStep OnReply(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form,
                     const RoomUserRecord* record, LONG error);

private:
    bool Checks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form);
    void SendTo(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const ChequeForm& form, LONG id,
                const CString& receiverName);
};

// The find timer ran out.
void OnFindUserTimeout(ISpecialGiftRoom* room);

// The world props' pictures: "Item\%d.bmp" for the own partner (or 0),
// else "Item%d\%d.bmp" with the partner id.
CString WorldPropPicture(LONG partnerId, LONG ownPartnerId, LONG propId);
