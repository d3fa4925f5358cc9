// What an HTML pane's page may fetch. Panes show text from servers and other
// users, so their pages reach only pictures: from the program folder and from
// the web (notices carry some). Everything else is refused: other local files
// (a file: page could read any of them, saved passwords too), scripts,
// frames, style sheets, fetches and form posts, wherever they point. Room
// games play in frames of the Flash scheme, whose handler serves their
// player only to the player's own pages.
#pragma once

#include <string>

namespace web {

enum class RequestKind { Document, Frame, Image, Script, Style, Fetch, Other };

// programFolder: the folder's path with a closing "/". The one main-frame
// load a pane makes is its own empty document, given inline (a data: URL),
// while it is awaited.
bool PaneMayRequest(RequestKind kind, const std::string& url, const std::string& programFolder,
                    bool documentAwaited);

// A frame a pane may show: a room game's player page of the Flash scheme
// (see flash_reach.h) and the player's own host it is sent on to, nothing else.
bool PaneMayFrame(const std::string& url);

// The path of a file: URL, %XX escapes decoded and "." and ".." segments
// resolved; empty when the URL is no local file URL.
std::string LocalPathOfFileUrl(const std::string& url);

} // namespace web
