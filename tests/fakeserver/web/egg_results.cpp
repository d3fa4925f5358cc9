/*
 * Builds the signed report text of a golden-egg result. EggResultText writes the fields as a query
 * string and gets its tkn value from EggResultToken, which joins the same fields with the salt and
 * hashes them with Md5Hex. No state is kept between calls. The date must already be in the form
 * EggResultDate produces, because the token takes its minute from fixed positions in that text.
 */
#include "egg_results.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>

namespace fake {

namespace {

// The count must stay within 1 to 31, as the entries of kShift do: with 0 the right shift would be
// by 32, which is undefined for a 32-bit value.
uint32_t Rotate(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                        14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

} // namespace

std::string Md5Hex(const std::string& bytes)
{
    uint32_t k[64];
    for (int i = 0; i < 64; ++i) {
        double s = std::abs(std::sin(static_cast<double>(i + 1)));
        // MD5 defines its constants as the whole part of |sin(i + 1)| * 2^32, with the angle in
        // radians; i = 0 gives 0xd76aa478.
        k[i] = static_cast<uint32_t>(s * 4294967296.0);
    }
    uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
    std::string m = bytes;
    // Taken before the padding, since the digest covers the length of the input alone.
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    m += static_cast<char>(0x80);
    // Leaves exactly 8 bytes of the last block for the length. 3 input bytes and the mark need 52
    // zeros, making one block; 56 input bytes and the mark run on to 120, making two.
    while (m.size() % 64 != 56)
        m += '\0';
    for (int i = 0; i < 8; ++i)
        m += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (size_t chunk = 0; chunk < m.size(); chunk += 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(m.data() + chunk + 4 * i);
            // Low byte first whatever the host's byte order. The top byte is widened to unsigned
            // before the shift, as 0x80 or more would not fit a signed int.
            w[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }
        uint32_t a = a0, b = b0, c = c0, d = d0;
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16)
                f = (b & c) | (~b & d), g = i;
            else if (i < 32)
                f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
            else if (i < 48)
                f = b ^ c ^ d, g = (3 * i + 5) % 16;
            else
                f = c ^ (b | ~d), g = (7 * i) % 16;
            // Must be summed before a is overwritten below; the sums wrap at 2^32, as MD5
            // requires.
            f = f + a + k[i] + w[g];
            a = d;
            d = c;
            c = b;
            b = b + Rotate(f, kShift[i]);
        }
        a0 += a, b0 += b, c0 += c, d0 += d;
    }
    std::string hex;
    const char* digits = "0123456789abcdef";
    for (uint32_t v : {a0, b0, c0, d0})
        for (int i = 0; i < 4; ++i) {
            // The digest lists each word low byte first, so 0x67452301 would print as 01234567.
            const unsigned byte = (v >> (8 * i)) & 0xFF;
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    return hex;
}

std::string EggResultToken(const EggResult& r, const std::string& salt)
{
    // "2024-05-01 08:30:05" gives "202405010830".
    std::string minute;
    for (char c : r.dt.substr(0, 16))
        if (std::isdigit(static_cast<unsigned char>(c)))
            minute += c;
    const std::string text = std::to_string(r.userId) + "_" + std::to_string(r.point) + "_" + std::to_string(r.stageId) +
                             "_" + std::to_string(r.num) + "_" + std::to_string(r.stat) + "_" + salt + "_" + minute +
                             "_" + std::to_string(r.ap);
    std::string token = Md5Hex(text);
    for (char& c : token)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return token;
}

std::string EggResultText(const EggResult& r, const std::string& salt)
{
    std::string dt;
    for (char c : r.dt)
        dt += c == '-' ? std::string("%2D") : c == ' ' ? std::string("%20") : c == ':' ? std::string("%3A") : std::string(1, c);
    // The order here differs from the hashed one, which starts with the user id. The token is made
    // from the unescaped date.
    return "point=" + std::to_string(r.point) + "&stageid=" + std::to_string(r.stageId) + "&num=" +
           std::to_string(r.num) + "&userid=" + std::to_string(r.userId) + "&stat=" + std::to_string(r.stat) +
           "&tkn=" + EggResultToken(r, salt) + "&dt=" + dt + "&ap=" + std::to_string(r.ap);
}

std::string EggResultDate(int64_t secondsSince1970)
{
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local = {};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace fake
