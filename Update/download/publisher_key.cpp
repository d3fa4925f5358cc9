#include "publisher_key.h"

#include "paths.h"
#include "profile.h"
#include "textconv.h"

#include <iterator>

std::string ReadPublisherKey()
{
    char16_t key[132] = {};
    DWORD n = GetPrivateProfileStringW(u"UpdateSrv", u"PublisherKey", u"", key, std::size(key),
                                       GetAppPath() + kPublisherKeyFile);
    return WideToUtf8(std::u16string_view(key, n));
}
