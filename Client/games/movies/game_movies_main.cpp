// Writes the program folder's own game files: the golden-egg program
// Game/main.swf, a Flash game for the games bar, the star movie of gift
// shows Item/Stars.swf, and the games bar's icons (98 x 64, white is
// transparent). Usage: game_movies <program folder>
#include "swf_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The golden egg: a red stage with a golden egg on a tray. The client's
// getSign call starts it; quit() leaves.
std::string GoldenEggMovie()
{
    swf::Movie movie(428, 300);
    movie.Background(0x9A, 0x1B, 0x1B);
    movie.Rectangle(0, 0, 428, 40, {0xC8, 0x2A, 0x20, 0xFF}, 1);
    movie.Rectangle(174, 90, 80, 110, {0xF5, 0xC0, 0x2A, 0xFF}, 2);
    movie.Rectangle(186, 100, 24, 40, {0xFF, 0xE8, 0x8A, 0xFF}, 3);
    movie.Rectangle(134, 200, 160, 18, {0x6B, 0x3A, 0x10, 0xFF}, 4);
    movie.Rectangle(40, 250, 348, 28, {0xF5, 0xC0, 0x2A, 0xC0}, 5);
    swf::Actions script;
    script.AddCallback("getSign", swf::Actions().PushString("ok").Return(), {"sign"});
    // A result the game's server signed, handed on as the movie reports it.
    script.AddCallback("showResult", swf::Actions().FSCommandOfVariable("gd_showresult", "x").PushString("ok").Return(),
                       {"x"});
    script.AddCallback("quit", swf::Actions().FSCommand("zjd_exit", "").PushNull().Return(), {});
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// The games bar's Flash game: balloons floating over the room, see-through
// around them.
std::string BalloonMovie()
{
    swf::Movie movie(320, 240);
    movie.Background(0, 0, 0);
    movie.Rectangle(40, 40, 60, 80, {0xE8, 0x3A, 0x5A, 0xD0}, 1);
    movie.Rectangle(130, 70, 60, 80, {0x3A, 0x9A, 0xE8, 0xD0}, 2);
    movie.Rectangle(220, 30, 60, 80, {0xF0, 0xB0, 0x20, 0xD0}, 3);
    movie.Rectangle(0, 200, 320, 40, {0x20, 0x20, 0x20, 0x60}, 4);
    swf::Actions script;
    script.AddCallback("CallMeFromApplication", swf::Actions().PushString("ok").Return(), {"x"});
    script.AddCallback("quit", swf::Actions().FSCommand("zjd_exit", "").PushNull().Return(), {});
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// The gift show's stars; it tells what showGiftFlash brought.
std::string StarsMovie()
{
    swf::Movie movie(400, 260);
    movie.Background(0, 0, 0);
    const int stars[][2] = {{60, 40}, {180, 20}, {300, 60}, {120, 150}, {250, 170}, {340, 200}};
    int depth = 1;
    for (const auto& s : stars) {
        movie.Rectangle(s[0], s[1] + 8, 28, 12, {0xFF, 0xD7, 0x3A, 0xE0}, depth++);
        movie.Rectangle(s[0] + 8, s[1], 12, 28, {0xFF, 0xD7, 0x3A, 0xE0}, depth++);
    }
    swf::Actions script;
    const std::vector<std::string> args = {"picture", "a", "count", "b", "sender", "receiver", "partner"};
    script.AddCallback("showGiftFlash",
                       swf::Actions().FSCommandOfVariables("showGiftFlash", args, "|").PushString("ok").Return(), args);
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// A 24-bit bottom-up BMP drawn pixel by pixel.
std::string Bitmap(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    std::string b;
    auto u16 = [&](unsigned v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    u32(size), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(width)), u32(static_cast<uint32_t>(height)), u16(1), u16(24), u32(0);
    u32(static_cast<uint32_t>(stride * height)), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            b += static_cast<char>(rgb & 0xFF);
            b += static_cast<char>((rgb >> 8) & 0xFF);
            b += static_cast<char>((rgb >> 16) & 0xFF);
        }
        b.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return b;
}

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
    bool ok = Write(folder + "Game/main.swf", GoldenEggMovie());
    ok = Write(folder + "Game/balloon.swf", BalloonMovie()) && ok;
    ok = Write(folder + "Item/Stars.swf", StarsMovie()) && ok;
    auto dice = [](int x, int y) {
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
    ok = Write(folder + "Game/balloon.bmp",
               Icon(0x48B070, [](int x, int y) { return InEllipse(x, y, 49, 26, 14, 17) || (x == 49 && y > 42 && y < 58); },
                    0xE83A5A)) &&
         ok;
    ok = Write(folder + "Game/cards.bmp",
               Icon(0x7A4AC8, [](int x, int y) { return (x >= 30 && x < 52 && y >= 14 && y < 46) ||
                                                        (x >= 46 && x < 68 && y >= 20 && y < 52); },
                    0xFFFFFF)) &&
         ok;
    return ok ? 0 : 1;
}
