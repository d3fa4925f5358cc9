/*
 * Builds the whole file in memory: a 14-byte file header, a 40-byte picture header, then the rows
 * at three bytes a pixel. Header fields are written at fixed offsets, low byte first whatever the
 * host's byte order. The rows are stored in reverse order and the fourth byte of each source pixel
 * is left out.
 */
#include "bmp_file.h"

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

} // namespace

std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& bgrx)
{
    if (width <= 0 || height <= 0 || bgrx.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    // Width 5 gives 15 bytes, and (15 + 3) & ~3 = 16, so one byte of padding.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); // rows padded to 4 bytes
    const size_t header = 14 + 40;
    // Zero filling supplies the row padding and the header fields not set below, among them
    // compression 0, meaning none.
    std::vector<uint8_t> out(header + rowBytes * static_cast<size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, static_cast<uint32_t>(header));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<uint32_t>(width));
    Put32(out, 22, static_cast<uint32_t>(height)); // positive: bottom-up rows
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 34, static_cast<uint32_t>(rowBytes * static_cast<size_t>(height)));
    Put32(out, 38, 2835); // 72 dpi
    Put32(out, 42, 2835);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = bgrx.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        // In a picture 240 rows high, source row 0 lands in place 239.
        uint8_t* to = out.data() + header + rowBytes * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return out;
}
