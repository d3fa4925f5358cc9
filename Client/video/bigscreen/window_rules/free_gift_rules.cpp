/*
 * Holds the rules for sending a free gift and the sums behind an activity display. The refusal
 * check stands on its own: building the request does not call it, so the check has to come before.
 * CActivityValue keeps a base and a value between calls, while the free functions keep no state.
 */
#include "free_gift_rules.h"

#include "format_text.h"
#include "horn_requests.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

CString FreeGiftReceiverName(const CString& roomName)
{
    // "Anna(1001)" gives "Anna"; a name without a bracket gives an empty text, not the whole name.
    const int bracket = roomName.Find(u'(');
    return bracket < 0 ? CString() : roomName.Left(bracket);
}

std::string BuildFreeGiftRequest(const FreeGiftRequest& r)
{
    char src[1024], dst[1024];
    WideToUtf8(src, sizeof src, r.ownName);
    WideToUtf8(dst, sizeof dst, FreeGiftReceiverName(r.roomName));
    rapidjson::StringBuffer out;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("userid");
    w.Int(r.userId);
    w.Key("dstuserid");
    w.Int(r.managerId);
    w.Key("packageid");
    w.Int(kFreeGiftPropId);
    w.Key("packagenum");
    w.Int(1);
    w.Key("parterid");
    w.Int(r.partnerCode);
    w.Key("roomid");
    w.Int(r.roomId);
    w.Key("sendflag");
    w.Int(1);
    w.Key("srcname");
    w.String(src);
    w.Key("dstname");
    w.String(dst);
    w.EndObject();
    return std::string(out.GetString(), out.GetSize());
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
    // The sum runs in 64 bits so that a large first cannot overflow in the multiplication; 3 and
    // 100 show 124.
    const int shown = static_cast<int>(static_cast<long long>(second) + static_cast<long long>(first) * 8);
    // A flash shows the sum but keeps second as the value; every other call keeps what it shows.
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
