// Names of files that come from a manifest or a server become paths only
// inside the folder they are meant for, and never name what the updater keeps
// for itself.
#pragma once

#include <string_view>

// TRUE for a relative name such as "/Item/gift.png" or "face\\1.gif": one
// optional leading separator, then folders and a file name divided by "/" or
// "\\". Refused: an empty name, empty, "." or ".." parts (so "//server" and
// "a/../b"), a ":" anywhere (drive letters), control characters, and parts
// that are the updater's own: names of the form "$...$" (the staging folder,
// the install journal and backups, the installed version) and the publisher
// key's file, in any letter case.
bool IsSafeRelativeName(std::u16string_view name);
