// An independent check for the fuzz targets that a name taken from outside
// input stays inside the folder it is joined to: no part is "..", none names
// a drive, and it does not start with two separators.
#pragma once

#include <string_view>

inline bool StaysInsideFolder(std::u16string_view name)
{
    auto separator = [](char16_t c) { return c == u'/' || c == u'\\'; };
    if (name.size() >= 2 && separator(name[0]) && separator(name[1]))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !separator(name[end]))
            ++end;
        std::u16string_view part = name.substr(start, end - start);
        if (part == u".." || part.find(u':') != std::u16string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}
