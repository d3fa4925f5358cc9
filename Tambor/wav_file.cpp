/*
 * Converts between RIFF bytes and PCM samples. ParseWav walks the chunks in order, takes the
 * format from fmt and returns at the first data chunk, so fmt has to come before it. MakeWav16
 * writes a fixed 44-byte header and then the samples. Header numbers are read and written byte by
 * byte, whatever the host's byte order.
 */
#include "wav_file.h"

namespace {

uint32_t Le32(std::string_view b, size_t at)
{
    // The uint8_t casts keep bytes above 7F from sign-extending. The caller makes sure that four
    // bytes are there.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Le16(std::string_view b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

} // namespace

std::optional<WavSound> ParseWav(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    WavSound sound;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the input, so this subtraction cannot wrap.
        if (size > bytes.size() - body)
            return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || Le16(bytes, body) != 1) // 1: PCM
                return std::nullopt;
            sound.channels = Le16(bytes, body + 2);
            sound.rate = static_cast<int>(Le32(bytes, body + 4));
            sound.bits = Le16(bytes, body + 14);
            if (sound.channels < 1 || sound.channels > 8 || sound.rate < 1000 || sound.rate > 192000 ||
                (sound.bits != 8 && sound.bits != 16))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            // The format checks make a frame at least one byte. A trailing partial frame is
            // dropped: at 4 bytes a frame, 1,003 bytes keep 1,000.
            const size_t frame = static_cast<size_t>(sound.channels) * (sound.bits / 8);
            const size_t whole = static_cast<size_t>(size) / frame * frame;
            if (whole == 0)
                return std::nullopt;
            sound.samples.assign(bytes.substr(body, whole));
            return sound;
        }
        at = body + static_cast<size_t>(size) + (size & 1); // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::string MakeWav16(int rate, const int16_t* samples, size_t count)
{
    const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (size_t i = 0; i < count; ++i)
        Put16(out, static_cast<uint16_t>(samples[i]));
    return out;
}
