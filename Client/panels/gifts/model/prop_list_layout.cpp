/*
 * Maps points and counts to cells for several list shapes, and builds the tips and gift choices
 * these lists show. The picture grids share one height formula, which the hit test also uses to
 * find the number of rows, so a grid's numbers must be changed together. Cell indices count from 0
 * row by row; the message buttons count from 1.
 */
#include "prop_list_layout.h"

#include "format_text.h"

#include <algorithm>

const PropGrid kStageGrid{4, 54, 55, 13, 2, 40, 65};
const PropGrid kNewStageGrid{4, 63, 64, 14, 10, 40, 74};

namespace {

constexpr LONG kQuickGiftIds[] = {1002, 1006, 1003, 1018, 1004, 1005, 1008, 1012};
constexpr int kPackageTabId = 3010;
constexpr const char16_t* kLuckyTail = u"，送出就有机会获得500倍返奖；";

bool NameOnly(LONG id) { return id == 2082 || id == 2108 || id == 2109 || id == 2110; }

} // namespace

// Nine cells in the classic grid give 8 / 4 * 55 + 65 = 175.
int PropListContentHeight(const PropGrid& grid, int cells)
{
    // Integer division toward zero: an empty list is one row high.
    return (cells - 1) / grid.columns * grid.rowPitch + grid.lastRowExtra;
}

int PropListHit(const PropGrid& grid, int cells, int scroll, int x, int y)
{
    const int contentY = y + scroll;
    // lastRowExtra is 10 more than rowPitch in both grids, so the division gives the exact row
    // count: 175 / 55 = 3. An extra below the pitch would lose the last row.
    const int rows = PropListContentHeight(grid, cells) / grid.rowPitch;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const int left = grid.pictureLeft + grid.columnPitch * c;
            const int top = grid.pictureTop + grid.rowPitch * r;
            const int index = grid.columns * r + c;
            // The gaps between pictures hit nothing. In the unscrolled classic grid, point (70,
            // 60) lies in column 1 (67 to 106) and row 1 (57 to 96), which is index 5.
            if (index < cells && x >= left && x < left + grid.picture && contentY >= top && contentY < top + grid.picture)
                return index;
        }
    }
    return -1;
}

int StarListHit(int rows, int cells, int x, int y)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 6; ++c) {
            // Cells repeat every 64 by 65 pixels, which leaves 2-pixel gaps that hit nothing;
            // point (70, 70) gives index 7.
            const int left = 3 + 64 * c, top = 3 + 65 * r, index = 6 * r + c;
            if (index < cells && x >= left && x < left + 62 && y >= top && y < top + 63)
                return index;
        }
    return -1;
}

int MessagePropButtonAt(int x, int y, int scroll)
{
    if (x <= 20 || y + scroll <= 10)
        return 0;
    // Buttons sit 80 pixels apart in rows of 60. Unscrolled, (110, 75) gives 65 / 60 * 3 + 90 / 80
    // + 1 = 5.
    return (y + scroll - 10) / 60 * 3 + (x - 20) / 80 + 1;
}

int MessagePropContentHeight(int buttons) { return (buttons - 1) / 3 * 60 + 70; }

CString StarPropTip(const PropInfo& prop)
{
    CString tip = prop.PRICEDOT != prop.PRICEOLD
                      ? FormatText(u"%s (价格: %d币,原价: %d币)", prop.Name, static_cast<int>(prop.PRICEDOT),
                                   static_cast<int>(prop.PRICEOLD))
                      : FormatText(u"%s (价格: %d币)", prop.Name, static_cast<int>(prop.PRICEDOT));
    if (prop.Lucky != 0)
        tip += kLuckyTail;
    return tip;
}

CString StagePropTip(const PropInfo& prop)
{
    if (prop.ID <= 0)
        return CString();
    CString tip;
    if (NameOnly(prop.ID))
        tip = FormatText(u"%s", prop.Name);
    else if (prop.ID == 2094 || prop.ID == 2095)
        tip = FormatText(u"%s (价格: %d金豆)", prop.Name, static_cast<int>(prop.PRICECOIN));
    else if (prop.ID == 3033)
        tip = FormatText(u"%s (价格: %d币 只能送给手机端用户)", prop.Name, static_cast<int>(prop.PRICEDOT));
    else
        tip = FormatText(u"%s (价格: %d币)", prop.Name, static_cast<int>(prop.PRICEDOT));
    // A price that differs from the old one replaces whichever text was chosen above, including
    // the special ones.
    if (prop.PRICEDOT != prop.PRICEOLD)
        tip = FormatText(u"%s (价格: %d币,原价: %d币)", prop.Name, static_cast<int>(prop.PRICEDOT),
                         static_cast<int>(prop.PRICEOLD));
    if (prop.Lucky != 0)
        tip += kLuckyTail;
    return tip;
}

CString PackagePropTip(LONG propId, const CString& name, LONG price)
{
    if (propId <= 0 || propId == 2094 || propId == 2095)
        return CString();
    if (NameOnly(propId))
        return name;
    if (propId == 3033)
        return FormatText(u"%s (价格: %d币 只能送给手机端用户)", name.GetString(), static_cast<int>(price));
    return FormatText(u"%s (价格: %d币)", name.GetString(), static_cast<int>(price));
}

std::vector<int> CategoryTabIds(size_t tabs)
{
    std::vector<int> ids;
    // Twelve tabs get 3000 to 3009, then 3011 and 3012.
    for (int id = 3000; ids.size() < tabs; ++id)
        if (id != kPackageTabId)
            ids.push_back(id);
    return ids;
}

std::vector<PropInfo> QuickGifts(const std::function<bool(LONG, PropInfo&)>& lookup)
{
    std::vector<PropInfo> gifts;
    for (LONG id : kQuickGiftIds) {
        PropInfo prop{};
        if (!lookup(id, prop))
            continue;
        // Inserting before the first strictly dearer gift keeps equal prices in the order of
        // kQuickGiftIds. Prices 5, 3 and 5 for the first three ids give 1006, 1002, 1003. The
        // comparison is unsigned, so a negative price sorts last.
        const auto dearer = std::find_if(gifts.begin(), gifts.end(), [&](const PropInfo& kept) {
            return static_cast<DWORD>(kept.PRICEDOT) > static_cast<DWORD>(prop.PRICEDOT);
        });
        gifts.insert(dearer, prop);
    }
    return gifts;
}
