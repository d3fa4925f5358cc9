// The wizard's speaker test: a looping test sound and the speakers' volume.
#pragma once

#include "cdialog.h"
#include "picture_static.h"
#include "skin_slider.h"
#include "speaker_page_model.h"
#include "vellum.h"

// A child page the wizard creates once and keeps across its steps, so the model and its volume
// scale survive while the page is hidden.
class CSpeakerPage : public CDialog {
public:
    static const DialogResource kTemplate;
    // The wizard passes the program folder for the sounds. Player and mixers default to the
    // system's, and a caller can hand in its own.
    CSpeakerPage(const CString& soundFolder, ISoundPlayer& player = GetSystemSoundPlayer(),
                 IMixerDeviceSet& devices = GetSystemMixerDevices());

    CSpeakerPageModel& Model() { return m_model; }
    CSkinSlider m_slider;
    // Takes its label from the model; text set from outside is lost at the next toggle.
    CUINoRegularButtonTemplate m_test;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTest();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CSpeakerPageModel m_model;
    CColorStatic m_title;
    CSkinComboBox m_devices;
    CPictureStatic m_picture;
    CFont m_font;
};
