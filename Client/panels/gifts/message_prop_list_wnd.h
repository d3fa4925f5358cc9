// The message-prop dialog's list: the dear props of the gift category, each
// a radio button under its picture, three to a row; one is chosen.
#pragma once

#include "cbutton.h"
#include "cdialog.h"
#include "ctooltipctrl.h"
#include "prop_records.h"
#include "skin_picture.h"
#include "skin_scroll_bar.h"

#include <list>
#include <memory>
#include <vector>

constexpr UINT IDD_STAGE_LIST = 340;

// The dialog that embeds the list, told the prop chosen.
class IStageListOwner {
public:
    virtual ~IStageListOwner() = default;
    virtual void SetChosenProp(LONG propId, int flag) = 0;
};

class CWndStageList : public CDialog {
public:
    static const DialogResource kTemplate;
    static constexpr UINT kFirstButton = 61202;

    // `props`: the catalogue the room's gift bar holds (null: none).
    CWndStageList(CWnd* parent, IStageListOwner* owner, const std::list<PropInfo>* props);
    ~CWndStageList() override;
    BOOL CreateList(CWnd* parent);

    size_t ButtonCount() const { return m_buttons.size(); }
    CButton* Button(size_t index) const { return index < m_buttons.size() ? m_buttons[index].get() : nullptr; }
    LONG ButtonProp(size_t index) const { return index < m_propIds.size() ? m_propIds[index] : 0; }
    int GetContentHeight() const { return m_nContentHeight; }
    // Checks button k (1-based) and tells the owner.
    void Choose(int k);
    CString TipAt(CPoint point) const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceButtons();
    void UpdateScrollBar();

    IStageListOwner* m_pOwner;
    const std::list<PropInfo>* m_pProps;
    std::vector<std::unique_ptr<CButton>> m_buttons;
    std::vector<LONG> m_propIds;
    std::vector<std::unique_ptr<CSkinPicture>> m_pictures;
    int m_nContentHeight = 70, m_nScrollPos = 0;
    bool m_bScrollBarBusy = false, m_bHasTool = false;
    CSkinScrollBar m_scrollBar;
    CToolTipCtrl m_tooltip;
};
