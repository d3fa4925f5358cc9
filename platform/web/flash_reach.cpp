#include "flash_reach.h"

#include <cctype>
#include <vector>

namespace web {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool Decode(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        int hi = i + 2 < in.size() ? HexValue(in[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(in[i + 2]) : -1;
        if (lo < 0)
            return false;
        char c = static_cast<char>(hi * 16 + lo);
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
    if (folder.empty() || folder.back() != '/' || !Segments(rel, parts) || (playerFile && parts.size() != 1))
        return {};
    return folder + rel;
}

std::string FlashContentType(const std::string& fileName)
{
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
