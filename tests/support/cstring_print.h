// Lets GoogleTest show a CString as its text (UTF-8) in failure messages.
#pragma once

#include "cstring.h"
#include "textconv.h"

#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << WideToUtf8(text.str()) << '"';
}
