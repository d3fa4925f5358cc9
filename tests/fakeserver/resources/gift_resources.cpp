/*
 * Builds the resource host's files in memory, byte by byte and with no image library, and puts
 * them on a WebSite. PublishResources walks the catalogue and the file lists; for props it goes
 * through PutGift, which derives one colour from the id and asks the writers for files of fixed
 * sizes. The PNG writer rests on the chunk, checksum and stored-zlib helpers, while the GIF and
 * SWF writers pack their own bit streams.
 */
#include "gift_resources.h"

#include "wire_bytes.h"

#include <array>
#include <vector>

namespace fake {

namespace {

uint32_t Crc32(const std::string& bytes)
{
    // Built on the first call and kept. Entry n is the byte n taken through eight steps of the
    // bit-reversed CRC-32 polynomial, so the loop below can handle a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Be32(uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const char* type, const std::string& data)
{
    // The checksum covers type and data but the length counts the data alone: IEND has length 0
    // and still a checksum over its four letters.
    const std::string body = std::string(type, 4) + data;
    return Be32(static_cast<uint32_t>(data.size())) + body + Be32(Crc32(body));
}

// zlib with stored blocks: no compression, so no encoder is needed.
std::string StoredZlib(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    // A do loop, so empty input still yields the one final block that a deflate stream needs. A
    // block's length field has 16 bits, hence the 65535 limit.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // Length, low byte first, then its complement: the 4840 bytes of a 40 x 40 picture give E8
        // 12 17 ED.
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    // The Adler-32 checksum runs over the uncompressed bytes and, unlike the block lengths, is
    // stored high byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + Be32((b << 16) | a);
}

// The product wraps at 32 bits and the remainder is at most 0xBFFFFE, so the colour lies between
// 0x400000 and 0xFFFFFE and fits 24 bits. Id 1 gives 0xF77A83.
uint32_t ColourOf(int32_t id) { return 0x400000u + static_cast<uint32_t>(id) * 2654435761u % 0xBFFFFFu; }

void PutGift(WebSite& site, const std::string& folder, int32_t id, bool flash)
{
    const std::string base = folder + std::to_string(id);
    const uint32_t colour = ColourOf(id);
    site.Put(base + "_6.png", SolidPng(40, 40, colour), "image/png");
    site.Put(base + "_4.png", SolidPng(20, 20, colour), "image/png");
    site.Put(base + "_1.gif", SolidGif(50, 50, colour), "image/gif");
    if (flash)
        site.Put(base + ".swf", EmptySwf(830, 480), "application/x-shockwave-flash");
}

} // namespace

std::string SolidPng(int width, int height, uint32_t rgb)
{
    std::string header = Be32(static_cast<uint32_t>(width)) + Be32(static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // Each PNG row starts with a filter byte; 0 means the pixels follow unchanged.
    std::string row(1, '\0');
    for (int x = 0; x < width; ++x)
        row += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    std::string raw;
    for (int y = 0; y < height; ++y)
        raw += row;
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", StoredZlib(raw)) + Chunk("IEND", "");
}

std::string SolidGif(int width, int height, uint32_t rgb)
{
    std::string gif = "GIF89a" + Le16(static_cast<uint16_t>(width)) + Le16(static_cast<uint16_t>(height));
    gif += std::string("\x81\x00\x00", 3); // a global table of 4 colours
    gif += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    gif += std::string(9, '\0');
    gif += ",";
    gif += Le16(0) + Le16(0) + Le16(static_cast<uint16_t>(width)) + Le16(static_cast<uint16_t>(height));
    gif += '\0';
    // LZW with 3-bit codes and a clear code before every two pixels, so the
    // code width never grows: clear (4), pixel, pixel, ..., end (5).
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    const auto emit = [&](uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    const long pixels = static_cast<long>(width) * height;
    // The 2500 pixels of a 50 x 50 picture take 1250 clears and one end code: 3751 codes, 11253
    // bits, 1407 bytes with the last one padded.
    for (long i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            emit(4);
        emit(0);
    }
    emit(5);
    if (count > 0)
        data += static_cast<char>(bits & 0xFF);
    gif += '\x02';
    // Sub-blocks carry a one-byte length, so 1407 bytes go out as five blocks of 255 and one of
    // 132; the zero byte after them ends the image data.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    return gif + ";";
}

std::string EmptySwf(int width, int height)
{
    // The frame rectangle in twips: 5 bits of field width, then four
    // signed fields of that width, padded to a byte.
    constexpr int kBits = 17;
    // The order is left, right, top, bottom, with 20 twips to a pixel. 830 pixels make 16600, well
    // inside a signed 17-bit field, which holds up to 65535.
    const uint32_t values[] = {0, static_cast<uint32_t>(width * 20), 0, static_cast<uint32_t>(height * 20)};
    std::vector<bool> bits;
    const auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back((v >> i) & 1);
    };
    put(kBits, 5);
    for (uint32_t v : values)
        put(v, kBits);
    while (bits.size() % 8)
        bits.push_back(false);
    std::string rect;
    for (size_t i = 0; i < bits.size(); i += 8) {
        unsigned char byte = 0;
        for (size_t k = 0; k < 8; ++k)
            byte = static_cast<unsigned char>((byte << 1) | bits[i + k]);
        rect += static_cast<char>(byte);
    }
    // The frame rate is 8.8 fixed point, so 24 sits in the high byte; the frame count of 1
    // follows.
    std::string body = rect + Le16(24 << 8) + Le16(1);
    body += Le16(1 << 6); // ShowFrame
    body += Le16(0);      // End
    // The length counts the whole file with this 8-byte header: the 10-byte rectangle and 8 bytes
    // after it give 26.
    return "FWS" + std::string(1, '\x0A') + Le32(static_cast<int32_t>(8 + body.size())) + body;
}

void PublishResources(WebSite& site, const PropCatalogue& catalogue, const ResourceFiles& files)
{
    for (const auto& chunk : catalogue.chunks) {
        for (const FakeProp& prop : chunk) {
            PutGift(site, "/gift/Qz/", prop.id, prop.hasSwf);
            PutGift(site, "/gift/Rv/", prop.id, prop.hasSwf);
        }
    }
    for (int32_t base : files.packageBases)
        PutGift(site, "/gift/Rv/", base, false);
    for (const std::string& name : files.eventFiles) {
        const auto endsWith = [&](const char* tail) {
            const std::string t(tail);
            return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
        };
        // The ending picks the format, and a name with neither .swf nor .gif becomes a PNG.
        site.Put("/Res/images/act/" + name, endsWith(".swf")   ? EmptySwf(830, 480)
                                            : endsWith(".gif") ? SolidGif(40, 40, 0xE05A8C)
                                                               : SolidPng(40, 40, 0xE05A8C));
    }
    for (const std::string& path : files.activityPaths)
        site.Put(path, EmptySwf(830, 480), "application/x-shockwave-flash");
}

} // namespace fake
