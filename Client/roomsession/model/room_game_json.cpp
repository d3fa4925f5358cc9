/*
 * Writes and reads the room game's JSON and filters what was read. ParseRoomGameJson checks only
 * the form of the text, so its values are still whatever the sender wrote. CheckedRoomGame is the
 * separate step that replaces unfit values, and it must run before they are used in HTML.
 */
#include "room_game_json.h"

#include "request_json.h"
#include "textconv.h"

#include <rapidjson/document.h>

namespace {

CString Member(const rapidjson::Value& object, const char* name)
{
    auto it = object.FindMember(name);
    // A member of another type counts as missing: an unquoted 300 for WIDTH gives an empty text.
    if (it == object.MemberEnd() || !it->value.IsString())
        return CString();
    return CString(AnsiToWide(std::string_view(it->value.GetString(), it->value.GetStringLength())));
}

bool AllDigits(const CString& text)
{
    // Empty text must fail here, since the loop below would accept it. Signs, spaces and units
    // fail in the loop, so "50%" becomes the default size.
    if (text.IsEmpty() || text.GetLength() > 20)
        return false;
    for (char16_t c : text.str())
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsWebAddress(const CString& url)
{
    CString lower = url;
    lower.MakeLower();
    return lower.Left(7) == u"http://" || lower.Left(8) == u"https://";
}

} // namespace

std::string RoomGameJson(const RoomGameInfo& game)
{
    return RequestJson()
        .Bytes("GAMEURL", WideToAnsi(game.url.str()))
        .Bytes("WIDTH", WideToAnsi(game.width.str()))
        .Bytes("HEIGHT", WideToAnsi(game.height.str()))
        .Finish();
}

bool ParseRoomGameJson(std::string_view json, RoomGameInfo& game)
{
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    // Fails before the first assignment, leaving the caller's game as it was.
    if (document.HasParseError() || !document.IsObject())
        return false;
    game.url = Member(document, "GAMEURL");
    game.width = Member(document, "WIDTH");
    game.height = Member(document, "HEIGHT");
    return true;
}

RoomGameInfo CheckedRoomGame(const RoomGameInfo& game, const CString& defaultWidth, const CString& defaultHeight)
{
    RoomGameInfo checked;
    checked.width = AllDigits(game.width) ? game.width : defaultWidth;
    checked.height = AllDigits(game.height) ? game.height : defaultHeight;
    checked.url = IsWebAddress(game.url) ? game.url : CString();
    return checked;
}
