// Names of a folder looked up without regard to letter case, as the path
// functions do for every client path that is not spelled as on disk.
// Listings are kept between lookups: a folder is read again when its change
// time moved, and a folder changed in the last seconds is read again every
// time, since a second change within the file system's clock step would leave
// the time as it was. Internal to the base.
#pragma once

#include <optional>
#include <string>

namespace listing {

// How long after its last change a folder's listing is kept: longer than any
// file system's clock step.
constexpr long long kSettledAfterNs = 2'000'000'000LL;

// The entry of `folder` (native, with or without a trailing "/") named
// `name`: the entry spelled so when there is one, else the first one equal
// without regard to case; nullopt when there is none or no such folder.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);

} // namespace listing
