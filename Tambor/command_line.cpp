/*
 * Turns the program's arguments into the four settings fields. They are first joined back into one
 * text, which is then cut at its first three commas; a malformed number never rejects the line.
 */
#include "command_line.h"

#include "textconv.h"

#include <climits>
#include <cstdint>

namespace {

int AtoI(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Stopping here keeps the value far inside 64 bits: 99999999999 stops at 9999999999 and
        // becomes INT_MAX below.
        if (value > int64_t(INT_MAX) + 1) // saturates, as the C library does
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

std::optional<TamborCommandLine> ParseTamborCommandLine(const CString& text)
{
    const std::u16string& line = text.str();
    const size_t d = line.find(u',');
    if (line.empty() || d == std::u16string::npos || d == 0)
        return std::nullopt;
    const size_t f = line.find(u',', d + 1);
    if (f == std::u16string::npos)
        return std::nullopt;
    const size_t g = line.find(u',', f + 1);
    if (g == std::u16string::npos)
        return std::nullopt;
    TamborCommandLine parsed;
    // The window is a handle number: a negative text wraps as the C cast does.
    parsed.notifyWindow = static_cast<DWORD>(AtoI(line.substr(0, d)));
    // For "0,1,a,b" the commas sit at 1, 3 and 5, so this takes one character from position 2.
    parsed.cameraIndex = AtoI(line.substr(d + 1, f - d - 1));
    parsed.programFolder = CString(line.substr(f + 1, g - f - 1));
    parsed.skinFolder = CString(line.substr(g + 1));
    return parsed;
}

CString JoinArguments(int argc, const char* const* argv)
{
    std::u16string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += u' ';
        // A folder name that was split at a single blank becomes whole again here.
        joined += Utf8ToWide(argv[i]);
    }
    return CString(std::move(joined));
}
