// The skinned report list: owner-drawn rows of a fixed height with an image
// per cell, a skinned header whose clicks sort the rows (by text, or as
// numbers for the numeric columns), flicker-free painting, and the column
// widths written to the profile when the window goes.
#pragma once

#include "clistctrl.h"
#include "list_sort.h"
#include "skin_header_ctrl.h"

#include <vector>

class CListCtrlEx : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlEx)
public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    ListSortState m_sort;         // column -1: not sorted yet
    BOOL m_bSaveColumnWidths = FALSE;
    CString m_strProfileSection, m_strProfileEntry;
    CSkinHeaderCtrl m_header;
    std::vector<int> m_numericColumns;
    int m_nRowHeight = 0;         // 0 or less: the platform's height
    CImageList m_smallImages;

    void AddExtendedStyle(DWORD bits) { SetExtendedStyle(GetExtendedStyle() | bits); }
    // Stores the height and has the rows measured again; the message's result.
    LRESULT SetItemHeight(int height);
    BOOL SetBkColor(COLORREF color);
    int GetSelectedItem() const;
    int GetItemImage(int row) const;
    BOOL SetItemImage(int row, int image);
    void SetNumericColumn(int column);
    void SetImageListFromFile(const CString& path, COLORREF mask);
    // high -1: the last row. 0 when the column is not a header column or
    // low is not below high; 1 after sorting.
    virtual int SortByText(int column, BOOL ascending, int low, int high);
    virtual int SortByNumber(int column, BOOL ascending, int low, int high);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnHeaderClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL SubclassHeader();
    bool IsNumeric(int column) const;
};
