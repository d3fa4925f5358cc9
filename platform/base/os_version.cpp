/*
 * Splits the kernel release text from uname into at most three numbers and a remainder; if uname
 * fails, the defaults stand.
 */
#include "os_version.h"

#include "textconv.h"

#include <cstdlib>
#include <sys/utsname.h>

OsVersion GetOsVersion()
{
    OsVersion v;
    utsname name{};
    if (::uname(&name) != 0)
        return v;
    // "6.1.0-18-amd64": up to three numbers, then the rest.
    const char* p = name.release;
    DWORD* fields[] = {&v.major, &v.minor, &v.build};
    for (DWORD* field : fields) {
        char* end = nullptr;
        unsigned long n = std::strtoul(p, &end, 10);
        if (end == p)
            break;
        *field = static_cast<DWORD>(n);
        // In "6.1.0-18-amd64" the third number stops at '-', so p leaves "-18-amd64" as remainder.
        p = *end == '.' ? end + 1 : end;
        if (end[0] != '.')
            break;
    }
    v.servicePack = CString(Utf8ToWide(p));
    return v;
}
