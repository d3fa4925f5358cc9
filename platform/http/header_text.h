// Header and text helpers of the HTTP layer: the calls take UTF-16, libcurl
// speaks UTF-8 lines.
#pragma once

#include "wintypes.h"

#include <string>
#include <vector>

namespace http_internal {

std::string Narrow(LPCWSTR text);
// length -1 means NUL-terminated.
std::string NarrowHeaders(LPCWSTR headers, DWORD length);
// CR LF (or lone CR or LF) separated lines, empty ones dropped.
std::vector<std::string> SplitHeaderLines(const std::string& text);
bool StartsWithNoCase(const std::string& s, const std::string& prefix);
// The value of the index-th header of that name (case ignored), blanks after
// the colon skipped.
std::u16string HeaderValue(const std::vector<std::string>& headers, const std::string& name, DWORD index,
                           bool& found);

} // namespace http_internal
