/*
 * Joins the user's owned prop counts with the package catalogue into cells for the grid frame.
 * Loading fills m_cells; IndexShownCells then lists the positions with a positive count in
 * m_shown, and the cell overrides read through that list. A later count change edits the cells in
 * place and rebuilds the list, so a prop can leave the grid or return without a reload.
 */
#include "package_list_wnd.h"

#include "dc_scopes.h"
#include "format_text.h"
#include "skin_manager.h"
#include "stage_list_wnd.h"

#include <algorithm>

namespace {

// "Package\" and what follows the address's last "/".
CString LocalPicture(const WCHAR* address)
{
    const CString url(address);
    // ReverseFind gives -1 when there is no slash, and the whole string is then the file name.
    // "a/b/rose.png" becomes "Package\rose.png".
    const int slash = url.ReverseFind(u'/');
    return CString(u"Package\\") + (slash >= 0 ? url.Mid(slash + 1) : url);
}

} // namespace

void CWndPackageListEx::LoadPackageProps(const std::vector<std::pair<LONG, LONG>>& owned,
                                         const std::vector<PackageRecord>& catalogue, IGiftRoom* anchorRoom)
{
    m_cells.clear();
    const bool hide2058 = anchorRoom && anchorRoom->RoomWindow() && HidesProp2058(anchorRoom->GetRoomKind());
    for (const auto& [id, count] : owned) {
        if (id == 2058 && hide2058)
            continue;
        for (const PackageRecord& record : catalogue) {
            // The loop goes on after a match: two records with the same id make two cells, and an
            // id with no record makes none.
            if (record.packageId != id)
                continue;
            PackageCell cell;
            // Whole arrays are copied, so the cell's arrays must be at least as long as the
            // record's.
            std::copy(std::begin(record.name), std::end(record.name), cell.name);
            std::copy(std::begin(record.context), std::end(record.context), cell.unit);
            cell.localPicture = LocalPicture(record.picture);
            cell.propId = id;
            cell.price = record.packageInfo;
            cell.typeInfo = record.packageTypeInfo;
            cell.useInfo = record.packageUseInfo;
            cell.userFlag = record.useUserFlag;
            cell.orderNum = record.orderNum;
            cell.count = count;
            cell.picture = LoadCellPicture(cell.localPicture);
            m_cells.push_back(std::move(cell));
        }
    }
    IndexShownCells();
    SetContentHeight(PropListContentHeight(*GridOf(), static_cast<int>(m_cells.size())));
}

void CWndPackageListEx::IndexShownCells()
{
    // These are indexes into m_cells, so they must be rebuilt whenever cells or counts change.
    // Counts 3, 0, 5 give {0, 2}, and grid cell 1 is then m_cells[2].
    m_shown.clear();
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].count > 0)
            m_shown.push_back(i);
}

void CWndPackageListEx::SetPropCount(const LONG (&record)[23])
{
    for (PackageCell& cell : m_cells)
        if (cell.propId == record[3])
            cell.count = record[6];
    IndexShownCells();
    if (m_hWnd)
        Invalidate(FALSE);
}

CString CWndPackageListEx::CellLabel(int cell) const
{
    const PackageCell& c = m_cells[m_shown[cell]];
    return FormatText(u"%d%s", static_cast<int>(c.count), c.unit);
}

CString CWndPackageListEx::CellTip(int cell) const
{
    const PackageCell& c = m_cells[m_shown[cell]];
    return PackagePropTip(c.propId, c.name, c.price);
}

void CWndPackageListEx::DrawEmpty(CDC& dc, const CRect& client)
{
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x333333);
    CRect text = client;
    dc.DrawText(CString(u"您的包裹暂时还没有道具！"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
