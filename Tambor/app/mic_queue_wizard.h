// The mic-queue setup wizard: speaker test, microphone test and camera
// choice in steps, driven by the steps model.
#pragma once

#include "microphone_page.h"
#include "skin_dialog.h"
#include "speaker_page.h"
#include "vellum.h"
#include "video_device_page.h"
#include "wizard_steps.h"

#include <memory>

// A modal dialog that owns its pages. The page accessors hand out the live objects, not copies:
// the microphone and speaker pages last as long as the wizard, the video page for one step.
class CMicQueueWizard : public CSkinDialog {
public:
    static const DialogResource kTemplate;
    explicit CMicQueueWizard(CWnd* parent = nullptr);
    ~CMicQueueWizard() override;

    // Read once, during initialisation; calling it on an open wizard leaves the steps as they are.
    void SetStartMode(int mode) { m_startMode = mode; }
    const CWizardSteps& Steps() const { return m_steps; }
    CMicrophonePage& MicrophonePage() { return m_microphone; }
    CSpeakerPage& SpeakerPage() { return m_speaker; }
    // Null outside the video step. The next ShowStep destroys the page, so don't keep the pointer.
    CVideoDevicePage* VideoPage() { return m_video.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnCancelButton();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowStep();

    int m_startMode = CWizardSteps::kFullRun;
    CWizardSteps m_steps;
    CMicrophonePage m_microphone;
    CSpeakerPage m_speaker;
    // Held by pointer because it is replaced on each entry, unlike its two neighbours.
    std::unique_ptr<CVideoDevicePage> m_video;
    CUINoRegularButtonTemplate m_previous, m_next, m_cancel;
    CColorStatic m_texts[3];
    CFont m_font;
};
