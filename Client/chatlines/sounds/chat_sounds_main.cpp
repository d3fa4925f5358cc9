// Writes the chat's own short sounds into a folder: msg.wav, the chime of a
// system broadcast, and worldItem.wav, the rising notes of a horn-bar item.
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Every note must start within the total passed to Render, because the space left after its start
// is computed unsigned.
struct Note {
    double hertz;
    double start;  // seconds
    double length; // seconds
};

// Soft bell notes: a quick attack, an exponential fall, one overtone.
std::vector<int16_t> Render(const std::vector<Note>& notes, double total)
{
    std::vector<double> mix(static_cast<size_t>(total * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t from = static_cast<size_t>(n.start * kRate);
        const size_t count = std::min(mix.size() - from, static_cast<size_t>(n.length * kRate));
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / kRate;
            // The attack climbs from zero over 80 samples, about 3.6 ms, to avoid a click. The
            // last factor brings the note down to almost nothing at its end, where the exponential
            // alone would still be at about 0.04 after 0.35 s.
            const double envelope = std::min(1.0, i / 80.0) * std::exp(-t * 9.0) * (1.0 - double(i) / count);
            // Added, not assigned, because notes overlap: in msg.wav the second starts at 0.12 s
            // while the first lasts until 0.35 s.
            mix[from + i] += envelope * (std::sin(2 * kPi * n.hertz * t) + 0.3 * std::sin(4 * kPi * n.hertz * t));
        }
    }
    std::vector<int16_t> samples(mix.size());
    // A single note stays within 1.3, its tone plus the 0.3 overtone; the clamp catches
    // overlapping notes that go beyond.
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::clamp(mix[i] / 1.3, -1.0, 1.0) * 18000);
    return samples;
}

bool Save(const std::string& path, const std::vector<int16_t>& samples)
{
    const std::string bytes = MakeWav16(kRate, samples.data(), samples.size());
    // Binary mode keeps WAV bytes from being translated as line endings. The folder must already
    // exist.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // If msg.wav fails, worldItem.wav is not attempted.
    const bool ok = Save(folder + "/msg.wav", Render({{1046.5, 0.0, 0.35}, {784.0, 0.12, 0.45}}, 0.6)) &&
                    Save(folder + "/worldItem.wav",
                         Render({{659.3, 0.0, 0.25}, {784.0, 0.09, 0.25}, {1046.5, 0.18, 0.4}}, 0.6));
    return ok ? 0 : 1;
}
