// The settings dialog's page list: owner-drawn rows, each with its icon of
// the skin's six-icon strip, a hover highlight when a row picture is set,
// and the selected row in bold.
#pragma once

#include "clistbox.h"

class CSkinListBox : public CListBox {
public:
    CSkinListBox() = default;
    ~CSkinListBox() override;
    int GetCurSel() const { return CListBox::GetCurSel(); }
    // The row holding the client point, or -1.
    int ItemFromPoint(int x, int y) const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override { item->itemHeight = 28; }

    HBITMAP m_hRowPicture = nullptr; // owned; two rows: hot, selected
    int m_nHot = -1;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // look: -1 normal, 0 hot, 1 selected.
    void DrawRow(CDC* dc, int i, const CRect& row, int look);
    void DrawIcon(CDC* dc, int i, const CRect& row);
    void Redraw(int i, int look);
};
