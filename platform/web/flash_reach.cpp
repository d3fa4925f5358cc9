/*
 * Turns the URL path a Flash page asks for into a file path or web address, working on strings
 * alone, with no disk or network access. Local files, web movie files and game server files share
 * one course: match the prefix, decode the %XX escapes, check the segments, then put the folder in
 * front; an empty string means refusal. For a web movie, ParseWebMoviePath must run first, as
 * WebMovieFileUrl builds on the folder and rest it fills in.
 */
#include "flash_reach.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace web {

namespace {

// Gives 0 to 15, or -1 for anything that is not a hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes in a single pass, so "%252e" becomes "%2e" and stays so. On false, out may hold the part
// decoded so far.
bool Decode(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must lie inside the string: in "a%2" the escape starts at 1 and 1 + 2 is not
        // below 3, so it is refused.
        int hi = i + 2 < in.size() ? HexValue(in[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(in[i + 2]) : -1;
        if (lo < 0)
            return false;
        char c = static_cast<char>(hi * 16 + lo);
        // A zero byte would end the path early for anything that reads it as a C string.
        if (c == '\0')
            return false;
        out += c;
        i += 2;
    }
    return true;
}

// The relative path's segments, or false when one of them is empty, "." or
// "..", or holds a backslash (another separator to some readers).
bool Segments(const std::string& rel, std::vector<std::string>& parts)
{
    size_t at = 0;
    // The "<=" gives the end of the string a turn too: "a/b/" yields "a", "b" and then an empty
    // part, so a closing slash is refused, as is an empty path.
    while (at <= rel.size()) {
        size_t end = rel.find('/', at);
        if (end == std::string::npos)
            end = rel.size();
        std::string part = rel.substr(at, end - at);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
        parts.push_back(part);
        at = end + 1;
    }
    return !parts.empty();
}

} // namespace

std::string FlashFileForPath(const std::string& urlPath, const std::string& playerFolder,
                             const std::string& movieFolder)
{
    std::string path;
    // Decoding comes before the checks so that "%2e%2e" is seen as ".." and "%2F" as a separator.
    if (!Decode(urlPath, path))
        return {};
    std::string folder, rel;
    bool playerFile = false;
    if (path.rfind("/ruffle/", 0) == 0) {
        folder = playerFolder;
        rel = path.substr(8);
        playerFile = true;
    } else if (path.rfind("/movie/", 0) == 0) {
        folder = movieFolder;
        rel = path.substr(7);
    } else {
        return {};
    }
    std::vector<std::string> parts;
    // The folder must end in "/", or joining it to rel would name a sibling: "/games" and "a.swf"
    // would give "/gamesa.swf".
    if (folder.empty() || folder.back() != '/' || !Segments(rel, parts) || (playerFile && parts.size() != 1))
        return {};
    return folder + rel;
}

bool ParseWebMoviePath(const std::string& urlPath, WebMoviePath& out)
{
    if (urlPath.size() < 2 || urlPath[0] != '/')
        return false;
    // The address is a single segment with its own slashes escaped, so the first plain "/" after
    // it ends it.
    const size_t end = urlPath.find('/', 1);
    std::string url;
    if (end == std::string::npos || !Decode(urlPath.substr(1, end - 1), url))
        return false;
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Where the host starts, past "://": 7 for http, 8 for https. A "/" there would mean an empty
    // host.
    const size_t hostAt = scheme.size() + 3;
    if ((scheme != "http" && scheme != "https") || url.compare(scheme.size(), 3, "://") != 0 ||
        url.size() <= hostAt || url[hostAt] == '/')
        return false;
    // Refuses spaces and control characters, escaped ones included, since url is already decoded.
    // The unsigned cast lets bytes from 0x80 up pass.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    url = url.substr(0, url.find('#'));
    const size_t query = std::min(url.find('?'), url.size());
    const size_t slash = url.rfind('/', query - 1);
    if (slash < hostAt) {
        out.folderUrl = url.substr(0, query) + "/";
        out.movieName = url.substr(query);
    } else {
        out.folderUrl = url.substr(0, slash + 1);
        out.movieName = url.substr(slash + 1);
    }
    out.movieUrl = url;
    out.rest = urlPath.substr(end);
    return true;
}

std::string WebMovieFileUrl(const WebMoviePath& movie)
{
    if (movie.rest.rfind("/movie/", 0) != 0)
        return {};
    std::string rel;
    if (!Decode(movie.rest.substr(7), rel))
        return {};
    std::vector<std::string> parts;
    // Only the part before "?" has to pass as a path; a query may hold empty segments or dots.
    if (!Segments(rel.substr(0, rel.find('?')), parts))
        return {};
    return movie.folderUrl + rel;
}

std::string GameServerFileUrl(const std::string& urlPath, const std::string& serverFolder)
{
    std::string lower = serverFolder.substr(0, 8);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (urlPath.rfind("/server/", 0) != 0 || serverFolder.empty() || serverFolder.back() != '/' ||
        (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0))
        return {};
    const std::string rel = urlPath.substr(8);
    std::string decoded;
    std::vector<std::string> parts;
    // The decoded copy serves only for the check; the address returned keeps the escapes as they
    // came.
    if (!Decode(rel, decoded) || !Segments(decoded, parts))
        return {};
    return serverFolder + rel;
}

std::string FlashContentType(const std::string& fileName)
{
    // Compares the end of the name without regard to case; ext itself must be given in lower case.
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        if (fileName.size() < e.size())
            return false;
        for (size_t i = 0; i < e.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(fileName[fileName.size() - e.size() + i])) != e[i])
                return false;
        return true;
    };
    if (endsWith(".js"))
        return "text/javascript";
    // Browsers compile WebAssembly while it streams in only when it is served with this type.
    if (endsWith(".wasm"))
        return "application/wasm";
    if (endsWith(".swf"))
        return "application/x-shockwave-flash";
    if (endsWith(".html") || endsWith(".htm"))
        return "text/html";
    if (endsWith(".png"))
        return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return "image/jpeg";
    if (endsWith(".xml"))
        return "text/xml";
    return "application/octet-stream";
}

} // namespace web
