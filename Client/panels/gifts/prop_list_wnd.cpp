/*
 * Turns window messages into grid actions for the prop lists. Painting, clicks and tips work on
 * cell indexes from 0 to ShownCells() - 1, and the derived class answers for each index.
 * m_nScrollPos ties them together: ScrollBy and UpdateScrollBar change it, Paint subtracts it from
 * the row tops and CellAt passes it to the hit test. Setting the content height only stores it, so
 * UpdateScrollBar has to follow before the bar shows the new range.
 */
#include "prop_list_wnd.h"

#include "ctl_color.h"
#include "dc_scopes.h"
#include "language_table.h"
#include "memory_dc.h"
#include "paths.h"

#include <algorithm>
#include "skin_manager.h"
#include "stage_bar_layout.h"

const DialogResource CPropListWnd::kTemplate({IDD_PROP_LIST, 279, 151, WS_CHILD, u"", {}});

BEGIN_MESSAGE_MAP(CPropListWnd, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
constexpr UINT kScrollBarId = 100;
}

// The grid is kept by reference, so the one passed in must outlive the window.
CPropListWnd::CPropListWnd(CWnd* owner, const PropGrid& grid, bool newLook)
    : CDialog(kTemplate, owner), m_grid(grid), m_bNewLook(newLook)
{
}

CPropListWnd::~CPropListWnd()
{
    // Destroyed here, while the tooltip and scroll bar members still exist.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPropListWnd::CreatePage(CWnd* parent)
{
    if (!Create(IDD_PROP_LIST, parent))
        return FALSE;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CPropListWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_LanguageTable.LocalizeDialog(this, IDD_PROP_LIST);
    m_tooltip.Create(this);
    m_tooltip.SetMaxTipWidth(100);
    m_tooltip.Activate(TRUE);
    m_scrollBar.Create(this, kScrollBarId);
    if (m_bNewLook)
        m_cellBackground.Load(CSkinManager::SkinFolder() + u"StageItemBk.png");
    return TRUE;
}

std::unique_ptr<CSkinPicture> CPropListWnd::LoadCellPicture(const CString& relativePath)
{
    auto picture = std::make_unique<CSkinPicture>();
    const CString path = GetAppPath() + relativePath;
    // An empty path would leave just the program folder, so it goes straight to the default
    // picture. The returned pointer is not null even when no file loads.
    if (relativePath.IsEmpty() || !FileExists(path) || !picture->Load(path))
        picture->Load(CSkinManager::SkinFolder() + u"DefaultProp_6.png");
    return picture;
}

void CPropListWnd::UpdateScrollBar()
{
    // The flag makes a nested call, should moving or showing the bar cause one, return at once.
    if (m_bScrollBarBusy || !m_scrollBar.GetSafeHwnd())
        return;
    m_bScrollBarBusy = true;
    CRect client;
    GetClientRect(&client);
    if (m_nContentHeight < client.Height()) {
        m_scrollBar.ShowWindow(SW_HIDE);
        m_nScrollPos = 0;
    } else {
        m_scrollBar.MoveWindow(client.right - CSkinScrollBar::kWidth, 0, CSkinScrollBar::kWidth, client.Height());
        m_scrollBar.SetRange(m_nContentHeight, client.Height());
        // A taller client lowers the limit: with content 500, position 300 must fall to 150 when
        // the client grows to 350.
        m_nScrollPos = std::min(m_nScrollPos, std::max(0, m_nContentHeight - client.Height()));
        m_scrollBar.SetPos(m_nScrollPos);
        m_scrollBar.ShowWindow(SW_SHOW);
    }
    m_bScrollBarBusy = false;
}

int CPropListWnd::CellAt(CPoint point) const
{
    return PropListHit(m_grid, ShownCells(), m_nScrollPos, point.x, point.y);
}

CString CPropListWnd::TipAt(CPoint point) const
{
    const int cell = CellAt(point);
    return cell >= 0 ? CellTip(cell) : CString();
}

CString CPropListWnd::CurrentTip() const
{
    CString text;
    if (m_bHasTool)
        m_tooltip.GetText(text, const_cast<CPropListWnd*>(this));
    return text;
}

void CPropListWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC memory;
    // If the off-screen bitmap cannot be made, the same painting goes straight to the window.
    if (!memory.Create(&dc, client.Width(), client.Height(), FALSE)) {
        Paint(dc, client);
        return;
    }
    Paint(memory, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CPropListWnd::Paint(CDC& dc, const CRect& client)
{
    // OnEraseBkgnd erases nothing, so this fill must cover the whole client. Colours are 0xBBGGRR:
    // 0xFBF4F8 is red 248, green 244, blue 251.
    dc.FillSolidRect(&client, m_bNewLook ? 0xFBF4F8 : g_SkinManager.TintColor(0xFFFBF6));
    const int cells = ShownCells();
    if (cells == 0) {
        DrawEmpty(dc, client);
        return;
    }
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_bNewLook ? 0x333333 : 0x8A571F);
    const int labelTop = m_bNewLook ? 52 : 42, labelBottom = m_bNewLook ? 67 : 65;
    for (int i = 0; i < cells; ++i) {
        // Cells run row by row: with 4 columns, cell 6 is column 2 of row 1.
        const int c = i % m_grid.columns, r = i / m_grid.columns;
        const int top = m_grid.rowPitch * r - m_nScrollPos;
        // Skips rows lying wholly outside the client; a partly visible row is still drawn.
        if (top + m_grid.rowPitch < 0 || top > client.bottom)
            continue;
        if (m_bNewLook && m_cellBackground.IsLoaded())
            m_cellBackground.Render(&dc, 2 + m_grid.columnPitch * c, top + 5, 62, 63);
        CSkinPicture* picture = CellPicture(i);
        if (!picture)
            continue; // a cell without a picture keeps its place
        picture->Render(&dc, m_grid.pictureLeft + m_grid.columnPitch * c, top + m_grid.pictureTop, m_grid.picture,
                        m_grid.picture);
        CRect label(4 + m_grid.columnPitch * c, top + labelTop, 65 + m_grid.columnPitch * c, top + labelBottom);
        dc.DrawText(CellLabel(i), &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CPropListWnd::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    UpdateScrollBar();
}

void CPropListWnd::OnLButtonUp(UINT, CPoint point)
{
    const int cell = CellAt(point);
    if (cell < 0)
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    // The click counts only if the direct parent implements IPropListOwner; under another parent
    // it is dropped.
    if (auto* owner = dynamic_cast<IPropListOwner*>(GetParent()))
        OnCellClicked(*owner, cell);
}

void CPropListWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_tooltip.GetSafeHwnd()) {
        const int cell = CellAt(point);
        if (cell >= 0)
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        const CString tip = cell >= 0 ? CellTip(cell) : CString();
        // The tool exists only while the pointer is over a cell with a tip. m_bHasTool records
        // that, so the tool is added once, then only its text changes, and it is removed when
        // there is no tip to show. CurrentTip relies on the same flag.
        if (!tip.IsEmpty()) {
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
    }
    CDialog::OnMouseMove(flags, point);
}

void CPropListWnd::ScrollBy(int code, int track)
{
    CRect client;
    GetClientRect(&client);
    // The position is clamped before the bar sees it; UpdateScrollBar then sets range and position
    // again for the current client height.
    m_nScrollPos = PropListScroll(code, m_nScrollPos, track, m_nContentHeight, client.Height());
    if (m_scrollBar.GetSafeHwnd())
        m_scrollBar.SetPos(m_nScrollPos);
    Invalidate(FALSE);
    UpdateScrollBar();
}

// Codes outside PropScrollCode, such as the end-of-scroll one, leave a position within the limits
// as it is but still repaint.
void CPropListWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollBy(static_cast<int>(code), static_cast<int>(pos)); }

BOOL CPropListWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // Only the sign of the delta counts, so a fast spin and a single notch end alike.
    ScrollBy(delta <= 0 ? kLineDown : kLineUp, 0);
    return TRUE;
}

HBRUSH CPropListWnd::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) { return PopupCtlColorBrush(dc, window, ctlColor); }

BOOL CPropListWnd::PreTranslateMessage(MSG* msg)
{
    // Relayed before the normal handling, so the tooltip can follow the mouse and time its tip.
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}
