/*
 * Lays one reusable edit control over the cell under a double click and writes its text back when
 * the edit ends. m_nEditRow and m_nEditColumn name the open cell and are both -1 when none is
 * open. OnLButtonDblClk finds the cell through CellAt and hands it to BeginEdit. Enter and presses
 * in the list go to EndEdit, Escape to CancelEdit, and EndEdit itself finishes through CancelEdit,
 * so the reset happens in one place.
 */
#include "list_edit_ctrl.h"

#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CListEditCtrl, CListCtrlEx)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

bool CListEditCtrl::CellAt(CPoint point, int& row, int& column) const
{
    // Callers may use row and column only after a true return; on false they can hold -1 or a
    // value past the last column.
    row = HitTest(point);
    if (row < 0)
        return false;
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    for (column = 0; column < columns; ++column) {
        CRect cell;
        if (GetSubItemRect(row, column, LVIR_BOUNDS, cell) && point.x >= cell.left && point.x < cell.right)
            return true;
    }
    return false;
}

void CListEditCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, column = -1;
    if (point.x > kFixedLeft && CellAt(point, row, column))
        BeginEdit(row, column);
    CListCtrlEx::OnLButtonDblClk(flags, point);
}

// The first press of the double click has already passed through OnLButtonDown, so an earlier edit
// is stored before these fields are overwritten.
void CListEditCtrl::BeginEdit(int row, int column)
{
    m_nEditRow = row;
    m_nEditColumn = column;
    // The editor is created on first use and then only hidden, so its handle tells that some edit
    // has taken place, not that one is open.
    if (!m_editor.GetSafeHwnd()) {
        m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(0, 0, 0, 0), this, kEditorId);
        m_editor.SetBkColor(g_SkinManager.ListBackColor);
        m_editor.SetFont(GetFont());
        m_editor.LimitText(kMaxLength);
    }
    CRect cell;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    // The editor sits just inside the cell: one at (40, 20), 100 wide and 18 high, gives an editor
    // at (41, 21) of 98 by 15.
    m_editor.MoveWindow(cell.left + 1, cell.top + 1, cell.Width() - 2, cell.Height() - 3);
    m_editor.SetWindowText(GetItemText(row, column));
    m_editor.ShowWindow(SW_SHOW);
    m_editor.SetFocus();
    const int end = m_editor.GetWindowTextLength();
    m_editor.SetSel(end, end);
}

void CListEditCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // With no cell open EndEdit merely resets, so this can run on every press in the list.
    if (m_editor.GetSafeHwnd()) {
        m_editor.ShowWindow(SW_HIDE);
        EndEdit();
    }
    CListCtrlEx::OnLButtonDown(flags, point);
}

void CListEditCtrl::EndEdit()
{
    if (m_nEditRow < 0 || m_nEditColumn < 0 || !m_editor.GetSafeHwnd()) {
        CancelEdit();
        return;
    }
    CString text;
    m_editor.GetWindowText(text);
    SetItemText(m_nEditRow, m_nEditColumn, text);
    // The message carries the cell itself because it is posted: by the time the parent handles it,
    // CancelEdit has cleared the fields.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LIST_CELL_EDITED, MAKEWPARAM(m_nEditRow, m_nEditColumn), reinterpret_cast<LPARAM>(m_hWnd));
    CancelEdit();
}

void CListEditCtrl::CancelEdit()
{
    if (m_editor.GetSafeHwnd())
        m_editor.ShowWindow(SW_HIDE);
    m_nEditRow = m_nEditColumn = -1;
}

BOOL CListEditCtrl::PreTranslateMessage(MSG* msg)
{
    // The keys are taken before the editor sees them; otherwise Enter would reach a multi-line
    // edit as a line break.
    if (msg->message == WM_KEYDOWN && m_editor.GetSafeHwnd() && msg->hwnd == m_editor.m_hWnd) {
        if (msg->wParam == VK_RETURN) {
            EndEdit();
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            CancelEdit();
            return TRUE;
        }
    }
    return CListCtrlEx::PreTranslateMessage(msg);
}

// The columns keep their widths and order: dragging or double-clicking a
// divider and clicking a column stop here.
BOOL CListEditCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    CHeaderCtrl* own = GetHeaderCtrl();
    // Only the list's own header is held back; a result of 1 makes it refuse the divider drag.
    if (header && own && header->hwndFrom == own->m_hWnd &&
        (header->code == HDN_ITEMCLICK || header->code == HDN_BEGINTRACKW || header->code == HDN_DIVIDERDBLCLICKW)) {
        *result = 1;
        return TRUE;
    }
    return CListCtrlEx::OnNotify(wParam, lParam, result);
}
