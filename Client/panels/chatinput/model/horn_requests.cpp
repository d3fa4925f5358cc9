/*
 * Builds what the horn dialogs send, either as a binary chat record or as JSON text. The two
 * record builders zero a record and let SetChatText fill it; the two JSON functions share HornJson
 * and differ in the package id and the colour.
 */
#include "horn_requests.h"

#include "request_json.h"

#include <cstring>

namespace {

std::string HornJson(const HornJsonFields& f, int packageId, bool withColor)
{
    RequestJson json;
    json.Number("userid", f.userId)
        .Number("packageid", packageId)
        .Number("packagenum", 1)
        .Number("parterid", f.partnerId)
        .Number("roomid", f.roomId)
        .Number("sendflag", 1);
    // The colour must be added at this point, between sendflag and srcname, to keep the order of
    // the members.
    if (withColor)
        json.Number("color", static_cast<LONG>(f.color));
    return json.Text("srcname", f.nick).Text("content", f.content).Finish();
}

} // namespace

ChatSendRecord BuildHornRecord(COLORREF color, const CString& text)
{
    TextFormat format{};
    format.color = color;
    ChatSendRecord record;
    // Zeroed first so that bytes SetChatText does not write have a defined value.
    std::memset(&record, 0, sizeof record);
    SetChatText(record, 0, &format, text);
    return record;
}

ChatSendRecord BuildTempNoticeRecord(const TextFormat& hornFormat, const CString& text)
{
    ChatSendRecord record;
    std::memset(&record, 0, sizeof record);
    SetChatText(record, 266, &hornFormat, text);
    return record;
}

QueuedChatRecord BuildTempNoticeEcho(const ChatSendRecord& sent, LONG ownId)
{
    return MakeQueuedChatRecord(sent, ownId, ownId);
}

int WideToUtf8(char* buffer, size_t size, const CString& text)
{
    if (!buffer || size == 0)
        return 0;
    // One byte is kept for the terminator: a buffer of 8 leaves 7, enough for two three-byte
    // characters, and the zero goes to index 6.
    const std::string utf8 = Utf8Within(text, size - 1);
    std::memcpy(buffer, utf8.data(), utf8.size());
    buffer[utf8.size()] = '\0';
    return 1;
}

std::string SmallHornJson(const HornJsonFields& fields)
{
    return HornJson(fields, 1059, true);
}

std::string FlyScreenHornJson(const HornJsonFields& fields)
{
    return HornJson(fields, 1060, false);
}
