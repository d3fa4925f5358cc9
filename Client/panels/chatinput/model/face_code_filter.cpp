/*
 * Replaces emoticon codes that the viewer's rank does not allow. ReplaceFaceCodes copies the text
 * from colon to colon and tests the four characters after each one; FilterFaceCodesForRank runs it
 * up to twice, the second pass on the result of the first.
 */
#include "face_code_filter.h"

#include "chat_input_ranks.h"

#include <string_view>

namespace {

constexpr int kCodeLength = 4;

bool IsCodeDigit(char16_t ch)
{
    return ch >= u'\x2A' && ch <= u'\x39';
}

} // namespace

CString ReplaceFaceCodes(const CString& text, const char16_t* letters, const CCatalogueFiles& catalogue)
{
    const std::u16string_view allowed(letters);
    const int length = text.GetLength();
    CString out;
    int position = 0;
    while (position < length) {
        const int colon = text.Find(u':', position);
        if (colon < 0) {
            out += text.Mid(position);
            break;
        }
        out += text.Mid(position, colon - position);
        // All four characters must exist: in ":aD12" the colon is at 0 and the length is 5, so 0 +
        // 4 < 5 just passes.
        if (colon + kCodeLength < length) {
            const CString code = text.Mid(colon + 1, kCodeLength);
            if (allowed.find(code.GetAt(1)) != std::u16string_view::npos && IsCodeDigit(code.GetAt(2)) &&
                IsCodeDigit(code.GetAt(3)) && !catalogue.GetFacePath(code).IsEmpty()) {
                out += u"～";
                position = colon + 1 + kCodeLength;
                continue;
            }
        }
        // Only the colon is consumed on a miss, so in "::aD12" the code after the second colon is
        // still examined.
        out += u":";
        position = colon + 1;
    }
    return out;
}

CString FilterFaceCodesForRank(const CString& text, DWORD role, DWORD badge, const CCatalogueFiles& catalogue)
{
    CString out = text;
    if (!HasCrownEmoticons(role, badge))
        out = ReplaceFaceCodes(out, u"DE", catalogue);
    if (!HasMemberEmoticons(role, badge))
        out = ReplaceFaceCodes(out, u"BCDEFG", catalogue);
    return out;
}
