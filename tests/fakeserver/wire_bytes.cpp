/*
 * Reads and writes 16-bit and 32-bit integers in byte strings, low byte first whatever the host's
 * order. The Get and Put functions do not check the range, so the string must already hold all the
 * bytes from the given offset.
 */
#include "wire_bytes.h"

namespace fake {

int32_t Get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    // Going through unsigned char prevents sign extension; 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

uint16_t Get16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

void Put32(std::string& s, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, size_t at, uint16_t value)
{
    s[at] = static_cast<char>(value & 0xFF);
    s[at + 1] = static_cast<char>(value >> 8);
}

std::string Le32(int32_t value)
{
    std::string s(4, '\0');
    Put32(s, 0, value);
    return s;
}

std::string Le16(uint16_t value)
{
    std::string s(2, '\0');
    Put16(s, 0, value);
    return s;
}

} // namespace fake
