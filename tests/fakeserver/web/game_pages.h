// The community's game site as the client's games show it: the game pages
// of the game tabs (GAMELINK, one game by "gameid"), and the web games of
// the games bar and the room games.
#pragma once

#include "web_site.h"

namespace fake {

void PutGamePages(WebSite& site);

} // namespace fake
