// A report list whose cells right of the first 38 pixels are edited in place:
// a double click opens an edit over the cell, Enter or a click elsewhere in
// the list stores the text, Escape drops it. The columns keep their widths.
#pragma once

#include "list_ctrl_ex.h"
#include "zw_edit.h"

// Posted to the parent after a cell was stored: wParam MAKEWPARAM(row,
// column), lParam the list window.
constexpr UINT WM_LIST_CELL_EDITED = WM_USER + 2013;

class CListEditCtrl : public CListCtrlEx {
public:
    static constexpr UINT kEditorId = 2362;
    static constexpr int kFixedLeft = 38, kMaxLength = 30;

    // Stores the edited text into its cell and reports it; nothing when no
    // cell is edited.
    void EndEdit();
    // Hides the editor and forgets the cell.
    void CancelEdit();
    int EditedRow() const { return m_nEditRow; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The row and column under a client point; false off the cells.
    bool CellAt(CPoint point, int& row, int& column) const;
    void BeginEdit(int row, int column);

    CZWEdit m_editor;
    int m_nEditRow = -1, m_nEditColumn = -1;
};
