// Names of files that come from a manifest or a server become paths only
// inside the folder they are meant for.
#pragma once

#include <string_view>

// TRUE for a relative name such as "/Item/gift.png" or "face\\1.gif": one
// optional leading separator, then folders and a file name divided by "/" or
// "\\". Refused: an empty name, empty, "." or ".." parts (so "//server" and
// "a/../b"), a ":" anywhere (drive letters), control characters, and the
// staging folder "$Temp$" as the first part.
bool IsSafeRelativeName(std::u16string_view name);
