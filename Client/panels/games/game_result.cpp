/*
 * Parses a game's result text, recomputes its MD5 token and decides whether the result counts.
 * Parsing reports no errors: a missing number becomes 0 and a missing text empty, so refusal is
 * left to the check. The date serves twice, as minute text inside the token and as seconds for the
 * age. The shared check remembers accepted tokens for as long as the process runs.
 */
#include "game_result.h"

#include "global_data.h"
#include "md5.h"
#include "paths.h"
#include "profile.h"
#include "textconv.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr long long kResultAge = 18000; // five hours, either way

long long LeadingNumber(const CString& text)
{
    // Reading stops at the first character that is no digit, so 12abc gives 12 and a text without
    // a leading number gives 0.
    return std::strtoll(WideToAnsi(text.str()).c_str(), nullptr, 10);
}

CString ValueOf(const CString& args, const char16_t* key)
{
    const std::u16string& text = args.str();
    const std::u16string k(key);
    size_t at = text.find(k);
    if (at == std::u16string::npos)
        return CString();
    at += k.size();
    size_t end = text.find(u'&', at);
    std::u16string value = end == std::u16string::npos || end == at ? text.substr(at) : text.substr(at, end - at);
    size_t first = value.find_first_not_of(u" \t");
    return CString(first == std::u16string::npos ? std::u16string() : value.substr(first));
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // The search resumes behind the inserted text, so a replacement containing the pattern is not
    // matched again.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string UpperHex(const BYTE digest[16])
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

} // namespace

GameResult ParseGameResult(const CString& args)
{
    GameResult r;
    r.point = LeadingNumber(ValueOf(args, u"point="));
    r.stageId = LeadingNumber(ValueOf(args, u"stageid="));
    r.num = LeadingNumber(ValueOf(args, u"num="));
    r.userId = LeadingNumber(ValueOf(args, u"userid="));
    r.stat = LeadingNumber(ValueOf(args, u"stat="));
    r.tkn = ValueOf(args, u"tkn=");
    r.dt = ValueOf(args, u"dt=");
    r.ap = LeadingNumber(ValueOf(args, u"ap="));
    return r;
}

bool GameResultTime(const CString& dt, long long& seconds, std::string& minuteText)
{
    std::u16string text = dt.str();
    ReplaceAll(text, u"%2D", u"-");
    ReplaceAll(text, u"%20", u" ");
    ReplaceAll(text, u"%3A", u":");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The blanks in the pattern match any run of white space, and text after the seconds is
    // ignored.
    if (std::sscanf(WideToAnsi(text).c_str(), "%d-%d-%d   %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return false;
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60)
        return false;
    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // the system decides daylight saving
    // mktime normalises the fields in place, so the minute text below comes from the corrected
    // date: April 31 becomes May 1, and a second of 60 moves into the next minute.
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1))
        return false;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    seconds = static_cast<long long>(t);
    minuteText = buffer;
    return true;
}

std::string GameResultToken(const GameResult& r, const std::string& salt)
{
    long long seconds = 0;
    std::string minuteText;
    if (!GameResultTime(r.dt, seconds, minuteText))
        return {};
    char head[160];
    // Order and separators are part of the hashed text: user 7, point 10, stage 2, num 1 and stat
    // 0 give 7_10_2_1_0_, then follow the salt, the minute text and ap. Five 64-bit numbers with
    // their underscores need at most 105 characters, so the buffer holds them.
    std::snprintf(head, sizeof head, "%lld_%lld_%lld_%lld_%lld_", r.userId, r.point, r.stageId, r.num, r.stat);
    const std::string text = head + salt + "_" + minuteText + "_" + std::to_string(r.ap);
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, text.data(), text.size());
    BYTE digest[16];
    Md5Final(digest, &context);
    return UpperHex(digest);
}

bool GameResultCheck::Accept(const GameResult& r)
{
    long long when = 0;
    std::string minuteText;
    if (m_salt.empty()) // a deployment without the game's salt takes no results
        return false;
    if (!GameResultTime(r.dt, when, minuteText))
        return false;
    const std::string token = GameResultToken(r, m_salt);
    if (token.empty() || WideToAnsi(r.tkn.str()) != token)
        return false;
    const long long age = m_clock() - when;
    // Both limits are inclusive: a result exactly 18000 seconds old or ahead still passes.
    if (age > kResultAge || age < -kResultAge)
        return false;
    if (!m_isViewer(r.userId))
        return false;
    // The token is recorded last, so a refused result does not use it up. The insert yields false
    // for a token already held, which refuses the repeat.
    return m_taken.insert(token).second;
}

std::string GameResultSalt()
{
    WCHAR buffer[64] = {};
    GetPrivateProfileStringW(u"Game", u"ResultSalt", u"", buffer, 64, GetAppPath() + u"Server.ini");
    return WideToAnsi(buffer);
}

CString GameServerUrl()
{
    WCHAR buffer[260] = {};
    GetPrivateProfileStringW(u"Game", u"Server", u"", buffer, 260, GetAppPath() + u"Server.ini");
    CString url(buffer);
    if (!url.IsEmpty() && url.Right(1) != u"/")
        url += u"/";
    return url;
}

GameResultCheck& ViewerResultCheck()
{
    // Built on the first call and kept until exit, so the salt is read once and a later change to
    // the ini file needs a restart.
    static GameResultCheck check(
        GameResultSalt(), [] { return g_GlobalData.Now(); },
        [](long long userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; });
    return check;
}
