/*
 * Checks the choices made in two group-gift dialogs, acts on them through the room, and returns
 * whether the dialog closes or stays. SendFireworks sends at once, in one of two request forms
 * chosen by packageMode, while SendSpreading only fills its result and asks the room for the hall
 * text. Both take the class from ReceiverClassOf, and a missing choice shows a text and keeps the
 * dialog open.
 */
#include "group_prop_rules.h"

#include "format_text.h"
#include "request_json.h"
#include "textconv.h"

namespace {

constexpr const char16_t* kPickClass = u"必须选择一类人发送道具";

} // namespace

LONG ReceiverClassOf(const bool checked[4])
{
    // Searches downwards so the highest button wins: with the first and third checked the result
    // is 3.
    for (int i = 3; i >= 0; --i)
        if (checked[i])
            return i + 1;
    return 0;
}

CString RoomNameOfTitle(const CString& title)
{
    const int at = title.Find(u'(');
    return at < 0 ? title : title.Left(at);
}

std::string FireworksJson(const FireworksJsonFields& f)
{
    return RequestJson()
        .Number("UserId", f.userId)
        .Number("RoomId", f.roomId)
        .Number("PackageId", f.packageId)
        .Number("StageNum", 1)
        .Number("DotMoney", f.dotMoney)
        .Number("RecvUserType", f.receiverClass)
        .Number("CanToOtherSrv", 1)
        .Text("SrcName", f.ownName)
        .Text("RoomName", f.roomName)
        .Finish();
}

GiftStep SendFireworks(ISpecialGiftRoom* room, const SpecialGiftViewer& viewer, LONG propId, int packageMode,
                       const bool checked[4])
{
    if (!room)
        return GiftStep::Close;
    const LONG receiverClass = ReceiverClassOf(checked);
    if (receiverClass == 0) {
        room->ShowSystemText(kPickClass);
        return GiftStep::Stay;
    }
    const CString roomName = RoomNameOfTitle(room->GetRoomTitle());
    const LONG roomId = room->GetRoomId();
    if (packageMode == 1) {
        CString ownName;
        room->GetUserName(viewer.userId, ownName);
        const FireworksJsonFields fields{viewer.userId, roomId, propId, viewer.money, receiverClass, ownName, roomName};
        room->SendFireworks(roomId, FireworksJson(fields), receiverClass);
        return GiftStep::Close;
    }
    GiftRequestFields f;
    f.senderId = viewer.userId;
    // The gift goes to a class of users, so the room's id takes the place of a single receiver's.
    f.receiverId = roomId;
    f.propId = propId;
    f.count = 1;
    f.money = viewer.money;
    f.value = room->SentValue(propId, roomId);
    f.receiverClass = static_cast<WORD>(receiverClass);
    f.flag = 1;
    f.names = {OwnGiftName(*room, viewer), roomName, CString()};
    room->SendGift(BuildGiftRequest(f), 1);
    return GiftStep::Close;
}

GiftStep SendSpreading(ISpecialGiftRoom* room, SpreadingResult& result, const CString& roomIdText,
                       const CString& message, const bool checked[4])
{
    const LONG target = LeadingNumber(roomIdText);
    // Tested before the room pointer, so a missing id keeps the dialog open even when there is no
    // room.
    if (roomIdText.IsEmpty() || target == 0) {
        if (room)
            room->ShowSystemText(u"必须选择一个房间发送道具");
        return GiftStep::Stay;
    }
    // Results are stored as each check passes, so after a Stay the opener can find a new target or
    // class beside the old message.
    result.targetRoomId = target;
    if (!room)
        return GiftStep::Close;
    const LONG receiverClass = ReceiverClassOf(checked);
    if (receiverClass == 0) {
        room->ShowSystemText(kPickClass);
        return GiftStep::Stay;
    }
    result.receiverClass = receiverClass;
    if (result.propId == 0) {
        room->ShowSystemText(u"必须选择一个发送道具");
        return GiftStep::Stay;
    }
    result.message = message;
    room->RequestHallText(room->GetRoomId());
    return GiftStep::Close;
}

// A length of 5 gives 15; there is no floor here, so the caller has to keep the length within 20.
CString CharactersLeftText(int length) { return FormatText(u"你还剩下%d个字", 20 - length); }
