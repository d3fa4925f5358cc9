// The settings program's main dialog "高级调节": the three mixing modes, five
// volumes, the microphone boost, and links to the wizard, the system's
// volume control and the camera dialog.
#pragma once

#include "settings_model.h"
#include "skin_dialog.h"
#include "skin_slider.h"
#include "vellum.h"

class CTamborDlg : public CSkinDialog {
public:
    static const DialogResource kTemplate;
    explicit CTamborDlg(CWnd* parent = nullptr, IMixerDeviceSet& devices = GetSystemMixerDevices());
    ~CTamborDlg() override;

    CTamborSettingsModel& Model() { return m_model; }
    CSkinSlider& Slider(int id);
    int CameraChoice() const { return m_cameraChoice; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnModeSing();
    afx_msg void OnModeTalk();
    afx_msg void OnModeMusic();
    afx_msg void OnBoost();
    afx_msg void OnCloseButton();
    afx_msg void OnAudioWizard();
    afx_msg void OnMoreVolume();
    afx_msg void OnVideoDevice();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void InitVolumeControls();
    void ShowRadio(int id);

    CTamborSettingsModel m_model;
    CSkinSlider m_sliders[5];
    CColorStatic m_links[4];
    CUINoRegularButtonTemplate m_close;
    CUIButtonTemplate m_radios[3];
    CColorStatic m_headings[3];
    CColorStatic m_labels[5];
    CUIButtonTemplate m_boost;
    int m_cameraChoice = -1;
    CFont m_font;
};
