// The prop lists' grids (content height, hit areas), their tips, the gift
// bar's tab ids and the quick-gift popup's choice of gifts.
#pragma once

#include "cstring.h"
#include "prop_records.h"

#include <functional>
#include <vector>

struct PropGrid {
    int columns, columnPitch, rowPitch;
    int pictureLeft, pictureTop; // of the first cell
    int picture;                 // side of the square picture
    int lastRowExtra;            // content height of one row
};
extern const PropGrid kStageGrid;    // the classic lists
extern const PropGrid kNewStageGrid; // the new look's lists

int PropListContentHeight(const PropGrid& grid, int cells);
// The cell under a point of the client area, or -1.
int PropListHit(const PropGrid& grid, int cells, int scroll, int x, int y);

// The tips of the catalogue lists and of the package lists.
CString StagePropTip(const PropInfo& prop);
CString PackagePropTip(LONG propId, const CString& name, LONG price);

// Ids of the category tabs: from 3000, never the package tab's 3010.
std::vector<int> CategoryTabIds(size_t tabs);

// The quick gifts in price order (cheapest first, equal prices in lookup
// order); gifts the catalogue lacks are left out.
std::vector<PropInfo> QuickGifts(const std::function<bool(LONG, PropInfo&)>& lookup);
