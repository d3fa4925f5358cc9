// Writes the program folder's own game files: the golden-egg program
// Game/main.swf, a Flash game for the games bar, the star movie of gift
// shows Item/Stars.swf, the big-screen room's free-gift box
// Skins/CorvixClient/Main/FreeStage.swf, and the games bar's icons (98 x 64, white is
// transparent). Usage: game_movies <program folder>
#include "demo_movies.h"
#include "swf_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The stream does not create directories, so the target folder must exist; otherwise the open
// fails and the result is false.
bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// A 24-bit bottom-up BMP drawn pixel by pixel.
std::string Bitmap(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    // Rows are padded to a multiple of four bytes: 98 pixels take 294 bytes, and (294 + 3) & ~3
    // gives 296.
    const int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; a 98 x 64 icon comes to 54 + 296
    // * 64 = 18998 bytes.
    const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    std::string b;
    // BMP fields are little-endian, so the low byte goes first whatever the host's order.
    auto u16 = [&](unsigned v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    u32(size), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(width)), u32(static_cast<uint32_t>(height)), u16(1), u16(24), u32(0);
    u32(static_cast<uint32_t>(stride * height)), u32(2835), u32(2835), u32(0), u32(0);
    // A positive height in the header means the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            // Pixels are stored blue, green, red, while the colour value is 0xRRGGBB.
            b += static_cast<char>(rgb & 0xFF);
            b += static_cast<char>((rgb >> 8) & 0xFF);
            b += static_cast<char>((rgb >> 16) & 0xFF);
        }
        b.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return b;
}

// The radii must not be 0; points on the rim count as inside.
bool InEllipse(int x, int y, int cx, int cy, int rx, int ry)
{
    const double dx = (x - cx) / static_cast<double>(rx), dy = (y - cy) / static_cast<double>(ry);
    return dx * dx + dy * dy <= 1.0;
}

constexpr uint32_t kWhite = 0xFFFFFF;

// A rounded card of the colour with a shape of its own on it.
std::string Icon(uint32_t card, const std::function<bool(int, int)>& shape, uint32_t ink)
{
    return Bitmap(98, 64, [&](int x, int y) {
        // The card covers x 14 to 83 and y 2 to 61. In its four 6 x 6 corner squares a pixel must
        // also lie within a radius of 6 from the corner's centre: (14, 2) gives 1 + 1 = 2 and
        // stays white, while (14, 8) is outside the squares and belongs to the card.
        const bool inside = x >= 14 && x < 84 && y >= 2 && y < 62 &&
                            !((x < 20 || x >= 78) && (y < 8 || y >= 56) &&
                              !InEllipse(x, y, x < 49 ? 20 : 77, y < 32 ? 8 : 55, 6, 6));
        if (!inside)
            return kWhite;
        return shape(x, y) ? ink : card;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_movies <program folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = Write(folder + "Game/main.swf", swf::GoldenEggMovie());
    // Write stands before && ok so that the file is still written after an earlier failure, and
    // one failure is kept to the end.
    ok = Write(folder + "Game/balloon.swf", swf::BalloonMovie()) && ok;
    ok = Write(folder + "Item/Stars.swf", swf::StarsMovie()) && ok;
    ok = Write(folder + "Skins/CorvixClient/Main/FreeStage.swf", swf::FreeStageMovie()) && ok;
    auto dice = [](int x, int y) {
        // Centres of the five dots, each with radius 5.
        const int dots[][2] = {{36, 20}, {62, 20}, {49, 32}, {36, 44}, {62, 44}};
        for (const auto& d : dots)
            if (InEllipse(x, y, d[0], d[1], 5, 5))
                return true;
        return false;
    };
    ok = Write(folder + "Game/dice.bmp", Icon(0x3A8EE0, dice, 0xFFFFFF)) && ok;
    ok = Write(folder + "Game/egg.bmp", Icon(0xC8302A, [](int x, int y) { return InEllipse(x, y, 49, 33, 16, 22); },
                                            0xF5C02A)) &&
         ok;
    // An ellipse with a one-pixel string below it, at x 49 from y 43 to 57.
    ok = Write(folder + "Game/balloon.bmp",
               Icon(0x48B070, [](int x, int y) { return InEllipse(x, y, 49, 26, 14, 17) || (x == 49 && y > 42 && y < 58); },
                    0xE83A5A)) &&
         ok;
    // Two 22 x 32 cards that overlap at x 46 to 51 and y 20 to 45, merging into one shape.
    ok = Write(folder + "Game/cards.bmp",
               Icon(0x7A4AC8, [](int x, int y) { return (x >= 30 && x < 52 && y >= 14 && y < 46) ||
                                                        (x >= 46 && x < 68 && y >= 20 && y < 52); },
                    0xFFFFFF)) &&
         ok;
    // 1 means at least one file failed, 2 above a wrong argument count.
    return ok ? 0 : 1;
}
