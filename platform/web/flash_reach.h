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

// A web movie (a room game in a chat pane) plays in a frame of its own at
// "<scheme>://web/<movie address, every reserved character %-escaped>/player.html";
// its Ruffle files and its folder's files are below the same prefix.
constexpr char kFlashScheme[] = "ostrel-flash";
constexpr char kWebMovieHost[] = "web";

struct WebMoviePath {
    std::string movieUrl;  // http or https, as given
    std::string folderUrl; // up to its last "/" before any query
    std::string movieName; // the rest: file name and query
    std::string rest;      // the path after the prefix: "/player.html", "/ruffle/..", "/movie/.."
};
// False when the path does not start with an escaped http(s) address.
bool ParseWebMoviePath(const std::string& urlPath, WebMoviePath& out);
// The web address behind a web movie's "/movie/<relative path>": the folder
// and the path (query kept); empty when the path leaves the folder.
std::string WebMovieFileUrl(const WebMoviePath& movie);

// The address behind a local movie's "/server/<path>" (%-escapes kept): the
// game's server folder (http or https, closing "/") and the path; empty
// when there is no server, or the path leaves the folder.
std::string GameServerFileUrl(const std::string& urlPath, const std::string& serverFolder);

// The content type the page is served a file with.
std::string FlashContentType(const std::string& fileName);

} // namespace web
