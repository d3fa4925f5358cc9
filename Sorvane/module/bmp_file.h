// A picture saved as an uncompressed 24-bit Windows bitmap file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes for top-down BGRx rows; empty for an empty picture.
std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& bgrx);
