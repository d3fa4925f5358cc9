// The wizard's microphone test: the input level while the user talks, and
// the microphone's recording volume.
#pragma once

#include "cdialog.h"
#include "level_bar.h"
#include "mic_page_model.h"
#include "picture_static.h"
#include "skin_slider.h"
#include "vellum.h"

// Made with Create as a child of the wizard, which places it and shows it on the microphone step.
// The controls get their windows during initialisation, and only if the mixer opens.
class CMicrophonePage : public CDialog {
public:
    static const DialogResource kTemplate;
    // The default is evaluated at each construction, so the system's devices should be set before
    // a page is built.
    explicit CMicrophonePage(IMixerDeviceSet& devices = GetSystemMixerDevices());

    CMicrophonePageModel& Model() { return m_model; }
    CLevelBar m_levelBar;
    CSkinSlider m_slider;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMicrophonePageModel m_model;
    CColorStatic m_title;
    CSkinComboBox m_devices;
    CPictureStatic m_picture;
    // Windows doesn't copy a font given to a control, so it must live as long as the page.
    CFont m_font;
};
