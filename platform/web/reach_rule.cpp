/*
 * Decides from the text of a URL and the kind of request whether a pane's page may load it.
 * PaneMayRequest settles documents by the awaited flag, frames through PaneMayFrame, and pictures
 * by their scheme or by the folder a local file lies in. Schemes and hosts are compared in lower
 * case. File paths are decoded first and resolved afterwards, so the folder comparison sees the
 * path that would be opened. A helper that cannot read a URL answers empty or false, which leads
 * to a refusal.
 */
#include "reach_rule.h"

#include "flash_reach.h"

#include <cctype>
#include <vector>

namespace web {

namespace {

// The scheme in lower case, or empty when a character before the colon cannot belong to one:
// "HTTP:x" gives "http", "/a:b" gives nothing.
std::string SchemeOf(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// An absolute path with "." and ".." segments resolved and repeated "/"
// dropped ("/" for the root).
std::string ResolvedPath(const std::string& path)
{
    std::vector<std::string> parts;
    // Starts behind the leading "/", so the path must have one; otherwise its first character
    // would be lost.
    size_t at = 1;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(at, end - at);
        // A ".." at the root is dropped: "/a/../../b" gives "/b".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string resolved;
    for (const std::string& p : parts)
        resolved += "/" + p;
    return resolved.empty() ? "/" : resolved;
}

// The host and path of a URL of the Flash scheme; false for any other URL.
bool FlashSchemeParts(const std::string& url, std::string& host, std::string& path)
{
    const std::string prefix = std::string(kFlashScheme) + "://";
    if (url.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
            return false;
    const std::string rest = url.substr(prefix.size());
    const size_t slash = rest.find('/');
    // A URL without a host or without a path is refused.
    if (slash == std::string::npos || slash == 0)
        return false;
    host = rest.substr(0, slash);
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path = rest.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    return true;
}

} // namespace

bool PaneMayFrame(const std::string& url)
{
    std::string host, path;
    WebMoviePath movie;
    if (!FlashSchemeParts(url, host, path))
        return false;
    // What follows the movie in the path must be exactly the player page.
    if (host == kWebMovieHost)
        return ParseWebMoviePath(path, movie) && movie.rest == "/player.html";
    // Where the handler sends a room game's frame on.
    return path == "/player.html";
}

std::string LocalPathOfFileUrl(const std::string& url)
{
    if (SchemeOf(url) != "file")
        return {};
    std::string rest = url.substr(5);
    if (rest.compare(0, 2, "//") != 0)
        return {};
    rest = rest.substr(2);
    size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return {};
    std::string host = rest.substr(0, slash);
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!host.empty() && host != "localhost")
        return {}; // a file on another machine
    rest = rest.substr(slash);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        int hi = 0, lo = 0;
        // "%20" gives 2 * 16 + 0 = 32, a blank. A "%" without two hex digits behind it stays as it
        // is.
        if (rest[i] == '%' && i + 2 < rest.size() + 0 && (hi = HexValue(rest[i + 1])) >= 0 &&
            (lo = HexValue(rest[i + 2])) >= 0) {
            char c = static_cast<char>(hi * 16 + lo);
            // System calls would end the path at a zero byte and so open another file than the one
            // checked.
            if (c == '\0')
                return {};
            decoded += c;
            i += 2;
        } else {
            decoded += rest[i] == '\\' ? '/' : rest[i];
        }
    }
    // Resolving after decoding makes "%2e%2e" count as "..".
    return ResolvedPath(decoded);
}

bool PaneMayRequest(RequestKind kind, const std::string& url, const std::string& programFolder,
                    bool documentAwaited)
{
    if (kind == RequestKind::Document)
        return documentAwaited && SchemeOf(url) == "data";
    std::string flashHost, flashPath;
    // Frames are settled before the Flash scheme is let through below, so a frame needs the player
    // page while other kinds may ask for any path there.
    if (kind == RequestKind::Frame)
        return PaneMayFrame(url);
    if (FlashSchemeParts(url, flashHost, flashPath))
        return true; // a room game's player; the scheme's handler checks who asks
    if (kind != RequestKind::Image)
        return false;
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https" || scheme == "data")
        return true;
    if (scheme != "file" || programFolder.empty() || programFolder[0] != '/')
        return false;
    // URLs arrive resolved; the folder may not be (a program started by a
    // path through "..").
    std::string folder = ResolvedPath(programFolder);
    // Without the closing "/", the folder "/opt/app" would also admit "/opt/app2/x.png".
    if (folder.back() != '/')
        folder += '/';
    const std::string path = LocalPathOfFileUrl(url);
    return !path.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

} // namespace web
