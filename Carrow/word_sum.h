// The 32-bit word sum with which the servers check files: the wrapping sum
// of the content as little-endian 32-bit words; a last group of 1 to 3 bytes
// replaces only the low bytes of the word before it.
#pragma once

#include "cstring.h"

#include <string_view>

DWORD WordSum(std::string_view bytes);
// 0 when the file cannot be read.
DWORD FileWordSum(const CString& path);
