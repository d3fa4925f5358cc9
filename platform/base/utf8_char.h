// One character of UTF-8 at a time: the rules every conversion of the
// program shares (malformed or overlong sequences and encoded surrogates
// become U+FFFD).
#pragma once

#include <cstddef>
#include <cstdint>

enum class Utf8Char { Ok, Malformed, Cut };

// Reads the character at in[0..left) (left > 0): sets cp (U+FFFD unless Ok)
// and used (the bytes taken). Cut: the end of the input came inside it.
Utf8Char DecodeUtf8Char(const unsigned char* in, size_t left, char32_t& cp, size_t& used);
// Writes cp (at most U+10FFFF) and returns its length, 1 to 4.
size_t EncodeUtf8Char(char32_t cp, unsigned char out[4]);
