// Conversions between UTF-16 and the narrow encodings: UTF-8 and the ANSI
// code page, which is GBK (code page 936) as on a Chinese Windows.
#pragma once

#include "wintypes.h"

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_GBK = 936;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

// Invalid input never fails these: malformed narrow bytes become U+FFFD,
// unpaired surrogates become U+FFFD in UTF-8 and '?' in GBK, characters GBK
// cannot hold become '?'.
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
std::u16string AnsiToWide(std::string_view text);

// Win32 semantics: a source length of -1 means NUL-terminated and the NUL is
// converted and counted; a target size of 0 asks for the needed size; a
// target too small gives 0. MB_ERR_INVALID_CHARS makes malformed input give 0.
// usedDefaultChar (may be null) is set when a character could not be mapped.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                        char16_t* target, int targetChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceChars,
                        char* target, int targetBytes, const char* defaultChar, BOOL* usedDefaultChar);
