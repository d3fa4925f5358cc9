/*
 * Packs the texts of horns and temporary notices for sending, either as chat records or as JSON
 * requests. The two JSON requests share one writer and differ in their package id and in whether
 * they carry a colour.
 */
#include "horn_requests.h"

#include "textconv.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstring>

namespace {

// The conversions go through buffers of this size, enough for 180 characters.
constexpr size_t kJsonTextBuffer = 1024;

std::string HornJson(const HornJsonFields& f, int packageId, bool withColor)
{
    // 180 characters take at most 540 bytes in UTF-8, so they fit; a longer text is cut at a whole
    // character.
    char nick[kJsonTextBuffer], content[kJsonTextBuffer];
    WideToUtf8(nick, sizeof nick, f.nick);
    WideToUtf8(content, sizeof content, f.content);
    rapidjson::StringBuffer out;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("userid");
    w.Int(f.userId);
    w.Key("packageid");
    w.Int(packageId);
    w.Key("packagenum");
    w.Int(1);
    w.Key("parterid");
    w.Int(f.partnerId);
    w.Key("roomid");
    w.Int(f.roomId);
    w.Key("sendflag");
    w.Int(1);
    if (withColor) {
        w.Key("color");
        w.Int(static_cast<int>(f.color));
    }
    w.Key("srcname");
    w.String(nick);
    w.Key("content");
    w.String(content);
    w.EndObject();
    return std::string(out.GetString(), out.GetSize());
}

} // namespace

ChatSendRecord BuildHornRecord(COLORREF color, const CString& text)
{
    TextFormat format{};
    format.color = color;
    ChatSendRecord record;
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

// The sender's own copy of the notice, with the own id as both addressee and speaker.
RoomChatRecord BuildTempNoticeEcho(const ChatSendRecord& sent, LONG ownId)
{
    return MakeRoomChatRecord(sent, ownId, ownId);
}

// Returns 0 only when there is no buffer to write to; a shortened text still returns 1.
int WideToUtf8(char* buffer, size_t size, const CString& text)
{
    if (!buffer || size == 0)
        return 0;
    const std::string utf8 = WideToUtf8(std::u16string_view(text.str()));
    // One byte is kept for the terminator. Two 3-byte characters in a buffer of 6 start with 5
    // bytes used; bytes 5 and 4 are continuations, so it backs up to 3 and keeps one whole
    // character.
    size_t used = std::min(utf8.size(), size - 1);
    // Back up to the start of a character so that no half of one is left.
    while (used > 0 && used < utf8.size() && (static_cast<unsigned char>(utf8[used]) & 0xC0) == 0x80)
        --used;
    std::memcpy(buffer, utf8.data(), used);
    buffer[used] = '\0';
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
