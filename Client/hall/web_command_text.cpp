/*
 * Reads room links and user commands by searching for "key=" anywhere in the text, so the order of
 * the keys does not matter. Both parsers search a lower-case copy. Room links also take their
 * values from that copy, while user commands cut theirs from the original text to keep its
 * capitals. Numbers go through ReadDecimal, and names and passwords through DecodeHexUtf8. A
 * missing key does not stop the parse; its field gets a fallback or keeps its default.
 */
#include "web_command_text.h"

#include "text_utils.h"

#include <arpa/inet.h>
#include <string>

namespace {

// Room links: the value after the key in the lower-case copy, cut before
// the first "&" unless the value starts with it, leading blanks removed.
bool LinkValue(const CString& lower, const char16_t* key, CString& value)
{
    int at = lower.Find(key);
    if (at < 0)
        return false;
    value = lower.Mid(at + static_cast<int>(WideLength(key)));
    int amp = value.Find(u'&');
    // A value that starts with "&" is left whole: "roomid=&port=5" yields "&port=5", which
    // LinkNumber reads as 0.
    if (amp > 0)
        value = value.Left(amp);
    value.TrimLeft();
    return true;
}

// A missing key and a value without digits both give 0, so callers cannot tell them apart.
LONG LinkNumber(const CString& lower, const char16_t* key)
{
    CString value;
    return LinkValue(lower, key, value) ? ReadDecimal(value) : 0;
}

// An address that does not read as one (empty, "&...", a name) is no
// address: inet_addr's INADDR_NONE would be dialled as 255.255.255.255.
DWORD LinkAddress(const CString& lower, const char16_t* key)
{
    CString value;
    if (!LinkValue(lower, key, value))
        return 0;
    in_addr address{};
    if (::inet_aton(WideToAnsi(value.str()).c_str(), &address) == 0)
        return 0;
    // inet_aton accepts the broadcast address, whose bits equal INADDR_NONE, so it has to be
    // turned into 0 separately.
    return address.s_addr == INADDR_NONE ? 0 : address.s_addr;
}

// User commands: found in the lower-case copy, taken from the text as it
// came, cut before the first "&", not trimmed.
bool CommandValue(const CString& text, const CString& lower, const char16_t* key, CString& value)
{
    int at = lower.Find(key);
    if (at < 0)
        return false;
    // The position comes from lower but is applied to text, so the two must match character for
    // character.
    value = text.Mid(at + static_cast<int>(WideLength(key)));
    int amp = value.Find(u'&');
    if (amp >= 0)
        value = value.Left(amp);
    return true;
}

// The fallback stands for a missing key only: "sex=" without digits gives 0, no "sex=" at all
// gives the fallback.
LONG CommandNumber(const CString& text, const CString& lower, const char16_t* key, LONG fallback)
{
    CString value;
    return CommandValue(text, lower, key, value) ? ReadDecimal(value) : fallback;
}

CString CommandDecoded(const CString& text, const CString& lower, const char16_t* key)
{
    CString value;
    return CommandValue(text, lower, key, value) ? DecodeHexUtf8(value) : CString();
}

} // namespace

LONG ReadDecimal(const CString& text)
{
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    unsigned long long value = 0;
    // Holding the value at 0xFFFFFFFF after each digit keeps the 64-bit product from overflowing,
    // however many digits follow.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<unsigned long long>(value * 10 + (s[i] - u'0'), 0xFFFFFFFFull);
    DWORD word = static_cast<DWORD>(value);
    // The sign is applied in unsigned arithmetic, where wrapping is defined: "-5" becomes
    // 0xFFFFFFFB and reads as -5, while "3000000000" comes out as -1294967296.
    return static_cast<LONG>(negative ? 0u - word : word);
}

// The digits "e4bda0" become the bytes E4 BD A0, which are the single character U+4F60.
CString DecodeHexUtf8(const CString& digits)
{
    constexpr int kMaxDigits = 2046;
    if (digits.GetLength() > kMaxDigits)
        return CString();
    std::string narrow = WideToAnsi(digits.str());
    // 2046 digits make 1023 bytes, so the buffer fits the longest text let through above; it is
    // cut to the converted count afterwards.
    std::string bytes(kMaxDigits / 2, '\0');
    int count = HexToBytes(narrow.c_str(), reinterpret_cast<BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(count > 0 ? count : 0));
    if (size_t zero = bytes.find('\0'); zero != std::string::npos)
        bytes.resize(zero);
    std::u16string wide = Utf8ToWide(bytes);
    if (wide.size() > 1023)
        wide.resize(1023);
    return CString(std::move(wide));
}

RoomLinkValues ParseRoomLink(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    RoomLinkValues link;
    // The cast back to DWORD restores ids above 2147483647, which ReadDecimal returns as negative
    // numbers.
    link.roomId = static_cast<DWORD>(LinkNumber(lower, u"roomid="));
    link.partnerCode = LinkNumber(lower, u"parterid=");
    link.channelId = LinkNumber(lower, u"chnlid=");
    // The "=" belongs to the key, which keeps "ip=" from matching "ipc=" and "port=" from matching
    // "portc=".
    link.address = LinkAddress(lower, u"ip=");
    link.areaTwoAddress = LinkAddress(lower, u"ipc=");
    link.port = LinkNumber(lower, u"port=");
    link.areaTwoPort = LinkNumber(lower, u"portc=");
    link.roomKind = LinkNumber(lower, u"roomtype=");
    link.invisible = lower.Find(u"isys=") >= 0;
    CString game;
    if (LinkValue(lower, u"gamename=", game))
        link.gameName = game;
    link.gameId = LinkNumber(lower, u"gameid=");
    return link;
}

UserCommand ParseUserCommand(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    UserCommand command;
    // The first match decides the kind, and a text that matches none returns with kind None.
    if (lower.Find(u"://userlogin") >= 0) {
        command.kind = UserCommandKind::Login;
        command.name = CommandDecoded(text, lower, u"name=");
        command.password = CommandDecoded(text, lower, u"pass=");
    } else if (lower.Find(u"://userthirdlogin") >= 0) {
        command.kind = UserCommandKind::ThirdLogin;
        int at = lower.Find(u"json=");
        if (at > 0) {
            CString rest = text.Mid(at + 5);
            int close = rest.Find(u'}');
            // The object ends at its first closing brace instead of at "&", which may occur inside
            // its texts; without a brace the whole rest is taken.
            command.json = close >= 0 ? rest.Left(close + 1) : rest;
        }
    } else if (lower.Find(u"://userinfo") >= 0) {
        command.kind = UserCommandKind::UserInfo;
        command.result = CommandNumber(text, lower, u"result=", 0);
        command.nick = CommandDecoded(text, lower, u"nick=");
        // The image is taken as it came, without hexadecimal decoding, and stays empty when the
        // key is missing.
        CommandValue(text, lower, u"hdimgage=", command.image);
        command.userId = CommandNumber(text, lower, u"userid=", 0);
        command.sex = CommandNumber(text, lower, u"sex=", -1);
    } else if (lower.Find(u"//userstoremoney") >= 0) {
        command.kind = UserCommandKind::StoreMoney;
        command.result = CommandNumber(text, lower, u"result=", 0);
        command.dotMoney = CommandNumber(text, lower, u"dotmoney=", 0);
        command.storeMoney = CommandNumber(text, lower, u"storemoney=", 0);
    } else if (lower.Find(u"//userexchangepean") >= 0) {
        command.kind = UserCommandKind::ExchangePean;
        command.dotMoney = CommandNumber(text, lower, u"dotmoney=", 0);
        command.goldenPean = CommandNumber(text, lower, u"goldenpean=", 0);
    } else if (lower.Find(u"//userchangroom") >= 0) {
        command.kind = UserCommandKind::ChangeRoom;
        command.result = CommandNumber(text, lower, u"result=", 0);
        // The name is read only for a positive result; otherwise it stays empty.
        if (command.result > 0)
            command.name = CommandDecoded(text, lower, u"name=");
    }
    return command;
}
