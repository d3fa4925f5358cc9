#include "publisher_key.h"

#include "ini_document.h"
#include "paths.h"
#include "textconv.h"

#include <fstream>
#include <sstream>

std::string ReadPublisherKey()
{
    // The installed file only: the user's layer is written by the client and
    // its downloads, so a copy there must not stand in for the key. Read by a
    // raw call, since the whole-file helpers apply the layer.
    std::ifstream in(NativeProgramPath(GetAppPath() + kPublisherKeyFile), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        return {};
    auto key = IniDocument::Parse(bytes.str()).Value(u"UpdateSrv", u"PublisherKey");
    return key ? WideToUtf8(*key) : std::string();
}
