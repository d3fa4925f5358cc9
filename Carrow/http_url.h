// An "http://host[:port]/path" address split for a request: the scheme is
// matched without regard to case, the port defaults to 80.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>

struct HttpUrl {
    std::string host;
    WORD port = 80;
    std::string path; // from the first "/" after the host
};

// None for another scheme, an empty host, a port that is no number from 1
// to 65535, or no path after the host.
std::optional<HttpUrl> SplitHttpUrl(std::string_view url);
