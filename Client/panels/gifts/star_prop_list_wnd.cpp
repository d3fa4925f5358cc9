/*
 * Shows one category of props in a six-column grid and lets the user tick up to kMostChosen of
 * them. LoadProps builds the cells and takes their ticks from the shared selection, a click
 * toggles a cell and moves the shared count at once, and CommitSelection rewrites count and ids
 * from the cells. Clicks and tips both find their cell through StarListHit, which is given the row
 * count set by SetRowCount. Painting goes through an off-screen buffer when one can be made.
 */
#include "star_prop_list_wnd.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "paths.h"
#include "prop_list_layout.h"
#include "skin_manager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CWndStarStageSetList, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CWndStarStageSetList::CWndStarStageSetList(CWnd* owner, StarGrabSelection& selection)
    : CDialog(IDD_PROP_LIST, owner), m_selection(selection)
{
}

CWndStarStageSetList::~CWndStarStageSetList()
{
    // The window has to go while the members still exist; the base destructor runs only after they
    // are gone.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWndStarStageSetList::CreateList(CWnd* parent) { return Create(IDD_PROP_LIST, parent); }

BOOL CWndStarStageSetList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cellBackground.Load(CSkinManager::SkinFolder() + u"StageItemBk.png");
    m_focus.Load(CSkinManager::SkinFolder() + u"SetStage_Focus.png");
    m_tooltip.Create(this);
    // Setting a maximum width also lets a long tip wrap onto several lines.
    m_tooltip.SetMaxTipWidth(100);
    m_tooltip.Activate(TRUE);
    return TRUE;
}

void CWndStarStageSetList::LoadProps(int category, const std::list<PropInfo>* props)
{
    if (!props)
        return;
    // Both vectors are cleared and filled together, so one index names the same prop in each;
    // TipAt relies on that.
    m_cells.clear();
    m_props.clear();
    for (const PropInfo& prop : *props) {
        if (prop.category != category)
            continue;
        PropCell cell;
        std::copy(std::begin(prop.Name), std::end(prop.Name), cell.name);
        cell.propId = prop.ID;
        cell.priceDot = prop.PRICEDOT;
        cell.priceOld = prop.PRICEOLD;
        cell.priceCoin = prop.PRICECOIN;
        cell.lucky = prop.Lucky;
        const auto& ids = m_selection.ids;
        cell.selected = std::find(ids.begin(), ids.end(), prop.ID) != ids.end() ? 1 : 0;
        cell.picture = std::make_unique<CSkinPicture>();
        const CString path = GetAppPath() + prop.PICPATH;
        // A missing file and one that fails to load both end at the default picture. If that fails
        // too, the cell is kept but OnPaint draws only its background.
        if (!FileExists(path) || !cell.picture->Load(path))
            cell.picture->Load(CSkinManager::SkinFolder() + u"DefaultProp_6.png");
        m_cells.push_back(std::move(cell));
        m_props.push_back(prop);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CWndStarStageSetList::CommitSelection()
{
    // Recounting from the cells makes count equal ids.size() afterwards; the ids follow cell
    // order, not the order of the clicks.
    m_selection.count = 0;
    m_selection.ids.clear();
    for (const PropCell& cell : m_cells) {
        if (!cell.selected)
            continue;
        ++m_selection.count;
        m_selection.ids.push_back(cell.propId);
    }
}

void CWndStarStageSetList::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC memory;
    // Without a buffer the painting goes straight to the window, and the copy at the end is
    // skipped.
    CDC* target = memory.Create(&dc, client.Width(), client.Height(), FALSE) ? static_cast<CDC*>(&memory) : &dc;
    target->FillSolidRect(&client, 0xFFF4F4);
    int painted = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // Cell 8 is column 2, row 1: its background starts at (130, 68) and its picture at (142,
        // 79).
        const int c = static_cast<int>(i % 6), r = static_cast<int>(i / 6);
        if (m_cellBackground.IsLoaded())
            m_cellBackground.Render(target, 2 + 64 * c, 3 + 65 * r, 62, 63);
        if (!m_cells[i].picture || !m_cells[i].picture->IsLoaded())
            continue;
        m_cells[i].picture->Render(target, 14 + 64 * c, 14 + 65 * r, 40, 40);
        if (m_cells[i].selected && m_focus.IsLoaded())
            m_focus.Render(target, 45 + 64 * c, 47 + 65 * r, 18, 18);
        ++painted;
    }
    // Only cells with a loaded picture are counted, so the message also appears when cells exist
    // but none has a picture.
    if (painted == 0) {
        CDCSaver saved(target);
        target->SelectObject(&g_SkinManager.NormalFont);
        target->SetBkMode(TRANSPARENT);
        target->SetTextColor(0x333333);
        CRect text = client;
        target->DrawText(CString(u"无法取得抢星道具信息"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (target == &memory)
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CWndStarStageSetList::OnLButtonUp(UINT, CPoint point)
{
    const int index = StarListHit(m_nRows, static_cast<int>(m_cells.size()), point.x, point.y);
    if (index < 0)
        return;
    PropCell& cell = m_cells[static_cast<size_t>(index)];
    // Unticking is tested first, so it still works when the limit is reached; a sixth tick returns
    // without a repaint.
    if (cell.selected) {
        cell.selected = 0;
        --m_selection.count;
    } else if (m_selection.count < kMostChosen) {
        cell.selected = 1;
        ++m_selection.count;
    } else {
        return;
    }
    Invalidate(FALSE);
}

CString CWndStarStageSetList::TipAt(CPoint point) const
{
    const int index = StarListHit(m_nRows, static_cast<int>(m_cells.size()), point.x, point.y);
    return index >= 0 ? StarPropTip(m_props[static_cast<size_t>(index)]) : CString();
}

// The window is registered as a tool when the pointer first reaches a cell with a tip, gets new
// text while it moves over such cells, and is removed once it leaves them. m_bHasTool keeps it
// from being added twice.
void CWndStarStageSetList::OnMouseMove(UINT flags, CPoint point)
{
    const CString tip = TipAt(point);
    if (!tip.IsEmpty()) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        if (m_bHasTool) {
            m_tooltip.UpdateTipText(tip.GetString(), this);
        } else {
            m_tooltip.AddTool(this, tip.GetString());
            m_tooltip.Activate(TRUE);
            m_bHasTool = true;
        }
    } else if (m_bHasTool) {
        m_tooltip.DelTool(this);
        m_tooltip.Activate(FALSE);
        m_bHasTool = false;
    }
    CDialog::OnMouseMove(flags, point);
}

BOOL CWndStarStageSetList::PreTranslateMessage(MSG* msg)
{
    // The tip control needs to see mouse messages before they are dispatched, and it has no handle
    // until OnInitDialog has created it.
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}
