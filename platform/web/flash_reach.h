// What a Flash player page may read. The page and everything it loads come
// from one scheme of ours: the player's files and the files of the movie's
// folder, nothing else (no file: URL, no other folder, no web address).
#pragma once

#include <string>

namespace web {

// The file behind a player URL's path ("/ruffle/<name>" from the player's
// folder, "/movie/<relative path>" from the movie's folder, both folders with
// a closing "/"); empty for any other path, a path leaving its folder, or a
// player file in a sub-folder. %XX escapes are decoded first.
std::string FlashFileForPath(const std::string& urlPath, const std::string& playerFolder,
                             const std::string& movieFolder);

// The content type the page is served a file with.
std::string FlashContentType(const std::string& fileName);

} // namespace web
