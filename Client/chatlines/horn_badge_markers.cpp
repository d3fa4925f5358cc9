/*
 * Copies a horn text from left to right into a new string and puts an image tag in place of each
 * marker whose number the callback maps to a path. The position p is the first unit not yet
 * copied, so each branch of the loop has to advance it or leave.
 */
#include "horn_badge_markers.h"

#include "chat_escape.h"

#include <string_view>

namespace {
const char16_t kMarker[] = u"userflag=";
}

CString ReplaceBadgeMarkers(const CString& text, const std::function<CString(DWORD flag)>& badgePath)
{
    const std::u16string& s = text.str();
    const size_t markerLength = std::char_traits<char16_t>::length(kMarker);
    CString out;
    size_t p = 0;
    while (p < s.size()) {
        const size_t at = s.find(kMarker, p);
        if (at == std::u16string::npos) {
            out += CString(std::u16string_view(s).substr(p));
            break;
        }
        // The marker word alone takes nine units. With eleven left, as in "userflag=5;", it is
        // read; with ten or fewer only its first letter is copied and the search goes on behind
        // it.
        if (s.size() - at <= 10) {
            out += CString(std::u16string_view(s).substr(p, at + 1 - p));
            p = at + 1;
            continue;
        }
        const size_t end = s.find(u';', at + markerLength);
        if (end == std::u16string::npos) {
            out += CString(std::u16string_view(s).substr(p));
            break;
        }
        out += CString(std::u16string_view(s).substr(p, at - p));
        unsigned long long number = 0;
        // Digits are read up to the first other character, so "12ab;" counts as 12. The bound ends
        // the loop once the value passes 32 bits, before it could overflow: 4294967296 is reached,
        // then refused below.
        for (size_t i = at + markerLength; i < end && s[i] >= u'0' && s[i] <= u'9' && number <= 0xFFFFFFFFull; ++i)
            number = number * 10 + static_cast<unsigned>(s[i] - u'0');
        if (number != 0 && number <= 0xFFFFFFFFull) {
            const CString path = badgePath(static_cast<DWORD>(number));
            if (!path.IsEmpty())
                out += u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"" + EscapeAttribute(path) + u"\"/>";
        }
        // Continues behind the semicolon, so a marker without a picture vanishes from the text.
        p = end + 1;
    }
    return out;
}
