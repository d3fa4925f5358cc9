// What the rooms share about props across room windows: the star-grab lists
// and state, and the prop catalogue kept while no gift bar holds one.
#pragma once

#include "prop_records.h"
#include "wintypes.h"

#include <list>
#include <map>
#include <vector>

struct RoomStarGrab {
    std::vector<LONG> current, saved; // prop ids
    std::map<LONG, LONG> state;
    LONG managerId = 0, roomId = 0, value = 0;
};
RoomStarGrab& g_RoomStarGrab();

// The catalogue the global data points at until a gift bar brings its own.
struct RoomPropCatalogue {
    std::vector<PropCategory> categories;
    std::list<PropInfo> props;
};
// The categories and props the global data points at (the room's own when
// it points at none).
std::vector<PropCategory>& CurrentPropCategories();
std::list<PropInfo>& CurrentProps();
// True while the global data points at the room's own catalogue (or at
// none): no gift bar keeps one.
bool RoomKeepsPropCatalogue();
// A new catalogue from the room server, gathered until it is swapped in.
RoomPropCatalogue& IncomingPropCatalogue();

// The viewer's package counts: {prop id, count}; a count of 0 removes it.
void SetPackageCount(LONG propId, LONG count);
LONG GrowPackageCount(LONG propId, LONG amount); // the new count
