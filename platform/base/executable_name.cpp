/*
 * Reads the /proc/self/exe link and returns the part after its last slash, converted from UTF-8.
 */
#include "executable_name.h"

#include "textconv.h"

#include <climits>
#include <string>
#include <unistd.h>

CString GetExecutableName()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CString();
    std::string path(buffer, static_cast<size_t>(n));
    return CString(Utf8ToWide(path.substr(path.rfind('/') + 1)));
}
