#include "publisher_key.h"

#include "ini_document.h"
#include "paths.h"
#include "textconv.h"

std::string ReadPublisherKey()
{
    // The installed file only: the user's layer is written by the client and
    // its downloads, so a copy there must not stand in for the key.
    std::string bytes;
    if (!ReadFileBytes(NativeProgramPath(GetAppPath() + kPublisherKeyFile), bytes))
        return {};
    auto key = IniDocument::Parse(bytes).Value(u"UpdateSrv", u"PublisherKey");
    return key ? WideToUtf8(*key) : std::string();
}
