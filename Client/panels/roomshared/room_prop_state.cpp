/*
 * Holds prop state for the whole process in function-local statics: the star-grab record, the
 * rooms' own catalogue and a second one for gathering. It also edits the global list of package
 * counts. The Current functions point the global data at the own catalogue when it points nowhere,
 * and RoomKeepsPropCatalogue compares against those same addresses.
 */
#include "room_prop_state.h"

#include "global_data.h"

#include <algorithm>

RoomStarGrab& g_RoomStarGrab()
{
    static RoomStarGrab grab;
    return grab;
}

namespace {

RoomPropCatalogue& OwnCatalogue()
{
    static RoomPropCatalogue catalogue;
    return catalogue;
}

} // namespace

std::vector<PropCategory>& CurrentPropCategories()
{
    if (!g_GlobalData.CurrentCategories)
        g_GlobalData.CurrentCategories = &OwnCatalogue().categories;
    return *g_GlobalData.CurrentCategories;
}

std::list<PropInfo>& CurrentProps()
{
    if (!g_GlobalData.CurrentProps)
        g_GlobalData.CurrentProps = &OwnCatalogue().props;
    return *g_GlobalData.CurrentProps;
}

// Both pointers must be null or the room's own; one that leads elsewhere is enough for false.
bool RoomKeepsPropCatalogue()
{
    return (!g_GlobalData.CurrentProps || g_GlobalData.CurrentProps == &OwnCatalogue().props) &&
           (!g_GlobalData.CurrentCategories || g_GlobalData.CurrentCategories == &OwnCatalogue().categories);
}

RoomPropCatalogue& IncomingPropCatalogue()
{
    static RoomPropCatalogue catalogue;
    return catalogue;
}

void SetPackageCount(LONG propId, LONG count)
{
    auto& list = g_GlobalData.PropIds;
    auto it = std::find_if(list.begin(), list.end(), [propId](const auto& e) { return e.first == propId; });
    if (count == 0) {
        if (it != list.end())
            list.erase(it);
    } else if (it != list.end()) {
        it->second = count;
    } else {
        list.push_back({propId, count});
    }
}

// An absent prop starts at the amount. An entry that reaches 0 stays listed, where SetPackageCount
// would erase it.
LONG GrowPackageCount(LONG propId, LONG amount)
{
    auto& list = g_GlobalData.PropIds;
    auto it = std::find_if(list.begin(), list.end(), [propId](const auto& e) { return e.first == propId; });
    if (it != list.end())
        return it->second += amount;
    list.push_back({propId, amount});
    return amount;
}
