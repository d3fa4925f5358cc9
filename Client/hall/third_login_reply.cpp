/*
 * Turns the JSON reply of an outside sign-in into a HallUserRecord. ReadThirdLoginReply parses the
 * text, clears the record and lets Fill copy one member after another through small readers that
 * check presence and type. Fill stops at the first reader that returns false, so the order of its
 * reads decides what a failed record still holds.
 */
#include "third_login_reply.h"

#include "textconv.h"
#include "user_rights.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>

namespace {

using rapidjson::Value;

bool Int(const Value& object, const char* name, LONG& out)
{
    auto member = object.FindMember(name);
    // A number with a fraction or outside the signed 32-bit range fails like a missing member, and
    // out keeps its value.
    if (member == object.MemberEnd() || !member->value.IsInt())
        return false;
    out = member->value.GetInt();
    return true;
}

// The page's texts are read in the ANSI code page, as the record keeps them.
bool Narrow(const Value& object, const char* name, std::string& out)
{
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString())
        return false;
    out.assign(member->value.GetString(), member->value.GetStringLength());
    // An escaped zero in the JSON string would stay inside the std::string, so the text is ended
    // there.
    if (size_t zero = out.find('\0'); zero != std::string::npos)
        out.resize(zero);
    return true;
}

bool Wide(const Value& object, const char* name, char16_t* field, size_t fieldUnits, size_t maxChars)
{
    std::string narrow;
    if (!Narrow(object, name, narrow))
        return false;
    std::u16string wide = AnsiToWide(narrow);
    // One unit stays free for the closing zero. The names keep up to 31 of 32 units, the avatar up
    // to 21 of 28.
    wide.resize(std::min(wide.size(), std::min(maxChars, fieldUnits - 1)));
    std::memset(field, 0, fieldUnits * sizeof(char16_t));
    std::copy(wide.begin(), wide.end(), field);
    return true;
}

template <size_t N>
bool Bytes(const Value& object, const char* name, char (&field)[N])
{
    std::string narrow;
    if (!Narrow(object, name, narrow))
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, narrow.data(), std::min(narrow.size(), N - 1));
    return true;
}

bool Fill(const Value& reply, HallUserRecord& user)
{
    LONG value = 0;
    if (!Int(reply, "UserId", user.userId) || !Wide(reply, "UserName", user.userName, 32, 31) ||
        !Wide(reply, "Nick", user.nickName, 32, 31) || !Wide(reply, "headpic", user.avatar, 28, 21) ||
        !Int(reply, "Account", user.dotMoney) || !Int(reply, "exp", user.experience))
        return false;
    if (!Bytes(reply, "sign", user.signText) || !Bytes(reply, "token", user.token))
        return false;
    if (!Int(reply, "flag", value))
        return false;
    user.roleWord = static_cast<DWORD>(value);
    if (!Int(reply, "sex", value))
        return false;
    // The sex is merged into bit 0 of the flag word: a flag of 6 and a sex of 1 give 7.
    user.roleWord |= static_cast<DWORD>(value) & 1u;
    return Int(reply, "hdflag", user.hdFlag) && Int(reply, "coin", user.coins) &&
           Int(reply, "lockmoney", user.lockedMoney) && Int(reply, "score", user.coins) &&
           Int(reply, "exflag", user.extraFlags);
}

} // namespace

bool ReadThirdLoginReply(const CString& json, HallUserRecord& user)
{
    std::string narrow = WideToAnsi(json.str());
    rapidjson::Document reply;
    // The iterative parser does not recurse, so deeply nested input cannot use up the call stack.
    reply.Parse<rapidjson::kParseIterativeFlag>(narrow.data(), narrow.size());
    if (reply.HasParseError() || !reply.IsObject())
        return false;
    std::memset(&user, 0, sizeof user);
    return Fill(reply, user);
}
