/*
 * Computes a CRC-32 byte by byte through a 256-entry table built at compile time; null or empty
 * input gives 0.
 */
#include "crc32.h"

#include <array>

namespace {

constexpr std::array<DWORD, 256> MakeTable()
{
    std::array<DWORD, 256> table{};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD c = i;
        // Entry 128 reaches 1 after seven shifts and becomes 0xEDB88320 in the eighth.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

constexpr std::array<DWORD, 256> kTable = MakeTable();

} // namespace

DWORD Crc32(const void* bytes, size_t length)
{
    const auto* p = static_cast<const BYTE*>(bytes);
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; p && i < length; ++i)
        crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
