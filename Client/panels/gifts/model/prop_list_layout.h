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

// The star-grab list: whole 62 x 63 cells, six to a row, for the rows the
// owner gives; no scrolling. The cell under a point, or -1.
int StarListHit(int rows, int cells, int x, int y);
// The message-prop list of radio buttons, three to a row: the 1-based
// button a click at a point chooses (0 for none; it may pass the last).
int MessagePropButtonAt(int x, int y, int scroll);
// Content height of the message-prop list.
int MessagePropContentHeight(int buttons);

// The tips of the catalogue lists and of the package lists.
CString StagePropTip(const PropInfo& prop);
CString PackagePropTip(LONG propId, const CString& name, LONG price);
// The star-grab list's tips: price and old price, the lucky note, no
// texts of their own for special ids.
CString StarPropTip(const PropInfo& prop);

// Ids of the category tabs: from 3000, never the package tab's 3010.
std::vector<int> CategoryTabIds(size_t tabs);

// The quick gifts in price order (cheapest first, equal prices in lookup
// order); gifts the catalogue lacks are left out.
std::vector<PropInfo> QuickGifts(const std::function<bool(LONG, PropInfo&)>& lookup);
