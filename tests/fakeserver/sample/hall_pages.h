// The community web host's pages of the sample community: the hall's home
// page, the channel pages, the room search, the favourite and recent rooms
// pages and the two advertisement strips. Every page takes the client's
// sign, rannum and isys parameters; a text of the request that a page shows
// is escaped.
#pragma once

#include "http_server.h"

#include <optional>
#include <string>

namespace fake {

// Null for paths that are not community pages. webBase is "http://host:port".
std::optional<HttpResponse> CommunityPage(const std::string& path, const std::string& query);

// A query parameter decoded: %XX escapes and "+" for a space.
std::string QueryValue(const std::string& query, const std::string& name);
std::string EscapeHtml(const std::string& text);

} // namespace fake
