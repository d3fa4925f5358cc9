// printf-style formatting into UTF-16. Conversions: d i u x X o c s S p e f g %
// with flags, width, precision (also '*') and the length modifiers h l ll I64 z.
// %s takes a UTF-16 string, %S and %hs an ANSI (GBK) narrow string, %c a
// UTF-16 code unit.
#pragma once

#include <cstdarg>
#include <string>

std::u16string FormatTextV(const char16_t* format, va_list args);
std::u16string FormatText(const char16_t* format, ...);
