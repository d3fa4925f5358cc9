/*
 * Decides whether a name may become a path by checking it part by part, and refuses the whole name
 * at the first bad part.
 */
#include "safe_name.h"

#include "cstring.h"
#include "publisher_key.h"

bool IsSafeRelativeName(std::u16string_view name)
{
    if (!name.empty() && (name.front() == u'/' || name.front() == u'\\'))
        name.remove_prefix(1);
    if (name.empty())
        return false;
    size_t pos = 0;
    // "<=" lets a trailing separator yield one more part: for "a/" pos reaches 2, the size, and
    // the empty part is refused.
    while (pos <= name.size()) {
        size_t end = name.find_first_of(u"/\\", pos);
        if (end == std::u16string_view::npos)
            end = name.size();
        std::u16string_view part = name.substr(pos, end - pos);
        if (part.empty() || part == u"." || part == u"..")
            return false;
        for (char16_t c : part)
            if (c < 0x20 || c == 0x7F || c == u':')
                return false;
        bool reserved = part.size() >= 2 && part.front() == u'$' && part.back() == u'$';
        if (reserved || EqualsNoCase(part, kPublisherKeyFile))
            return false;
        pos = end + 1;
    }
    return true;
}
