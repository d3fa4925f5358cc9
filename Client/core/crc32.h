// CRC-32 as zlib and ZIP compute it (reflected polynomial 0xEDB88320).
#pragma once

#include "wintypes.h"

DWORD Crc32(const void* bytes, size_t length);
