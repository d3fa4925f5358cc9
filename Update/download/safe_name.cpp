#include "safe_name.h"

#include "cstring.h"

bool IsSafeRelativeName(std::u16string_view name)
{
    if (!name.empty() && (name.front() == u'/' || name.front() == u'\\'))
        name.remove_prefix(1);
    if (name.empty())
        return false;
    bool first = true;
    size_t pos = 0;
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
        if (first && EqualsNoCase(part, u"$Temp$"))
            return false;
        first = false;
        pos = end + 1;
    }
    return true;
}
