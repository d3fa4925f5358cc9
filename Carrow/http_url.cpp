/*
 * Splits an address strictly from left to right: scheme, authority up to the first slash, then the
 * rest as the path. Any part that does not fit gives no result.
 */
#include "http_url.h"

#include <cctype>

std::optional<HttpUrl> SplitHttpUrl(std::string_view url)
{
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size())
        return std::nullopt;
    // The scheme constant is lower case, so only the input is folded. The cast is needed because
    // tolower is undefined for negative char values.
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return std::nullopt;
    url.remove_prefix(kScheme.size());
    size_t slash = url.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view authority = url.substr(0, slash);
    HttpUrl out;
    out.path = std::string(url.substr(slash));
    size_t colon = authority.find(':');
    // Without a colon the position is npos and substr takes the whole authority.
    out.host = std::string(authority.substr(0, colon));
    if (out.host.empty())
        return std::nullopt;
    if (colon != std::string_view::npos) {
        std::string_view digits = authority.substr(colon + 1);
        unsigned long port = 0;
        // Five digits at most keep the sum below 100000, so it cannot overflow before the range
        // check: "99999" is read in full, then refused.
        if (digits.empty() || digits.size() > 5)
            return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            port = port * 10 + static_cast<unsigned long>(c - '0');
        }
        if (port == 0 || port > 65535)
            return std::nullopt;
        out.port = static_cast<WORD>(port);
    }
    return out;
}
