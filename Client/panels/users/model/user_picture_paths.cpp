/*
 * Reduces picture paths to names that can be joined to a program folder. Both functions put the
 * names they keep through IsPlainName, and one refused name empties the whole result.
 */
#include "user_picture_paths.h"

namespace {

bool IsPlainName(const CString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t ch = name.GetAt(i);
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch < 0x20)
            return false;
    }
    return true;
}

} // namespace

CString WideRowEventPicture(const CString& picPath)
{
    if (picPath.Find(u".png") < 0)
        return CString();
    const CString name = picPath.Mid(picPath.ReverseFind(u'/') + 1);
    return IsPlainName(name) ? name : CString();
}

CString ProgramRelativePicture(const CString& path)
{
    if (path.IsEmpty() || path.GetAt(0) == u'/' || path.GetAt(0) == u'\\')
        return CString();
    CString result;
    int start = 0;
    // The <= gives a trailing separator an empty last part, which is refused: "a/b" becomes "a\b",
    // but "a/b/" gives nothing.
    while (start <= path.GetLength()) {
        int end = start;
        while (end < path.GetLength() && path.GetAt(end) != u'/' && path.GetAt(end) != u'\\')
            ++end;
        const CString part = path.Mid(start, end - start);
        if (!IsPlainName(part))
            return CString();
        if (!result.IsEmpty())
            result += u'\\';
        result += part;
        start = end + 1;
    }
    return result;
}
