// The tip of the activity-level badge: how far the room's host is from the
// next level, prop by prop.
#pragma once

#include "cstring.h"

#include <functional>
#include <map>
#include <vector>

struct ActivityProgress {
    int level = 0, topLevel = 0;
    std::vector<long> propIds;       // the props counted at the current level, in order
    std::map<long, int> collected;   // per prop id
    std::vector<int> thresholds;     // per level, the first for level 1
};

CString ActivityText(const ActivityProgress& progress, const std::function<CString(long)>& propName);
