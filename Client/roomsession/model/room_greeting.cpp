/*
 * Builds the whispered greeting in independent steps: rank checks, emoticon replacement,
 * composition and the wire record. The rank checks look only at the words passed in. The text
 * functions return new strings, and BuildGreetingRecord alone enforces the size limit.
 */
#include "room_greeting.h"

#include "chat_records.h"
#include "rank_set.h"
#include "user_rights.h"

#include <cstring>

namespace {

constexpr WORD kWhisperKind = 272;

// The range is by code unit, so besides the digits it takes in + , - . and /.
bool InCodeRange(char16_t c) { return c >= u'*' && c <= u'9'; }

} // namespace

bool MayGreet(DWORD role)
{
    return CUserRights::IsDeputyRoomOwner(role) || CUserRights::IsRoomOwner(role) || CUserRights::IsRoomManager(role);
}

bool KeepsClassDEmoticons(DWORD role, DWORD eventWordA, DWORD eventWordB)
{
    const RankSet r(role);
    // Both event words are tested directly, since the RankSet above is built from the role alone.
    // VIP1, VIP2 and room managers do not qualify by those ranks.
    const bool badge = CUserRights::GetBadgeType(eventWordA, 0) || CUserRights::GetBadgeType(eventWordB, 0);
    return r.vip3 || r.vip4 || r.vip5 || r.vip6 || r.vip7 || r.general || r.wife || r.mvip7 || r.mvip6 ||
           r.AnyStarSpeaker() || r.star5 || r.superHost || badge || r.host || r.golden || r.owner || r.deputy;
}

CString ReplaceClassDEmoticons(const CString& text, const std::function<bool(const CString& code)>& isKnownFace)
{
    const std::u16string& in = text.str();
    std::u16string out;
    size_t i = 0;
    while (i < in.size()) {
        // Four units must follow the colon before code[1] to code[3] are read; a shorter tail is
        // copied unchanged.
        if (in[i] == u':' && in.size() - i - 1 >= 4) {
            const char16_t* code = in.data() + i + 1;
            if (code[1] == u'D' && InCodeRange(code[2]) && InCodeRange(code[3]) &&
                isKnownFace(CString(code, 4))) {
                out += u'～';
                // Steps over the colon and its four-unit code, so a known ":aD12" shrinks from
                // five units to one. An unknown code is copied, and scanning resumes just after
                // the colon.
                i += 5;
                continue;
            }
        }
        out += in[i];
        ++i;
    }
    return CString(out.c_str(), static_cast<int>(out.size()));
}

CString ComposeGreeting(const CString& viewerNick, const CString& enteredName, const CString& greeting)
{
    CString text = viewerNick;
    text += u" 对： ";
    text += enteredName;
    text += u" 悄悄地说： ";
    text += greeting;
    return text;
}

ChatSendBytes BuildGreetingRecord(const CString& text, const TextFormat& format)
{
    // The limit is in bytes and a UTF-16 unit takes two, hence the division after the header is
    // taken off.
    constexpr int kMaxUnits = (kChatWireLimit - kChatRecordHeader) / 2;
    CString cut = text;
    if (cut.GetLength() > kMaxUnits) {
        int units = kMaxUnits;
        // If the last unit that fits is a high surrogate, its partner would be cut off, so both
        // are dropped.
        if ((text.str()[units - 1] & 0xFC00) == 0xD800)
            --units;
        cut = text.Left(units);
    }
    return MakeChatSendText(kWhisperKind, &format, cut);
}
