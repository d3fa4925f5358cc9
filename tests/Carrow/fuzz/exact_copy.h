// The fuzz input in a buffer of exactly its size, so that a read past its
// end shows under AddressSanitizer.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <cstring>
#include <memory>

inline std::unique_ptr<BYTE[]> ExactCopy(const BYTE* data, size_t size)
{
    std::unique_ptr<BYTE[]> copy(new BYTE[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}
