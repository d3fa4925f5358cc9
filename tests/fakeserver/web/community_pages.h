// The community web host's own pages as the client's popups and strips show
// them: styled pages of the fake site, and the two social authorize pages
// that send the browser on to the callback pages with a code and the state.
#pragma once

#include "web_site.h"

namespace fake {

void PutCommunityPages(WebSite& site);

} // namespace fake
