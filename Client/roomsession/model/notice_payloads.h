// Readers of the binary room notices whose counts and item runs come from the
// server. Every count and run is kept inside the payload it came in.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// A peer asks for one Flash window per effect; more than this are not shown.
constexpr LONG kMaxActivityEffects = 10;

// The items of an activity reward (chat kind 278 in a room chat record).
struct ActivityReward {
    LONG roomId = 0;
    LONG effects = 0; // capped at kMaxActivityEffects
    LONG points = 0;
    LONG userId = 0;
    bool operator==(const ActivityReward&) const = default;
};

// record: the whole room chat record. Nothing for another kind, a data
// length below 4 or a total that disagrees with it. A zero item length, or
// an item running past the data, ends the walk.
std::optional<ActivityReward> ReadActivityReward(const BYTE* record, size_t size);

// The star-grab lists of types 41 and 47: three values, then {key, value}
// pairs from byte 24 counted at countOffset (20 or 12).
struct GrabStarList {
    LONG value12 = 0, value16 = 0, value20 = 0;
    std::vector<std::pair<LONG, LONG>> pairs;
};
std::optional<GrabStarList> ReadGrabStarList(const BYTE* payload, size_t size, size_t countOffset);

// A run of prop ids: a count at countOffset and the ids right after it.
// Fewer ids than counted are read when the payload is short.
std::optional<std::vector<LONG>> ReadStarPropIds(const BYTE* payload, size_t size, size_t countOffset);

// The 14-byte header of a catalogue chunk; the JSON text follows it.
struct CatalogueChunkHeader {
    short expectedTotal = 0;
    short count = 0;
    short index = 0;
};
std::optional<CatalogueChunkHeader> ReadCatalogueChunkHeader(const BYTE* payload, size_t size);
constexpr size_t kCatalogueChunkTextOffset = 14;
