/*
 * Checks and sends props meant for a class of people in a room. Both Send functions return Stay,
 * with a message where there is a room to show it, when a choice is missing, and Close once they
 * are done or have no room to work with. Fireworks are sent at once, as JSON or as a gift request;
 * spreading fills the caller's result and asks the room for the hall text.
 */
#include "group_prop_rules.h"

#include "format_text.h"
#include "textconv.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

constexpr const char16_t* kPickClass = u"必须选择一类人发送道具";
constexpr size_t kNameBytes = 1023;

// UTF-8 of at most 1,023 bytes, cut at a whole character.
std::string Utf8Name(const CString& text)
{
    std::string utf8 = WideToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    if (utf8.size() <= kNameBytes)
        return utf8;
    // The byte at the cut tells whether a character is split: continuation bytes look like
    // 10xxxxxx, so the loop backs up to the lead byte. One ASCII letter and then three-byte
    // characters put a lead byte at 1021, so 1,021 bytes are kept.
    size_t end = kNameBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.substr(0, end);
}

} // namespace

// The highest ticked box wins: with the first and third ticked the result is 3. 0 means that none
// is ticked.
LONG ReceiverClassOf(const bool checked[4])
{
    for (int i = 3; i >= 0; --i)
        if (checked[i])
            return i + 1;
    return 0;
}

// "Lobby(12)" gives "Lobby"; a title that starts with the bracket gives an empty name.
CString RoomNameOfTitle(const CString& title)
{
    const int at = title.Find(u'(');
    return at < 0 ? title : title.Left(at);
}

std::string FireworksJson(const FireworksJsonFields& f)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    const auto number = [&](const char* key, LONG value) {
        writer.Key(key);
        writer.Int(value);
    };
    const auto text = [&](const char* key, const CString& value) {
        writer.Key(key);
        // The length limit applies before the writer escapes quotes and control characters, so the
        // text in the JSON can be longer.
        const std::string utf8 = Utf8Name(value);
        writer.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    };
    writer.StartObject();
    number("UserId", f.userId);
    number("RoomId", f.roomId);
    number("PackageId", f.packageId);
    number("StageNum", 1);
    number("DotMoney", f.dotMoney);
    number("RecvUserType", f.receiverClass);
    number("CanToOtherSrv", 1);
    text("SrcName", f.ownName);
    text("RoomName", f.roomName);
    writer.EndObject();
    return buffer.GetString();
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
    // Mode 1 sends the JSON form; every other value takes the gift request below.
    if (packageMode == 1) {
        CString ownName;
        room->GetUserName(viewer.userId, ownName);
        const FireworksJsonFields fields{viewer.userId, roomId, propId, viewer.money, receiverClass, ownName, roomName};
        room->SendFireworks(roomId, FireworksJson(fields), receiverClass);
        return GiftStep::Close;
    }
    GiftRequestFields f;
    f.senderId = viewer.userId;
    // The receiver here is the room, not a person; receiverClass says who in it is meant.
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

// The result is filled as the checks pass, so a Stay can leave the room id and class of this
// attempt in it; the message is stored only at the end.
GiftStep SendSpreading(ISpecialGiftRoom* room, SpreadingResult& result, const CString& roomIdText,
                       const CString& message, const bool checked[4])
{
    const LONG target = LeadingNumber(roomIdText);
    // This check comes before the one for the room, so a missing target gives Stay even without a
    // room, then without a message.
    if (roomIdText.IsEmpty() || target == 0) {
        if (room)
            room->ShowSystemText(u"必须选择一个房间发送道具");
        return GiftStep::Stay;
    }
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
    // The request names the room the user is in, not the target room.
    room->RequestHallText(room->GetRoomId());
    return GiftStep::Close;
}

CString CharactersLeftText(int length) { return FormatText(u"你还剩下%d个字", 20 - length); }
