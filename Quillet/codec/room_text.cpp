#include "room_text.h"

#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character of UTF-8 at in[0..left); sets `used` to the bytes taken.
// Returns false for a character cut short by the end of the input.
bool DecodeOne(const BYTE* in, size_t left, char32_t& cp, size_t& used)
{
    BYTE c = in[0];
    used = 1;
    if (c < 0x80) {
        cp = c;
        return true;
    }
    int extra;
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        extra = 1; cp = c & 0x1F; min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2; cp = c & 0x0F; min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3; cp = c & 0x07; min = 0x10000;
    } else {
        cp = kReplacement;
        return true;
    }
    int got = 0;
    while (got < extra && used < left && (in[used] & 0xC0) == 0x80) {
        cp = (cp << 6) | (in[used] & 0x3F);
        ++used;
        ++got;
    }
    if (got < extra && used == left)
        return false;
    if (got < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    return true;
}

void PutUnit(BYTE* out, char16_t unit)
{
    out[0] = static_cast<BYTE>(unit);
    out[1] = static_cast<BYTE>(unit >> 8);
}

} // namespace

void Utf8ToWideField(BYTE* out, size_t outBytes, const BYTE* in, size_t inBytes)
{
    if (outBytes < 2) {
        std::memset(out, 0, outBytes);
        return;
    }
    const void* nul = std::memchr(in, 0, inBytes);
    size_t length = nul ? static_cast<size_t>(static_cast<const BYTE*>(nul) - in) : inBytes;
    size_t capacity = outBytes / 2 - 1; // units besides the NUL
    size_t units = 0;
    for (size_t at = 0; at < length;) {
        char32_t cp;
        size_t used;
        if (!DecodeOne(in + at, length - at, cp, used))
            break;
        at += used;
        size_t need = cp >= 0x10000 ? 2 : 1;
        if (units + need > capacity)
            break;
        if (need == 2) {
            cp -= 0x10000;
            PutUnit(out + 2 * units++, static_cast<char16_t>(0xD800 + (cp >> 10)));
            PutUnit(out + 2 * units++, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            PutUnit(out + 2 * units++, static_cast<char16_t>(cp));
        }
    }
    std::memset(out + 2 * units, 0, outBytes - 2 * units);
}

void WideToUtf8Field(BYTE* out, size_t outBytes, const BYTE* inBytes, size_t inSize)
{
    if (outBytes == 0)
        return;
    auto in = [inBytes](size_t i) { return static_cast<char16_t>(inBytes[2 * i] | (inBytes[2 * i + 1] << 8)); };
    size_t length = 0;
    while (length < inSize / 2 && in(length) != 0)
        ++length;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        char32_t cp = in(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && in(i + 1) >= 0xDC00 && in(i + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        BYTE bytes[4];
        size_t n;
        if (cp < 0x80) {
            bytes[0] = static_cast<BYTE>(cp);
            n = 1;
        } else if (cp < 0x800) {
            bytes[0] = static_cast<BYTE>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<BYTE>(0x80 | (cp & 0x3F));
            n = 2;
        } else if (cp < 0x10000) {
            bytes[0] = static_cast<BYTE>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<BYTE>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<BYTE>(0x80 | (cp & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<BYTE>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<BYTE>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<BYTE>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<BYTE>(0x80 | (cp & 0x3F));
            n = 4;
        }
        if (written + n > outBytes - 1)
            break;
        std::memcpy(out + written, bytes, n);
        written += n;
    }
    std::memset(out + written, 0, outBytes - written);
}
