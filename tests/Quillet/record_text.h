// The text of a UTF-16 field of a received record, up to its NUL (the
// records are packed, so the field is copied out first).
#pragma once

#include "wintypes.h"

#include <cstring>
#include <string>

template <size_t N>
std::u16string Text(const WCHAR (&field)[N])
{
    WCHAR copy[N];
    std::memcpy(copy, field, sizeof copy);
    size_t n = 0;
    while (n < N && copy[n])
        ++n;
    return std::u16string(copy, n);
}
