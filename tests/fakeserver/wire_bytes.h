// Little-endian values at a position of a byte string: the fake servers' own
// byte helpers, shared by their sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fake {

int32_t Get32(const std::string& bytes, size_t at);
uint16_t Get16(const std::string& bytes, size_t at);
void Put32(std::string& bytes, size_t at, int32_t value);
void Put16(std::string& bytes, size_t at, uint16_t value);
std::string Le32(int32_t value);
std::string Le16(uint16_t value);

} // namespace fake
