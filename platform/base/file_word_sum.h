// The file checksum of the update manifest and of the hall servers: the sum
// of the file's little-endian 32-bit words. A short final piece of 1 to 3
// bytes replaces only the low bytes of the previous word, whose high bytes
// stay (zero when the file is shorter than 4 bytes).
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <string_view>

DWORD WordSum(std::string_view bytes);
// The sum of a file's bytes; 0 for a missing, unreadable or empty file.
DWORD FileWordSum(const CString& path);
