/*
 * Turns page values into outgoing texts, with an empty optional as the refusal. The room link is
 * assembled from two numbers and a checked address, while OpenUrlTarget either passes a scheme
 * link through or converts the text to UTF-8 and hex and wraps it in a link.
 */
#include "bridge_texts.h"

#include "textconv.h"

namespace skelder {

namespace {

constexpr size_t kEnterRoomMaxChars = 1047;
constexpr size_t kUtf8MaxBytes = 1023;
constexpr size_t kHexMaxBytes = 2048;
constexpr size_t kAddressMaxChars = 15;
constexpr std::u16string_view kScheme = u"zwlive://";

// Checks only length and characters, so an empty text passes and a null address yields a link
// ending in "&ip=".
bool IsDottedNumber(const std::u16string& text)
{
    if (text.size() > kAddressMaxChars)
        return false;
    for (char16_t c : text)
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    return true;
}

} // namespace

std::optional<std::u16string> CopyDataText(PageText text, LONG nTextLen)
{
    if (nTextLen < 0)
        return std::nullopt;
    if (!text)
        return std::u16string();
    // substr stops at the end of the text: "abc" with length 10 gives "abc".
    return text->substr(0, static_cast<size_t>(nTextLen));
}

std::optional<std::u16string> EnterRoomText(LONG channelId, LONG roomId, PageText address)
{
    const std::u16string ip = address ? *address : std::u16string();
    if (!IsDottedNumber(ip))
        return std::nullopt;
    std::u16string text = u"zwlive://EnterRoom/?chnlid=" + Utf8ToWide(std::to_string(channelId)) + u"&roomid=" +
                          Utf8ToWide(std::to_string(roomId)) + u"&ip=" + ip;
    if (text.size() > kEnterRoomMaxChars)
        return std::nullopt;
    return text;
}

std::string HexEncodeBytes(const std::string& bytes)
{
    if (2 * bytes.size() > kHexMaxBytes)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    for (unsigned char b : bytes) {
        // Byte 0x0A becomes " a" and 0x41 becomes "41". The unsigned loop type keeps bytes from
        // 0x80 up from testing as below 16.
        out += b < 16 ? ' ' : digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::u16string> OpenUrlTarget(PageText text, LONG nTextLen)
{
    if (!text || nTextLen < 0)
        return std::nullopt;
    // A zwlive:// link goes as it stands, one argument; one that only
    // contains the scheme is no address at all.
    const size_t scheme = text->find(kScheme);
    // nTextLen plays no part here; the whole text is searched and returned.
    if (scheme == 0)
        return *text;
    if (scheme != std::u16string::npos)
        return std::nullopt;
    const std::string utf8 = WideToUtf8(std::u16string_view(*text).substr(0, static_cast<size_t>(nTextLen)));
    // Counted in bytes after conversion: 400 characters of three bytes each make 1,200 and are
    // refused. This also keeps the hex within HexEncodeBytes' limit.
    if (utf8.size() > kUtf8MaxBytes)
        return std::nullopt;
    return u"zwlive://OpenWeb/?url=" + Utf8ToWide(HexEncodeBytes(utf8));
}

} // namespace skelder
