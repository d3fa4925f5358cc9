// Report-style list view: columns under a header, rows with texts, images,
// states and item data. Owner drawn with LVS_OWNERDRAWFIXED (DrawItem per row).
#pragma once

#include "cheaderctrl.h"
#include "cimagelist.h"

// Declares the constants, records and control class of a multi-column list. Callers fill or read
// an item record whose mask names the fields in play, or use the shorter calls for a single text,
// state or data value. Changes come back to the parent as notification records, while owner
// drawing goes to a virtual method. Rows are addressed by index, so inserting, deleting or sorting
// can make a remembered index point to another row.
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
// The last two masks are 4-bit fields holding an image index, not single flags: state image 2 is 2
// << 12 = 0x2000, overlay 1 is 1 << 8 = 0x100.
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_OVERLAYMASK = 0xF00, LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT LVNI_ALL = 0, LVNI_FOCUSED = 1, LVNI_SELECTED = 2;
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2;
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1;
// LVHT_ONITEM is icon | label (2 | 4 = 6), so test it with &, not ==.
constexpr UINT LVHT_NOWHERE = 1, LVHT_ONITEMICON = 2, LVHT_ONITEMLABEL = 4, LVHT_ONITEM = 6;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// Only the fields named by the LVIF_ bits in mask count; of state, only the bits in stateMask.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    // Size of the pszText buffer in characters when text is read; not used when text is set.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LVITEM = LVITEMW;

struct NMLISTVIEW {
    // Must stay first: handlers receive an NMHDR pointer and cast it to this struct.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    // Compare both states to find a transition: a row has just been selected when LVIS_SELECTED is
    // set here and clear in uOldState.
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using NMITEMACTIVATE = NMLISTVIEW;

using POSITION = void*;
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_LISTVIEW, u"", style, rect, parent, id);
    }
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    int InsertItem(int index, LPCWSTR text, int image = -1);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // LVS_OWNERDATA lists hold no items: the owner answers for row i (paint,
    // hit test, tips) and says how many rows there are. InsertItem and
    // DeleteItem then only add or remove a row at an index.
    BOOL SetItemCountEx(int count, DWORD flags = 0);
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    UINT GetItemState(int index, UINT mask) const;
    // Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects the row and leaves
    // its focus alone.
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetItem(LVITEMW* item) const;
    BOOL SetItem(const LVITEMW* item);
    BOOL SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM param);
    int GetNextItem(int start, UINT flags) const;
    // Starts a walk over the selected rows: while the position is not null, GetNextSelectedItem
    // returns a row and advances it.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
    UINT GetSelectedCount() const;
    BOOL EnsureVisible(int index, BOOL partialOK);
    BOOL GetItemRect(int index, RECT* rect, UINT code) const;
    BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // The row and column under a point; -1 for none.
    int SubItemHitTest(CPoint point, int* column) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;
    CHeaderCtrl* GetHeaderCtrl() const;
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF color);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF color);
    // CLR_NONE is accepted without any change. Another colour becomes the background of the whole
    // list, since text has none of its own here.
    BOOL SetTextBkColor(COLORREF color) { return color == CLR_NONE || SetBkColor(color); }
    // By the list view convention compare receives the item data of two rows, not their indexes,
    // with data as third argument.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    BOOL RedrawItems(int first, int last);
    // Both ends of the RedrawItems range are included, so equal ends repaint one row.
    BOOL Update(int index) { return RedrawItems(index, index); }
    virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
