// The frame the gift bars' prop lists share: a grid of prop pictures painted
// off-screen, a scroll position added to every hit test, a tip naming the
// prop under the pointer, and a click that hands the prop to the bar. The
// members say what a cell holds and how it is drawn.
#pragma once

#include "cdialog.h"
#include "ctooltipctrl.h"
#include "prop_list_layout.h"
#include "skin_picture.h"
#include "skin_scroll_bar.h"

#include <memory>

constexpr UINT IDD_PROP_LIST = 350;

// The gift bar as its lists see it.
class IPropListOwner {
public:
    virtual ~IPropListOwner() = default;
    virtual void OnPropChosen(LONG propId) = 0;
    virtual void SendPackageProp(LONG propId) = 0;
};

class CPropListWnd : public CDialog {
public:
    static const DialogResource kTemplate;

    CPropListWnd(CWnd* owner, const PropGrid& grid, bool newLook);
    ~CPropListWnd() override;

    // Creates the hidden child page.
    BOOL CreatePage(CWnd* parent);
    // Hides the bar while everything fits, else sets its range.
    void UpdateScrollBar();
    int GetContentHeight() const { return m_nContentHeight; }
    int GetScrollPosition() const { return m_nScrollPos; }
    // The cell index under a client point, or -1.
    int CellAt(CPoint point) const;
    CString TipAt(CPoint point) const;
    // The tip the tooltip holds now (empty when it has no tool).
    CString CurrentTip() const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The cells the grid shows, in grid order.
    virtual int ShownCells() const = 0;
    virtual CSkinPicture* CellPicture(int cell) const = 0;
    virtual CString CellLabel(int cell) const = 0;
    virtual CString CellTip(int cell) const = 0;
    virtual void OnCellClicked(IPropListOwner& owner, int cell) = 0;
    // Drawn over the background when there are no cells.
    virtual void DrawEmpty(CDC&, const CRect&) {}

    void SetContentHeight(int height) { m_nContentHeight = height; }
    const PropGrid* GridOf() const { return &m_grid; }
    // The picture of a prop file under the program folder, or the default one.
    static std::unique_ptr<CSkinPicture> LoadCellPicture(const CString& relativePath);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc, const CRect& client);
    void ScrollBy(int code, int track);

    const PropGrid& m_grid;
    bool m_bNewLook;
    int m_nContentHeight = 0;
    int m_nScrollPos = 0;
    bool m_bScrollBarBusy = false;
    CToolTipCtrl m_tooltip;
    bool m_bHasTool = false;
    CSkinScrollBar m_scrollBar;
    CSkinPicture m_cellBackground; // the new look's cell plate
};
