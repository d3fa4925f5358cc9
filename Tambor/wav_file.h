// RIFF wave files of plain PCM, 8 or 16 bits a sample.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct WavSound {
    int channels = 0;
    int rate = 0;
    int bits = 0; // 8 (unsigned) or 16 (signed little-endian)
    std::string samples; // whole frames only
};

// No value for anything else: not RIFF/WAVE, another format, no data,
// chunks that run past the end.
std::optional<WavSound> ParseWav(std::string_view bytes);

// A mono 16-bit file of the given samples.
std::string MakeWav16(int rate, const int16_t* samples, size_t count);
