#include "ini_counts.h"

#include "paths.h"
#include "profile.h"

#include <vector>

namespace {

constexpr DWORD kLargestList = 1u << 22;

// Entries of a NUL-separated name list, read with a buffer that grows while
// the list comes back cut (the result is then size - 2).
int CountNames(LPCWSTR file, LPCWSTR section)
{
    const CString path = GetAppPath() + CString(file);
    std::vector<char16_t> buffer;
    DWORD length = 0;
    for (DWORD size = 4096; size <= kLargestList; size *= 2) {
        buffer.assign(size, u'\0');
        length = GetPrivateProfileStringW(section, nullptr, u"", buffer.data(), size, path);
        if (length != size - 2)
            break;
    }
    int count = 0;
    for (DWORD i = 0; i < length; ++i)
        count += buffer[i] == u'\0' ? 1 : 0;
    return count;
}

} // namespace

int CountIniKeys(LPCWSTR file, LPCWSTR section)
{
    return section ? CountNames(file, section) : 0;
}

int CountIniSections(LPCWSTR file)
{
    return CountNames(file, nullptr);
}
