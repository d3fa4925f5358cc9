// The community's game site as the client's games show it: the game pages
// of the game tabs (GAMELINK, one game by "gameid"), and the web games of
// the games bar and the room games; the golden-egg program's download and,
// as the game's server, its signed results.
#pragma once

#include "web_site.h"

#include <cstdint>
#include <functional>

namespace fake {

void PutGamePages(WebSite& site);

// "/zjd/smash.aspx?userid=N" or "?sign=S" (the user whose sign it is, by
// ownerOfSign; 0: none): the user's next golden-egg result, signed with the
// salt the sample deployment shares with the game (points, a red packet,
// then a big prize, over again; the balance grows by the points).
std::optional<HttpResponse> GamePage(const std::string& path, const std::string& query,
                                     const std::function<int64_t(const std::string&)>& ownerOfSign = {});

} // namespace fake
