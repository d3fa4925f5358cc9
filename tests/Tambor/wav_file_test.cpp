/*
 * Builds small wave files in memory and checks which of them ParseWav takes and what it returns.
 * Format packs the 16-byte format block, and Wav wraps it with the sample bytes in a RIFF file
 * whose sizes are right, so a case has to break something on purpose. The second test sends the
 * output of MakeWav16 through the same parser.
 */
#include "wav_file.h"

#include <gtest/gtest.h>

namespace {

std::string Wav(const std::string& format, const std::string& data, const std::string& extra = "")
{
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[i] = char(v >> (8 * i));
        return s;
    };
    std::string body = "WAVE" + extra + "fmt " + le32(uint32_t(format.size())) + format + "data" +
                       le32(uint32_t(data.size())) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// PCM, channels, rate, bits.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    std::string f;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            f += char(v >> (8 * i));
    };
    put(tag, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 16000 and 2 for 8-bit stereo at 8000 Hz.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    return f;
}

} // namespace

TEST(WavFile, PlainPcmOrNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
        int channels; // 0: refused
        size_t samples = 0;
    };
    const std::string stereo8 = Format(1, 2, 8000, 8);
    // The sample count is in bytes: an 8-bit stereo frame takes 2, so 5 bytes keep 4. The LIST
    // string needs its explicit length because it holds zero bytes. The headers take 44 bytes, so
    // the cut at 46 leaves 2 of the 4 bytes the data chunk announces.
    const Case cases[] = {
        {"8-bit stereo", Wav(stereo8, std::string(6, '\x80')), 2, 6},
        {"16-bit mono", Wav(Format(1, 1, 22050, 16), std::string(4, '\0')), 1, 4},
        {"a broken last frame is dropped", Wav(stereo8, std::string(5, '\x80')), 2, 4},
        {"an odd chunk before fmt is skipped with its pad byte",
         Wav(stereo8, std::string(2, '\x80'), std::string("LIST\x03\0\0\0abc\0", 12)), 2, 2},
        {"not PCM", Wav(Format(3, 1, 8000, 16), std::string(4, '\0')), 0},
        {"24 bits", Wav(Format(1, 1, 8000, 24), std::string(6, '\0')), 0},
        {"no samples", Wav(stereo8, ""), 0},
        {"not RIFF", "RIFX" + Wav(stereo8, "ab").substr(4), 0},
        {"data runs past the end", Wav(stereo8, "abcd").substr(0, 46), 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WavSound> sound = ParseWav(c.bytes);
        ASSERT_EQ(sound.has_value(), c.channels != 0);
        if (sound) {
            EXPECT_EQ(sound->channels, c.channels);
            EXPECT_EQ(sound->samples.size(), c.samples);
        }
    }
}

TEST(WavFile, WhatWeWriteReadsBack)
{
    const int16_t samples[] = {0, 1000, -1000, 32767};
    const std::optional<WavSound> sound = ParseWav(MakeWav16(22050, samples, 4));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, 22050);
    EXPECT_EQ(sound->bits, 16);
    // Low byte first: 1000 is 0x03E8, -1000 is 0xFC18. The length keeps the leading zeros from
    // ending the string.
    EXPECT_EQ(sound->samples, std::string("\0\0\xe8\x03\x18\xfc\xff\x7f", 8));
}
