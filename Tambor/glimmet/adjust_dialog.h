// The camera's picture-quality window: brightness and contrast sliders that
// act on the preview while they move.
#pragma once

#include "cdialog.h"
#include "csliderctrl.h"

class CGlimmetCamera;

class CGlimmetAdjustDlg : public CDialog {
public:
    CGlimmetAdjustDlg(CGlimmetCamera& camera, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CGlimmetCamera& m_camera;
    CSliderCtrl m_brightness;
    CSliderCtrl m_contrast;
};
