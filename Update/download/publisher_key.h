// The publisher's key, which every program an update installs must be signed
// with: [UpdateSrv] PublisherKey of "Publisher.ini" in the program folder, hex.
// No update and no download may write that file (IsSafeRelativeName refuses
// its name), so neither the update server nor a settings file it ships can
// change the key; a deployment puts its own there at install time. Without
// a key no program is installed at all.
#pragma once

#include <string>

constexpr const char16_t* kPublisherKeyFile = u"Publisher.ini";

// Empty when the file or the key is missing.
std::string ReadPublisherKey();
