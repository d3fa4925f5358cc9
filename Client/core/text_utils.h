// Small conversions shared by the whole client: numbers, narrow encodings,
// version and colour texts, hexadecimal bytes.
#pragma once

#include "cstring.h"
#include "textconv.h"

#include <algorithm>
#include <cstddef>
#include <string>

CString FormatUInt(UINT value);

// A fixed UTF-16 field of a record up to its first zero, or all of it when
// it has none.
template <size_t N>
CString FieldText(const char16_t (&field)[N])
{
    return CString(field, static_cast<int>(std::find(field, field + N, u'\0') - field));
}

// UTF-8 form of a text, as the login data, JSON and web texts carry it.
std::string WideToUtf8String(const CString& text);

// Win32-style buffer conversion from UTF-8: sourceBytes -1 means
// zero-terminated (the terminator is converted and counted). Returns the
// UTF-16 units written, 0 on failure or when the target is too small.
int Utf8ToWide(const char* source, int sourceBytes, char16_t* target, int targetChars);

// ANSI (GBK) form of a text in a caller's buffer, cut to fit and always
// terminated; a double-byte character is never split by the cut. Returns the
// length in bytes without the terminator.
int WideToAnsiBuffer(const CString& text, char* buffer, int bufferSize);

// "V major.minor.build" from bytes 3, 2 and 1 of the client version word;
// byte 0 is the partner number and is not shown.
CString GetVersionText(DWORD versionWord);

// Six upper-case hexadecimal digits in web order (red, green, blue).
CString ColorToHex(COLORREF color);

// Reads the text two characters at a time as hexadecimal bytes; an odd last
// character makes one byte on its own, and a character that is no
// hexadecimal digit ends the number it is part of. Nothing is written when
// the output cannot hold every byte. Returns the bytes written.
int HexToBytes(const char* text, BYTE* output, int outputSize);
