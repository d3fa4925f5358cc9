/*
 * Helpers for header text: they convert wide text to UTF-8, split a block into lines, and find a
 * value among such lines by name.
 */
#include "header_text.h"

#include "textconv.h"

#include <cctype>

namespace http_internal {

std::string Narrow(LPCWSTR text)
{
    return text ? WideToUtf8(text) : std::string();
}

std::string NarrowHeaders(LPCWSTR headers, DWORD length)
{
    if (!headers)
        return {};
    // A length of -1 marks zero-terminated text; otherwise exactly length units are read and no
    // terminator is needed.
    if (length == static_cast<DWORD>(-1))
        return WideToUtf8(headers);
    return WideToUtf8(std::u16string_view(headers, length));
}

std::vector<std::string> SplitHeaderLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        // Skips the empty piece between \r and \n, and blank lines with it: "A: 1\r\nB: 2" gives
        // two lines.
        if (end > pos)
            lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    if (s.size() < prefix.size())
        return false;
    // The casts matter because tolower is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::u16string HeaderValue(const std::vector<std::string>& headers, const std::string& name, DWORD index, bool& found)
{
    DWORD seen = 0;
    for (const auto& h : headers) {
        size_t colon = h.find(':');
        // Comparing the colon's position with the name's length demands a whole-name match, so
        // "Content" does not match "Content-Type: x".
        if (colon == std::string::npos || colon != name.size() || !StartsWithNoCase(h, name))
            continue;
        // index counts from 0 among headers of the same name: with two Set-Cookie lines, 1 selects
        // the second.
        if (seen++ != index)
            continue;
        size_t v = colon + 1;
        while (v < h.size() && (h[v] == ' ' || h[v] == '\t'))
            ++v;
        // found tells a header with an empty value from one that is absent.
        found = true;
        return Utf8ToWide(h.substr(v));
    }
    found = false;
    return {};
}

} // namespace http_internal
