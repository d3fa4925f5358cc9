// The grouped tree of the hall: painted whole into an off-screen bitmap,
// groups as bold headers on a bar, members with hover and selection bars, a
// group's member count after its name, and a marker at the right of leaves.
// Flat fills by default; with skin drawing the bars come from the skin.
#pragma once

#include "group_tree_metrics.h"
#include "tree_ctrl_ex.h"

class CGroupTreeCtrl : public CTreeCtrlEx {
public:
    CGroupTreeCtrl();
    ~CGroupTreeCtrl() override;

    void SetTextColor(COLORREF color) { m_crSelectedGroupText = color; }
    void SetSelectedTextColor(COLORREF color) { m_crSelectedMemberText = color; }
    // Takes the marker picture (the previous one is deleted).
    void SetItemBackground(HBITMAP marker, int imageIndex);
    int GetImageWidth() const;
    BOOL HasItemImage(HTREEITEM item) const;

    virtual void DrawTree(CDC* dc);
    virtual void RecalcMetrics();
    virtual void DrawItems(CDC* dc);
    virtual void DrawItemText(CRect rect, HTREEITEM item, UINT state, CDC* dc);
    // 0 when the item lies below the clip's bottom.
    virtual int DrawItem(CDC* dc, int clipLeft, int clipTop, int clipRight, int clipBottom, DWORD style,
                         HTREEITEM item, CDC* scratch, BOOL erase);
    virtual void OnHover(UINT flags, CPoint point);
    virtual void OnButtonUp(UINT flags, CPoint point);

    GroupTreeMetrics m_metrics;
    CBitmap m_background;  // stretched over the client area when set
    CImageList m_glyphs;   // 0 collapsed, 1 expanded (flat drawing)
    int m_nGlyphHeight = 0, m_nGlyphWidth = 0;
    int m_nItemHeight = 30;
    BOOL m_bSeparatorLines = FALSE;
    int m_nIndent = 4;
    COLORREF m_crText, m_crSelectedMemberText, m_crSelectedGroupText;
    COLORREF m_crBack = 0xFFFFFF;
    CFont m_boldFont, m_normalFont;
    HTREEITEM m_hHotItem = nullptr;
    BOOL m_bRecordColors = TRUE;
    HBITMAP m_hLeafMarker = nullptr; // owned
    int m_nLeafMarkerImage = -1;
    BOOL m_bSkinDrawing = FALSE;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point) { OnButtonUp(flags, point); }
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnButtonUp(flags, point); }
    afx_msg void OnMouseMove(UINT flags, CPoint point) { OnHover(flags, point); }
    afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool IsSelected(HTREEITEM item) const;
    CRect RowBox(const CRect& text);
    void DrawBackground(CDC* dc, const CRect& area);
    void DrawFlatItem(CDC* dc, HTREEITEM item);
    // Text, image and glyph of a row (the bars drawn already); x is where
    // the glyph ends.
    void DrawRowContent(CDC* dc, HTREEITEM item, CRect text, UINT state);
    void DrawLeafMarker(CDC* dc, const CRect& text);
    void MakeFonts();
};
