/*
 * Checks a path from a catalogue file by its text alone, without touching the disk, and returns it
 * unchanged or as an empty text.
 */
#include "catalogue_path.h"

CString ProgramRelativePath(const CString& path)
{
    const std::u16string& text = path.str();
    if (text.empty())
        return path;
    if (text[0] == u'/' || text[0] == u'\\' || text.find(u':') != std::u16string::npos)
        return CString();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"/\\", start);
        if (end == std::u16string::npos)
            end = text.size();
        // Whole components are compared, so "a..b" passes while "a/../b" does not.
        if (text.compare(start, end - start, u"..") == 0)
            return CString();
        start = end + 1;
    }
    return path;
}
