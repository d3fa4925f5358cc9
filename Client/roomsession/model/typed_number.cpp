/*
 * Parses by hand and stops at the first character that is no digit, so "12ab" gives 12.
 */
#include "typed_number.h"

#include <climits>

LONG ReadTypedNumber(const CString& text)
{
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i] - u'0');
        // Held at 2147483648, one past INT_MAX, so further digits can't overflow value and a minus
        // sign still reaches -2147483648.
        if (value > INT_MAX)
            value = INT_MAX + 1LL; // clamp: the sign is applied below
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<LONG>(value);
}
