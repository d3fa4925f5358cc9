// The package pages of the gift bars: the props the user owns, each with
// its count and unit; a click gives the prop away through the package
// request. Cells whose count fell to 0 take no place in the grid.
#pragma once

#include "carrow_records.h"
#include "gift_room.h"
#include "prop_list_wnd.h"

#include <utility>
#include <vector>

struct PackageCell {
    WCHAR name[64] = {};
    WCHAR unit[512] = {};
    CString localPicture; // "Package\" and the picture address's file name
    LONG propId = 0, price = 0;
    std::unique_ptr<CSkinPicture> picture;
    LONG typeInfo = 0, useInfo = 0, userFlag = 0, orderNum = 0, count = 0;
};

class CWndPackageListEx : public CPropListWnd {
public:
    explicit CWndPackageListEx(CWnd* owner) : CWndPackageListEx(owner, kStageGrid, false) {}
    // `owned`: {prop id, count} of the user's package; `catalogue`: the
    // package props' records.
    void LoadPackageProps(const std::vector<std::pair<LONG, LONG>>& owned, const std::vector<PackageRecord>& catalogue,
                          IGiftRoom* anchorRoom);
    // The room server's package change: word 3 the prop id, word 6 its count.
    virtual void SetPropCount(const LONG (&record)[23]);
    const std::vector<PackageCell>& Cells() const { return m_cells; }

protected:
    CWndPackageListEx(CWnd* owner, const PropGrid& grid, bool newLook) : CPropListWnd(owner, grid, newLook) {}
    int ShownCells() const override { return static_cast<int>(m_shown.size()); }
    CSkinPicture* CellPicture(int cell) const override { return m_cells[m_shown[cell]].picture.get(); }
    CString CellLabel(int cell) const override;
    CString CellTip(int cell) const override;
    void OnCellClicked(IPropListOwner& owner, int cell) override { owner.SendPackageProp(m_cells[m_shown[cell]].propId); }
    void DrawEmpty(CDC& dc, const CRect& client) override;

private:
    void IndexShownCells();

    std::vector<PackageCell> m_cells;
    std::vector<size_t> m_shown; // the cells with a count above 0
};

class CWndNewPackageListEx : public CWndPackageListEx {
public:
    explicit CWndNewPackageListEx(CWnd* owner) : CWndPackageListEx(owner, kNewStageGrid, true) {}
};
