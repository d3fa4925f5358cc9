/*
 * Sends world props and cheques to a user id typed into a form. Send checks the form and sends at
 * once if the room knows the user; otherwise it asks for a lookup and returns Waiting. OnReply
 * takes the lookup's result, repeats the checks and sends under the name in the record. The form
 * is passed in again with the reply, so edits made while waiting count, whereas the chosen world
 * prop is kept in m_chosen from Send.
 */
#include "user_id_gift_rules.h"

#include "format_text.h"
#include "horn_rules.h"
#include "user_rights.h"

namespace {

constexpr const char16_t* kBadId = u"您输入的用户ID不正确。";
constexpr const char16_t* kNotSelf = u"您不能赠送给自己。";
constexpr const char16_t* kLookupFailed = u"获取用户信息失败";

void Show(ISpecialGiftRoom* room, const char16_t* text)
{
    if (room)
        room->ShowSystemText(text);
}

CString RecordName(const RoomUserRecord& record)
{
    // A name may fill all 32 units with no terminator, so the scan is bounded by the field size.
    size_t n = 0;
    while (n < 32 && record.name[n] != 0)
        ++n;
    return CString(std::u16string(record.name, n));
}

// Fills what both kinds of request share, for one item. The caller must still set names, and
// amount for a cheque, before building the request.
GiftRequestFields ByIdFields(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, LONG id, LONG propId)
{
    GiftRequestFields f;
    f.senderId = viewer.userId;
    f.receiverId = id;
    f.propId = propId;
    f.count = 1;
    f.money = viewer.money;
    f.value = room.SentValue(propId, id);
    f.flag = 1;
    return f;
}

} // namespace

bool CWorldPropRules::Checks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const CString& idText)
{
    // An empty edit must not ask the server for user 0.
    if (idText.IsEmpty()) {
        Show(room, kBadId);
        return false;
    }
    const LONG id = LeadingNumber(idText);
    if (id == viewer.userId) {
        Show(room, kNotSelf);
        return false;
    }
    if (CUserRights::IsGuestId(static_cast<DWORD>(id))) {
        Show(room, u"您不能赠送给游客。");
        return false;
    }
    if (m_chosen == 0) {
        Show(room, u"请选择道具");
        return false;
    }
    return true;
}

void CWorldPropRules::SendTo(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, LONG id, const CString& receiverName,
                             const CString& blessing)
{
    GiftRequestFields f = ByIdFields(room, viewer, id, m_chosen);
    f.names = {OwnGiftName(room, viewer), receiverName, blessing};
    room.SendGift(BuildGiftRequest(f), 0);
}

GiftStep CWorldPropRules::Send(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const WorldPropForm& form)
{
    // The missile wins if both flags are set. With neither set, m_chosen keeps the choice of an
    // earlier Send, and is 0 if there was none, which Checks refuses.
    if (form.missile)
        m_chosen = kMissileProp;
    else if (form.cupid)
        m_chosen = kCupidProp;
    // Runs before the null room test, so a refused form answers Stay with or without a room.
    if (!Checks(room, viewer, form.idText))
        return GiftStep::Stay;
    if (!room)
        return GiftStep::Close;
    const LONG id = LeadingNumber(form.idText);
    CString name;
    if (room->GetUserName(id, name)) {
        SendTo(*room, viewer, id, name, ApplyWordFilter(form.blessing, viewer.wordFilter));
        return GiftStep::Close;
    }
    // Nothing has been sent yet; the gift goes out from OnReply, or the wait ends in
    // OnFindUserTimeout.
    room->RequestFindUser(id);
    return GiftStep::Waiting;
}

GiftStep CWorldPropRules::OnReply(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const WorldPropForm& form,
                                  const RoomUserRecord* record, LONG error)
{
    if (!record) {
        Show(room, kLookupFailed);
        return GiftStep::Stay;
    }
    // The id box may have changed during the wait: if 1234 was asked for and the box now reads
    // 5678, the reply is refused. This comes before the error test, so a failed reply for another
    // id reports the mismatch.
    if (LeadingNumber(form.idText) != record->userId) {
        Show(room, u"用户id不匹配");
        return GiftStep::Stay;
    }
    if (error != 0) {
        Show(room, kLookupFailed);
        return GiftStep::Stay;
    }
    // The missile and cupid flags are not read again here, so a choice changed while waiting does
    // not alter the prop.
    if (!Checks(room, viewer, form.idText))
        return GiftStep::Stay;
    if (!room)
        return GiftStep::Close;
    // The blessing is filtered on this path too.
    SendTo(*room, viewer, record->userId, RecordName(*record), ApplyWordFilter(form.blessing, viewer.wordFilter));
    return GiftStep::Close;
}

// Amount refusals go to a message box through Notify, id refusals to a system line. The amount is
// tested first, so a form wrong in both reports the amount.
bool CChequeRules::Checks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form)
{
    const LONG amount = LeadingNumber(form.amountText);
    if (amount < kChequeMinimum) {
        if (room)
            room->Notify(u"您输入的金额小于50万币。");
        return false;
    }
    // Ten thousand times more would not fit the request's 32 bits.
    if (amount > kChequeMaximum) {
        if (room)
            room->Notify(u"您输入的金额不能大于214748万币。");
        return false;
    }
    if (form.idText.IsEmpty() || form.confirmText.IsEmpty()) {
        Show(room, kBadId);
        return false;
    }
    // Compares the texts, not the numbers: "007" and "7" are refused as different.
    if (form.idText != form.confirmText) {
        Show(room, u"您输入的用户ID不一致。");
        return false;
    }
    if (LeadingNumber(form.idText) == viewer.userId) {
        Show(room, kNotSelf);
        return false;
    }
    return true;
}

void CChequeRules::SendTo(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const ChequeForm& form, LONG id,
                          const CString& receiverName)
{
    GiftRequestFields f = ByIdFields(room, viewer, id, kChequeProp);
    // Relies on the range test in Checks: 214748 gives 2,147,480,000, just under the signed 32-bit
    // limit of 2,147,483,647, while 214749 would overflow. The minimum of 50 gives 500,000.
    f.amount = LeadingNumber(form.amountText) * 10000;
    f.names = {OwnGiftName(room, viewer), receiverName};
    room.SendGift(BuildGiftRequest(f), 0);
}

GiftStep CChequeRules::Send(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form)
{
    if (!Checks(room, viewer, form))
        return GiftStep::Stay;
    if (!room)
        return GiftStep::Close;
    const LONG id = LeadingNumber(form.idText);
    CString name;
    if (room->GetUserName(id, name)) {
        SendTo(*room, viewer, form, id, name);
        return GiftStep::Close;
    }
    room->RequestFindUser(id);
    return GiftStep::Waiting;
}

GiftStep CChequeRules::OnReply(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const ChequeForm& form,
                               const RoomUserRecord* record, LONG error)
{
    if (!record) {
        Show(room, kLookupFailed);
        return GiftStep::Stay;
    }
    if (LeadingNumber(form.idText) != record->userId) {
        Show(room, u"用户id不匹配");
        return GiftStep::Stay;
    }
    if (error != 0) {
        Show(room, kLookupFailed);
        return GiftStep::Stay;
    }
    // SendTo reads the amount from the form again, so one edited during the wait must pass the
    // range test before it is multiplied.
    if (!Checks(room, viewer, form))
        return GiftStep::Stay;
    if (!room)
        return GiftStep::Close;
    SendTo(*room, viewer, form, record->userId, RecordName(*record));
    return GiftStep::Close;
}

// Shows the text and nothing more; stopping the timer and the dialog's next step are left to the
// caller.
void OnFindUserTimeout(ISpecialGiftRoom* room) { Show(room, u"赠送道具失败"); }

CString WorldPropPicture(LONG partnerId, LONG ownPartnerId, LONG propId)
{
    // Partner 7 with own partner 3 and prop 2053 gives "Item7\2053.bmp"; partner 0 or 3 gives
    // "Item\2053.bmp".
    if (partnerId == 0 || partnerId == ownPartnerId)
        return FormatText(u"Item\\%d.bmp", propId);
    return FormatText(u"Item%d\\%d.bmp", partnerId, propId);
}
