/*
 * Prepares the paper crane gift, whose receiver's name comes from the room's name, and gives the
 * refusal texts for a click. It also works out the activity movie's number and wraps it in the
 * call text.
 */
#include "free_gift_rules.h"

#include "format_text.h"
#include "gift_choice.h"

CString FreeGiftReceiverName(const CString& roomName)
{
    const int bracket = roomName.Find(u'(');
    return bracket < 0 ? CString() : roomName.Left(bracket);
}

// The package request's members, for the free gift to the room's host.
std::string BuildFreeGiftRequest(const FreeGiftRequest& r)
{
    PackageRequest request;
    request.userId = r.userId;
    request.receiverId = r.managerId;
    request.propId = kFreeGiftPropId;
    request.count = 1;
    request.partnerId = r.partnerCode;
    request.roomId = r.roomId;
    request.senderName = r.ownName;
    request.receiverName = FreeGiftReceiverName(r.roomName);
    return PackageRequestJson(request);
}

std::optional<CString> FreeGiftRefusal(bool managerInRoom, LONG viewerId, LONG managerId)
{
    if (!managerInRoom)
        return CString(u"千纸鹤发送失败，主播不在房间！");
    if (viewerId == managerId)
        return CString(u"千纸鹤发送失败，主播不能送给自己！");
    return std::nullopt;
}

CActivityValue::Shown CActivityValue::Show(int first, int second)
{
    m_base = second;
    // Added up in 64 bits so that the product cannot overflow an int: first 3 and second 10 show
    // 34.
    const int shown = static_cast<int>(static_cast<long long>(second) + static_cast<long long>(first) * 8);
    // A flash returns the big number to show, but m_value already holds the base that comes back.
    if (first == kFlash) {
        m_value = second;
        return {shown, Revert::Start};
    }
    m_value = shown;
    return {shown, Revert::Stop};
}

CString ActivityShowCall(int value)
{
    return CString(FormatText(u"<invoke name=\"show\"><arguments><string>%d</string></arguments></invoke>", value));
}
