// The JSON bodies of the package stream, the account stream and the activity
// query. A member that is missing or of another type leaves its field 0 or
// empty; members nobody reads are skipped.
#pragma once

#include "carrow_records.h"

#include <cstddef>
#include <optional>
#include <vector>

// The root array's elements; none when the body is no JSON array.
std::optional<std::vector<PackageRecord>> DecodePackages(const BYTE* body, size_t size);

// The items of "info" when "errorno" is 0 (or absent); an empty list when it
// is not; none when the body is no JSON object.
std::optional<std::vector<AccountStreamItem>> DecodeAccountStream(const BYTE* body, size_t size);

// None when the body is no JSON object.
std::optional<ActivityRecord> DecodeActivity(const BYTE* body, size_t size);
