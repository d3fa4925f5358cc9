/*
 * Fills a prop grid with one category of a catalogue list and answers the grid's requests for cell
 * texts. LoadProps copies each matching entry into m_cells and then sets the content height from
 * the cell count, and CellLabel and CellTip read those copies by index. A null list leaves the
 * earlier cells in place.
 */
#include "stage_list_wnd.h"

#include "format_text.h"
#include "gift_catalogue.h"

#include <algorithm>

bool HidesProp2058(int roomKind)
{
    constexpr int kinds[] = {0, 2, 3, 4, 5, 7, 11};
    return std::find(std::begin(kinds), std::end(kinds), roomKind) != std::end(kinds);
}

void CWndStageListEx::LoadProps(int category, const std::list<PropInfo>* props, IGiftRoom* anchorRoom)
{
    if (!props)
        return;
    m_cells.clear();
    m_pProps = props;
    m_nCategory = category;
    // The kind is asked for only when the room has a window; otherwise 2058 stays listed.
    const bool hide2058 = anchorRoom && anchorRoom->RoomWindow() && HidesProp2058(anchorRoom->GetRoomKind());
    for (const PropInfo& prop : *props) {
        if (prop.category != category || (prop.ID == 2058 && hide2058))
            continue;
        PropCell cell;
        std::copy(std::begin(prop.Name), std::end(prop.Name), cell.name);
        cell.propId = prop.ID;
        cell.priceDot = prop.PRICEDOT;
        cell.priceOld = prop.PRICEOLD;
        cell.priceCoin = prop.PRICECOIN;
        cell.lucky = prop.Lucky;
        cell.picture = LoadCellPicture(prop.PICPATH);
        m_cells.push_back(std::move(cell));
    }
    SetContentHeight(PropListContentHeight(*GridOf(), static_cast<int>(m_cells.size())));
}

CString CWndStageListEx::CellLabel(int cell) const
{
    return FormatText(u"%d点", static_cast<int>(m_cells[cell].priceDot));
}

CString CWndStageListEx::CellTip(int cell) const
{
    const PropCell& c = m_cells[cell];
    // Rebuilt from the cell because StagePropTip takes a PropInfo; fields a cell does not keep
    // stay zero.
    PropInfo prop{};
    std::copy(std::begin(c.name), std::end(c.name), prop.Name);
    prop.ID = c.propId;
    prop.PRICEDOT = c.priceDot;
    prop.PRICEOLD = c.priceOld;
    prop.PRICECOIN = c.priceCoin;
    prop.Lucky = c.lucky;
    return StagePropTip(prop);
}
