// The wizard's camera step: the camera list, its preview, a refresh and the
// picture-quality adjustment; the list waits for the virtual camera.
#pragma once

#include "cdialog.h"
#include "glimmet_api.h"
#include "vellum.h"

class CVideoDevicePage : public CDialog {
public:
    static const DialogResource kTemplate;
    CVideoDevicePage();

    GlimmetApi& Library() { return m_library; }
    CSkinComboBox m_cameras;
    CUINoRegularButtonTemplate m_refresh;
    CUINoRegularButtonTemplate m_adjust;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnRefresh();
    afx_msg void OnAdjust();
    afx_msg void OnSelChange();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();

    CColorStatic m_title;
    CColorStatic m_hint;
    GlimmetApi m_library;
    CFont m_font;
};
