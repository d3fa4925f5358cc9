/*
 * Decides which horns a dialog offers, which roles may use notices and faces, and how the finished
 * texts read. Limits and other per-kind properties sit in one constant table reached through
 * HornKindRuleOf. The role checks combine the CUserRights tests, and FilterTempNoticeFaces uses
 * them to choose which face letters to replace. The text functions return new strings and leave
 * their input alone, so nothing is kept between calls.
 */
#include "horn_rules.h"

#include "catalogue_files.h"
#include "face_code_filter.h"
#include "format_text.h"
#include "user_rights.h"

#include <algorithm>
#include <initializer_list>

const char16_t kFlyScreenPriceText[] = u"飞屏喇叭:20,000点券/条，所有房间可见,限制20个字";

namespace {

using R = CUserRights;

// The first row doubles as the answer for unknown kinds, so the small horn has to stay on top.
const HornKindRule kRules[] = {
    {kHornSmall, IDC_HORN_SMALL, 120, u"IDS_277_5047", false, true, true, HornEditColor::HornColor, false},
    {kHornBig, IDC_HORN_BIG, 180, u"IDS_277_5065", false, true, true, HornEditColor::HornColor, false},
    {kHornTempNotice, IDC_HORN_NOTICE, 180, u"IDS_277_5052", true, false, true, HornEditColor::NoticeFormat, false},
    {kHornFlyScreen, IDC_HORN_FLY, 20, nullptr, false, false, false, HornEditColor::Black, true},
};

// Stops at the first test that accepts the role; an empty list accepts nobody.
bool AnyOf(DWORD role, std::initializer_list<int (*)(DWORD)> rules)
{
    for (auto rule : rules) {
        if (rule(role))
            return true;
    }
    return false;
}

} // namespace

const HornKindRule& HornKindRuleOf(int kind)
{
    for (const HornKindRule& rule : kRules) {
        if (rule.kind == kind)
            return rule;
    }
    // An unknown kind gets the small horn's rule, so callers always receive a valid reference.
    return kRules[0];
}

std::vector<UINT> HornRadioRow(bool hornMode, bool newDialog, int packageMode, DWORD role)
{
    if (!hornMode)
        return {IDC_HORN_NOTICE};
    // The old dialog ignores packageMode and offers both horns. In the new one 0 offers both, 1
    // only the small horn and 2 only the fly-screen horn; any other value offers neither.
    const bool small = !newDialog || packageMode == 0 || packageMode == 1;
    const bool fly = !newDialog || packageMode == 0 || packageMode == 2;
    std::vector<UINT> row;
    if (newDialog && packageMode == 2)
        row.push_back(IDC_HORN_FLY);
    if (small)
        row.push_back(IDC_HORN_SMALL);
    if (fly && !(newDialog && packageMode == 2))
        row.push_back(IDC_HORN_FLY);
    // The big horn depends on the role alone, so it can follow any combination above and always
    // comes last.
    if (R::IsSysManager(role) || R::IsPatrolManager(role))
        row.push_back(IDC_HORN_BIG);
    return row;
}

RECT HornRadioRect(int left, int top, int n)
{
    // n is the place in the row, from 0: with left 100, top 50 and n 2 the button spans 300 to 390
    // across and 87 to 107 down.
    const int x = left + 20 + 90 * n, y = top + 37;
    return {x, y, x + 90, y + 20};
}

bool HasTempNoticeRights(DWORD role)
{
    return AnyOf(role, {R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsRoomManager, R::IsAreaManager, R::IsSysManager,
                        R::IsPatrolManager, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsSysManagerVip7,
                        R::IsSysManagerVip6, R::IsVip6, R::IsVip5, R::IsVip4});
}

bool HasFaceListA(DWORD role)
{
    return AnyOf(role, {R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7, R::IsGrandGeneral, R::IsGeneralWife,
                        R::IsSysManagerVip7, R::IsSysManagerVip6, R::IsStar1Speaker, R::IsStar2Speaker,
                        R::IsStar3Speaker, R::IsStar4Speaker, R::IsStar5Host, R::IsSuperHost, R::IsHost,
                        R::IsRoomOwner, R::IsDeputyRoomOwner, R::IsAreaManager, R::IsSysSeller, R::IsSysManager,
                        R::IsPatrolManager});
}

bool HasFaceListB(DWORD role)
{
    // List B contains all of list A, so a role that fails B has failed A too.
    return HasFaceListA(role) || R::IsVip1(role) || R::IsVip2(role);
}

CString ApplyWordFilter(const CString& text, const std::vector<CString>& words)
{
    CString out = text;
    // Words are applied in list order, each to the result of the one before. With "ab" ahead of
    // "abc", the text "abc" becomes "***c" and the longer word no longer matches.
    for (const CString& word : words) {
        if (!word.IsEmpty())
            out.Replace(word, u"***");
    }
    return out;
}

CString SmallHornText(const CString& nick, LONG ownId, const CString& text)
{
    return FormatText(u"%s(%d)%s%s", nick.GetString(), static_cast<int>(ownId), u":\r\n", text.GetString());
}

CString BigHornText(const CString& nick, LONG ownId, const CString& text, bool invisible)
{
    // An invisible sender's nickname is left out, but the id still shows.
    if (invisible)
        return FormatText(u"(%d)%s%s", static_cast<int>(ownId), u":\r\n", text.GetString());
    return SmallHornText(nick, ownId, text);
}

CString FlyScreenHornText(LONG roomId, const CString& nick, LONG ownId, const CString& text,
                          const CString& targetField, const CString& targetName, const CString& time)
{
    const CString sender = FormatText(u"%d房间%s(%d)", static_cast<int>(roomId), nick.GetString(), static_cast<int>(ownId));
    const CString when = CString(u" (") + time + u")";
    // The target field chooses the wording and also fills the brackets after the target's name.
    // Without it a line reads "12房间Ann(7):hi (10:00)", with it "12房间Ann(7)对Bob(9)说：hi (10:00)".
    if (targetField.IsEmpty())
        return sender + u":" + text + when;
    return sender + u"对" + targetName + u"(" + targetField + u")说：" + text + when;
}

CString TempNoticeSignature(const CString& nick, LONG ownId)
{
    return FormatText(u"    －－【%s】(%d)发布", nick.GetString(), static_cast<int>(ownId));
}

CString SignedTempNotice(const CString& text, const CString& signature)
{
    constexpr int kMaxUnits = (512 - 100) / 2;
    // Text and signature share 206 units, and the text gives way: a signature of 20 leaves 186. A
    // signature longer than 206 leaves no text and is itself not cut.
    int keep = std::max(0, std::min(text.GetLength(), kMaxUnits - signature.GetLength()));
    // If the cut would fall inside a surrogate pair, the leading half is dropped too, so no broken
    // character stands before the signature.
    if (keep > 0 && keep < text.GetLength() && (text.GetAt(keep - 1) & 0xFC00) == 0xD800)
        --keep;
    return text.Left(keep) + signature;
}

CString FilterTempNoticeFaces(const CString& text, DWORD role, const CCatalogueFiles& catalogue)
{
    // A role in list B but not in A loses only the D faces; a role in neither goes through both
    // passes and loses B to G.
    CString out = text;
    if (!HasFaceListA(role))
        out = ReplaceFaceCodes(out, u"D", catalogue);
    if (!HasFaceListB(role))
        out = ReplaceFaceCodes(out, u"BCDEFG", catalogue);
    return out;
}
