// The mic-queue setup wizard's steps, without the window: which texts,
// pictures, buttons and page each step shows, and where the buttons lead.
// Steps: 0 intro, 1 virtual video, 2 never shown, 3 speaker test,
// 4 microphone test, 5 camera, 6 done.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

struct WizardText {
    bool shown = false;
    CString text;
    RECT place{}; // left, top, right, bottom in client pixels
    COLORREF color = RGB(0, 0, 0);
    bool bold = false;
};

struct WizardButton {
    bool shown = true;
    bool enabled = true;
    CString text;
};

enum class WizardPage { None, Speaker, Microphone, Video };

struct WizardStepView {
    WizardText texts[3]; // controls 1036, 1037, 1038
    std::vector<int> pictures; // picture statics shown
    int raisedPicture = 0;     // shown above the others, or 0
    WizardButton previous, next, cancel; // 1022, 1023, 1024
    WizardPage page = WizardPage::None;
    POINT pageAt{}; // where the video page is shown
    bool waitForInstall = false; // poll until the virtual camera is there
};

class CWizardSteps {
public:
    static constexpr int kFullRun = 0;  // steps 0 to 6
    static constexpr int kShortRun = 1; // steps 3 to 5

    explicit CWizardSteps(int startMode = kFullRun);

    int Current() const { return m_current; }
    int First() const { return m_first; }
    int Last() const { return m_last; }
    int StartMode() const { return m_mode; }

    // The current step; installed tells whether the virtual camera is there.
    WizardStepView View(bool installed) const;

    enum class Move { Stay, Step, Close };
    // The previous and next buttons; Stay when the button is disabled or
    // hidden on this step.
    Move Previous(bool installed);
    Move Next(bool installed);

private:
    int m_mode;
    int m_current;
    int m_first;
    int m_last;
};
