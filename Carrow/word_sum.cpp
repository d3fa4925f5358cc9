/*
 * Adds up content in four-byte steps, from memory or from a whole file read first.
 */
#include "word_sum.h"

#include "byte_order.h"
#include "paths.h"

#include <cstring>

DWORD WordSum(std::string_view bytes)
{
    DWORD sum = 0;
    BYTE word[4] = {};
    size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) {
        std::memcpy(word, bytes.data() + at, 4);
        sum += static_cast<DWORD>(GetLE32(word));
    }
    if (at < bytes.size()) {
        // The word is not cleared: bytes 01 02 03 04 05 add 0x04030201, then 0x04030205.
        std::memcpy(word, bytes.data() + at, bytes.size() - at);
        sum += static_cast<DWORD>(GetLE32(word));
    }
    return sum;
}

DWORD FileWordSum(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes))
        return 0;
    return WordSum(bytes);
}
