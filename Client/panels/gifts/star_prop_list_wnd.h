// The star-grab choice dialog's list: one category's props, six to a row,
// of which up to five are ticked; the ticks go into the selection when the
// owner commits them.
#pragma once

#include "cdialog.h"
#include "ctooltipctrl.h"
#include "stage_list_wnd.h"

#include <list>
#include <vector>

// The room's star-grab choice: the prop ids chosen and how many are ticked
// now (the count moves with every click, the ids on commit).
struct StarGrabSelection {
    std::vector<LONG> ids;
    int count = 0;
};

class CWndStarStageSetList : public CDialog {
public:
    static constexpr int kMostChosen = 5;

    CWndStarStageSetList(CWnd* owner, StarGrabSelection& selection);
    ~CWndStarStageSetList() override;
    BOOL CreateList(CWnd* parent);
    // Does nothing without a list; no prop is left out.
    void LoadProps(int category, const std::list<PropInfo>* props);
    void SetRowCount(int rows) { m_nRows = rows; }
    void CommitSelection();
    const std::vector<PropCell>& Cells() const { return m_cells; }
    CString TipAt(CPoint point) const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    StarGrabSelection& m_selection;
    std::vector<PropCell> m_cells;
    std::vector<PropInfo> m_props; // the cells' records, for their tips
    int m_nRows = 0;
    bool m_bHasTool = false;
    CSkinPicture m_cellBackground, m_focus;
    CToolTipCtrl m_tooltip;
};
