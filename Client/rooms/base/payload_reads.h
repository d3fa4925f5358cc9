// A field of a notice's payload read where it lies; a field past the end of
// the payload reads as 0.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <cstring>

template <typename T>
T ReadPayload(const BYTE* p, size_t size, size_t offset)
{
    T value{};
    if (offset + sizeof value <= size)
        std::memcpy(&value, p + offset, sizeof value);
    return value;
}

inline LONG ReadPayload32(const BYTE* p, size_t size, size_t offset) { return ReadPayload<LONG>(p, size, offset); }
