// A tree whose items can each have a text colour and font, a note and a
// member count tag, kept beside the items by their data value; item texts are
// drawn again through custom draw in their own colour and font.
#pragma once

#include "ctreectrl.h"
#include "tree_item_records.h"

class CTreeCtrlEx : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlEx)
public:
    CTreeCtrlEx() = default;
    ~CTreeCtrlEx() override = default;

    // Nothing happens for an item whose data value is 0.
    void SetItemStyle(HTREEITEM item, COLORREF color, CFont* font);
    void SetItemNote(HTREEITEM item, const CString& note);
    BOOL SetItemTag(HTREEITEM item, int tag);
    CString GetItemNote(DWORD_PTR data) const { return m_records.GetNote(data); }
    BOOL HasItemTag(HTREEITEM item) const;
    const TreeItemRecord* RecordOf(HTREEITEM item) const;
    void ClearItemInfo() { m_records.Clear(); }
    void SetImageListFromFile(const CString& path, COLORREF mask, int cellWidth, int cellHeight);

    TreeItemRecords m_records;
    CImageList m_normalImages;

protected:
    afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
