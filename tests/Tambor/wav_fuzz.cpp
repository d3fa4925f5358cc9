// Fuzz target for the wave file reader and the command-line parser (both
// read what another program or the disk hands over). Links with libFuzzer
// (clang -fsanitize=fuzzer) or with the replay driver of tests/support,
// which CTest runs over the seeds.
#include "command_line.h"
#include "textconv.h"
#include "wav_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<WavSound> sound = ParseWav(bytes)) {
        const size_t frame = static_cast<size_t>(sound->channels) * (sound->bits / 8);
        if (frame == 0 || sound->samples.size() % frame != 0 || sound->samples.size() > size)
            __builtin_trap();
    }
    ParseTamborCommandLine(CString(Utf8ToWide(bytes)));
    return 0;
}
