// Writes the speaker test's sound: a short bell-like tone, then a pause, so
// that the loop is heard as repeated blips.
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    constexpr int kRate = 22050;
    constexpr double kPi = 3.14159265358979323846;
    std::vector<int16_t> samples(kRate / 2, 0); // 0.5 s
    const int tone = kRate * 18 / 100;          // 180 ms of it sounds
    for (int i = 0; i < tone; ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, i / 100.0) * std::exp(-t * 14.0);
        const double wave = std::sin(2 * kPi * 880 * t) + 0.35 * std::sin(2 * kPi * 1760 * t);
        samples[i] = static_cast<int16_t>(wave / 1.35 * envelope * 20000);
    }
    const std::string bytes = MakeWav16(kRate, samples.data(), samples.size());
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
