/*
 * Converts texts between UTF-8 and UTF-16 for fields of fixed size. Both directions first find the
 * end of the text, then convert one character at a time and stop before one that would take the
 * space of the NUL. Zeroing the rest of the field at the end also writes that NUL.
 */
#include "room_text.h"

#include "utf8_char.h"

#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void PutUnit(BYTE* out, char16_t unit)
{
    out[0] = static_cast<BYTE>(unit);
    out[1] = static_cast<BYTE>(unit >> 8);
}

} // namespace

void Utf8ToWideField(BYTE* out, size_t outBytes, const BYTE* in, size_t inBytes)
{
    // Without space for one unit there can be no NUL, and the capacity below would wrap round to a
    // huge number.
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
        if (DecodeUtf8Char(in + at, length - at, cp, used) == Utf8Char::Cut)
            break; // a character cut by the field's end is left out
        at += used;
        size_t need = cp >= 0x10000 ? 2 : 1;
        if (units + need > capacity)
            break;
        if (need == 2) {
            // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
            cp -= 0x10000;
            PutUnit(out + 2 * units++, static_cast<char16_t>(0xD800 + (cp >> 10)));
            PutUnit(out + 2 * units++, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            PutUnit(out + 2 * units++, static_cast<char16_t>(cp));
        }
    }
    // Counted in bytes, so the odd last byte of a field is cleared too.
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
        // The bound on i + 1 keeps a high surrogate at the text's end from pairing with what
        // follows; it becomes U+FFFD instead.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && in(i + 1) >= 0xDC00 && in(i + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        BYTE bytes[4];
        size_t n = EncodeUtf8Char(cp, bytes);
        // One byte is kept for the NUL: a 64-byte field holds at most 63 bytes, or 21 characters
        // of three bytes.
        if (written + n > outBytes - 1)
            break;
        std::memcpy(out + written, bytes, n);
        written += n;
    }
    std::memset(out + written, 0, outBytes - written);
}
