// The popup dialog base of most dialogs: the popup frame, the body and an
// optional bottom button bar, skin control colours, close by the system
// close command.
#pragma once

#include "dialog_base.h"

class CDialogPopup : public CDialogBase {
    DECLARE_DYNAMIC(CDialogPopup)
public:
    CDialogPopup(UINT templateId, CWnd* parent = nullptr);

    // The body: inside the borders, below the caption, above the bottom
    // bar; returns the bottom border plus the bottom bar height.
    virtual int GetClientArea(RECT* rect);
    // The body inset by 5 pixels.
    virtual int GetInnerArea(RECT* rect);
    void OnPaintBackground(CDC* dc) override;

protected:
    void DoDataExchange(CDataExchange* dx) override {}
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

    int m_nExtraTopInset = 0;
    int m_nBottomBarHeight = 31;
};
