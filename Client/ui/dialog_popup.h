// The popup dialog base of most dialogs: the popup frame, the body and an
// optional bottom button bar, skin control colours, close by the system
// close command. Asked for them, it makes the standard OK and Cancel
// buttons (skinned dialog buttons, ids IDOK and IDCANCEL) and keeps them at
// the bottom right.
#pragma once

#include "dialog_base.h"
#include "zw_dlg_btn.h"

class CDialogPopup : public CDialogBase {
    DECLARE_DYNAMIC(CDialogPopup)
public:
    enum StandardButtons { kNoButtons, kOkButton, kOkCancelButtons };

    CDialogPopup(UINT templateId, CWnd* parent = nullptr);
    explicit CDialogPopup(const DialogResource& resource, CWnd* parent = nullptr, StandardButtons buttons = kNoButtons);

    // The body: inside the borders, below the caption, above the bottom
    // bar; returns the bottom border plus the bottom bar height.
    virtual int GetClientArea(RECT* rect);
    // The body inset by 5 pixels.
    virtual int GetInnerArea(RECT* rect);
    void OnPaintBackground(CDC* dc) override;

    CZWDlgBtn& OkButton() { return m_btnOK; }
    CZWDlgBtn& CancelButton() { return m_btnCancel; }

protected:
    void DoDataExchange(CDataExchange* dx) override {}
    BOOL OnInitDialog() override;
    // After every size change: the standard buttons bottom right. Windows
    // that place more controls override it and call the base first.
    virtual void LayoutControls();
    void OnFrameResized() override;
    // Sizes the window so that its content area is `body` (never narrower
    // than its visible buttons) and centres it on the screen.
    void SizeToContent(CSize body);
    // Moves a control over the whole content area.
    void FillContentArea(CWnd* control);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

    int m_nExtraTopInset = 0;
    int m_nBottomBarHeight = 31;

private:
    void InitPopup();
    void CreateStandardButtons();

    StandardButtons m_standardButtons = kNoButtons;
    CZWDlgBtn m_btnOK, m_btnCancel;
};
