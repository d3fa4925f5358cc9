// The skinned header of the report list: the whole header painted from the
// skin's pictures (background, splitters, a sort arrow on the sorted column)
// with the skin's font and text colour; its height can be fixed.
#pragma once

#include "cheaderctrl.h"

class CSkinHeaderCtrl : public CHeaderCtrl {
public:
    CSkinHeaderCtrl();
    // The message font at weight 700 (bold) or 400; turns custom paint on.
    void SetBold(BOOL bold);
    // Returns the previous sort column; the column's item becomes owner drawn.
    int SetSortArrow(int column, BOOL ascending);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BOOL m_bCustomPaint = TRUE;
    BOOL m_bBold = FALSE;
    CFont m_font;
    int m_nHeight = 0; // above 0: the header's height instead of its own
    int m_nSortColumn = -1;
    BOOL m_bAscending = TRUE;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The header as the skin draws it, into dc (only one item when item >= 0).
    void Paint(CDC* dc, int item);
};
