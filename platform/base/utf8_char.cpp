/*
 * Converts between UTF-8 bytes and code points without keeping state between calls; a caller walks
 * a buffer by moving on by used after each decode.
 */
#include "utf8_char.h"

Utf8Char DecodeUtf8Char(const unsigned char* in, size_t left, char32_t& cp, size_t& used)
{
    constexpr char32_t kReplacement = 0xFFFD;
    unsigned char c = in[0];
    used = 1;
    if (c < 0x80) {
        cp = c;
        return Utf8Char::Ok;
    }
    int extra;
    // The smallest code point that needs this length, used to catch overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        extra = 1; cp = c & 0x1F; min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2; cp = c & 0x0F; min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3; cp = c & 0x07; min = 0x10000;
    } else {
        cp = kReplacement;
        return Utf8Char::Malformed;
    }
    int got = 0;
    // Stops in front of the first byte that is no continuation, so that byte is read as the next
    // character: E2 82 41 leaves used at 2 and 41 is decoded next.
    while (got < extra && used < left && (in[used] & 0xC0) == 0x80) {
        cp = (cp << 6) | (in[used] & 0x3F);
        ++used;
        ++got;
    }
    if (got < extra) {
        cp = kReplacement;
        // Cut lets a caller wait for more bytes, where Malformed means that no further input can
        // complete the sequence.
        return used == left ? Utf8Char::Cut : Utf8Char::Malformed;
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
        return Utf8Char::Malformed;
    }
    return Utf8Char::Ok;
}

size_t EncodeUtf8Char(char32_t cp, unsigned char out[4])
{
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    // 0x20AC takes this branch and becomes E2 82 AC.
    if (cp < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}
