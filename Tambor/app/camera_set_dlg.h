// The camera dialog of the main settings dialog: the camera list (without
// the blocked cameras), its preview and the picture-quality adjustment.
#pragma once

#include "glimmet_api.h"
#include "skin_dialog.h"
#include "vellum.h"

class CCameraSetDlg : public CSkinDialog {
public:
    static const DialogResource kTemplate;
    explicit CCameraSetDlg(CWnd* parent = nullptr);

    // The device index of the camera chosen when the dialog ended with OK,
    // -1 before: the same number a selection posts.
    int SelectedCamera() const { return m_selected; }
    GlimmetApi& Library() { return m_library; }
    CSkinComboBox m_cameras;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdjust();
    afx_msg void OnSelChange();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillCameraList();

    int m_selected = -1;
    GlimmetApi m_library;
    CColorStatic m_label;
    CColorStatic m_tip;
    CUINoRegularButtonTemplate m_ok, m_cancel, m_adjust;
    CFont m_font;
};
