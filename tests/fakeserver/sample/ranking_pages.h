// The ranking pages the room's fans bars show: the fans rankings of a room
// by day, week or month, its star gifts and the lucky-tiger rankings, and
// the tip page shown when a ranking fails. A ranking of a room the sample
// community does not have answers 404.
#pragma once

#include "http_server.h"

#include <optional>
#include <string>

namespace fake {

// Null for paths that are not ranking pages.
std::optional<HttpResponse> RankingPage(const std::string& path, const std::string& query);

} // namespace fake
