/*
 * Turns the message prop form into one gift request and tells the dialog whether to stay open. A
 * bad count keeps it open for another try; a missing prop, receiver or room closes it without
 * sending. The receiver's name is read from the room at send time, so a user who has left gets a
 * notice instead of a gift.
 */
#include "message_prop_rules.h"

#include "horn_rules.h"

const char16_t* const kMessagePropCounts[6] = {u"1", u"99", u"365", u"520", u"999", u"1314"};

GiftStep SendMessageProp(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, const MessagePropForm& form)
{
    if (form.propId == 0 || form.receiverId == 0)
        return GiftStep::Close;
    const LONG count = LeadingNumber(form.countText);
    // Tested before the room, so a bad count answers Stay even with a null room, just without the
    // text.
    if (form.countText.IsEmpty() || count <= 0) {
        if (room)
            room->ShowSystemText(u"您选择赠送道具的数目不对，请重新选择数目!");
        return GiftStep::Stay;
    }
    if (!room)
        return GiftStep::Close;
    const LONG sent = room->SentValue(form.propId, form.receiverId);
    const CString ownName = OwnGiftName(*room, viewer);
    CString receiverName;
    room->GetUserName(form.receiverId, receiverName);
    if (receiverName.IsEmpty()) {
        room->ShowSystemText(u"您送赠送的对象已经不在房间");
        return GiftStep::Close;
    }
    GiftRequestFields f;
    f.senderId = viewer.userId;
    f.receiverId = form.receiverId;
    f.propId = form.propId;
    f.count = count;
    f.money = viewer.money;
    f.value = sent;
    f.names = {ownName, receiverName, ApplyWordFilter(form.message, viewer.wordFilter)};
    room->SendGift(BuildGiftRequest(f), 0);
    return GiftStep::Close;
}
