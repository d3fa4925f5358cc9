// The catalogue's prop lists of the gift bars: one category's props, each
// with its picture and its price in dot money; a click chooses the prop.
#pragma once

#include "gift_room.h"
#include "prop_list_wnd.h"

#include <list>
#include <vector>

// One listed prop, copied out of its catalogue entry.
struct PropCell {
    WCHAR name[32] = {};
    LONG propId = 0, priceDot = 0, priceOld = 0, priceCoin = 0;
    std::unique_ptr<CSkinPicture> picture;
    LONG lucky = 0;
    int selected = 0;
};

class CWndStageListEx : public CPropListWnd {
public:
    explicit CWndStageListEx(CWnd* owner) : CWndStageListEx(owner, kStageGrid, false) {}
    // `anchorRoom` is the room of the bar the list belongs to; null lists
    // every prop.
    void LoadProps(int category, const std::list<PropInfo>* props, IGiftRoom* anchorRoom);
    const std::vector<PropCell>& Cells() const { return m_cells; }

protected:
    CWndStageListEx(CWnd* owner, const PropGrid& grid, bool newLook) : CPropListWnd(owner, grid, newLook) {}
    int ShownCells() const override { return static_cast<int>(m_cells.size()); }
    CSkinPicture* CellPicture(int cell) const override { return m_cells[cell].picture.get(); }
    CString CellLabel(int cell) const override;
    CString CellTip(int cell) const override;
    void OnCellClicked(IPropListOwner& owner, int cell) override { owner.OnPropChosen(m_cells[cell].propId); }

private:
    int m_nCategory = 1;
    const std::list<PropInfo>* m_pProps = nullptr;
    std::vector<PropCell> m_cells;
};

class CWndNewStageListEx : public CWndStageListEx {
public:
    explicit CWndNewStageListEx(CWnd* owner) : CWndStageListEx(owner, kNewStageGrid, true) {}
};

// Prop 2058 is not offered in rooms of these kinds.
bool HidesProp2058(int roomKind);
