#include "link_command.h"

#include "bridge_texts.h"
#include "textconv.h"

#include <climits>
#include <optional>
#include <vector>

namespace skelder {

namespace {

constexpr std::string_view kEnterRoom = "zwlive://enterroom/?";
constexpr std::string_view kOpenWeb = "zwlive://openweb/?url=";

// Folds only the text, so the prefix must be given in lower case. The folding covers ASCII letters
// alone and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

// Gives -1 for a character that is no digit; callers must test for it before they combine two
// digits into a byte.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes a browser may have put in.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, "A", while a text
        // ending in "%4" is refused.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<int32_t> Number(const std::string& text)
{
    // Eleven characters are the length of "-2147483648"; the limit also keeps the sum below far
    // from overflowing a long long.
    if (text.empty() || text.size() > 11)
        return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-')
        value = -value;
    // Ten digits can still be too large: "2147483648" passes the length test and is refused here.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

DesktopLink Refuse(std::string why) { return {DesktopLink::Kind::Refused, {}, std::move(why)}; }

DesktopLink EnterRoom(std::string_view query)
{
    std::optional<std::string> channel, room, address;
    size_t start = 0;
    // The "<=" admits an empty last pair, which has no "=" and is skipped. For "roomid=5" end is
    // 8, start becomes 9 and the loop stops.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        std::string_view pair = query.substr(start, end - start);
        size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            const std::string key = Lower(std::string(pair.substr(0, eq)));
            // Values are decoded before the key is looked at, so a broken escape refuses the link
            // even under an unknown key.
            auto value = PercentDecoded(pair.substr(eq + 1));
            if (!value)
                return Refuse("a value of the room link is not readable");
            std::optional<std::string>* slot = key == "chnlid" ? &channel : key == "roomid" ? &room : key == "ip" ? &address : nullptr;
            // The first value of a repeated key wins; unknown keys are passed over.
            if (slot && !*slot)
                *slot = *value;
        }
        start = end + 1;
    }
    const auto roomId = room ? Number(*room) : std::nullopt;
    // A missing channel counts as 0, but one that is given and unreadable refuses the link. The
    // room has no such default.
    const auto channelId = channel ? Number(*channel) : std::optional<int32_t>(0);
    if (!roomId || !channelId)
        return Refuse("the room link needs a room number (and a channel number, when given)");
    const std::u16string ip = Utf8ToWide(address.value_or(""));
    auto text = EnterRoomText(*channelId, *roomId, &ip);
    if (!text)
        return Refuse("the room link's address is not a dotted number");
    return {DesktopLink::Kind::EnterRoom, *text, {}};
}

DesktopLink OpenWeb(std::string_view value)
{
    auto hex = PercentDecoded(value);
    if (!hex || hex->empty() || hex->size() % 2)
        return Refuse("the page address is not hexadecimal");
    std::string bytes;
    // Two characters make one byte: "68" gives 6 * 16 + 8 = 104, "h". A blank is taken only as the
    // high digit, so " 9" gives 9, which the control character test then refuses.
    for (size_t i = 0; i < hex->size(); i += 2) {
        // The encoder's "%2x" pads a byte below 16 with a blank.
        const int high = (*hex)[i] == ' ' ? 0 : HexDigit((*hex)[i]);
        const int low = HexDigit((*hex)[i + 1]);
        if (high < 0 || low < 0)
            return Refuse("the page address is not hexadecimal");
        bytes += static_cast<char>(high * 16 + low);
    }
    const std::u16string address = Utf8ToWide(bytes);
    // The caller gets the converted address while the tests below read the bytes, so both must
    // stand for the same text; bytes that do not survive the way there and back are refused.
    if (WideToUtf8(address) != bytes)
        return Refuse("the page address is not UTF-8");
    // The unsigned type matters: as negative chars, the bytes of non-ASCII letters would count as
    // below 0x20.
    for (unsigned char c : bytes)
        if (c < 0x20 || c == 0x7F)
            return Refuse("the page address holds control characters");
    if (!StartsWithNoCase(bytes, "http://") && !StartsWithNoCase(bytes, "https://"))
        return Refuse("only http and https pages are opened");
    return {DesktopLink::Kind::OpenWeb, address, {}};
}

} // namespace

DesktopLink ReadDesktopLink(const std::string& argument)
{
    if (argument.size() > kMaxLinkBytes)
        return Refuse("the link is longer than 4000 bytes");
    if (StartsWithNoCase(argument, kEnterRoom))
        return EnterRoom(std::string_view(argument).substr(kEnterRoom.size()));
    // The prefix runs through "?url=", so all that follows is the value; an "&" in it is not a
    // separator and fails as a hexadecimal digit.
    if (StartsWithNoCase(argument, kOpenWeb))
        return OpenWeb(std::string_view(argument).substr(kOpenWeb.size()));
    return Refuse("not a room link or a page link");
}

} // namespace skelder
