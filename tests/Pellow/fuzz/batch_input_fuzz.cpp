// Fuzz target for what a caller hands Pellow for each file of a batch: the
// file's name (a path below the staging folder) and its server path, taken
// from the gift catalogues the servers send. The input is UTF-16LE: the name,
// a U+0000, then the server path. A name that is accepted stays inside the
// staging folder; an escaped server path cannot break the request line.
#include "download.h"
#include "path_containment.h"
#include "safe_name.h"
#include "textconv.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const size_t split = units.find(u'\0');
    const std::u16string name = units.substr(0, split);
    const std::u16string remote = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);

    if (IsSafeRelativeName(name)) {
        if (!StaysInsideFolder(name))
            std::abort();
    } else {
        FormatText(u"下载道具%s失败!", name.c_str());
    }

    const std::string escaped = EscapeUrlPath(CString(remote));
    for (unsigned char c : escaped)
        if (c <= ' ' || c >= 0x7F || c == '#' || c == '?')
            std::abort();
    return 0;
}
