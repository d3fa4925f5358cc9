/*
 * Walks the user through the wizard's steps. The steps model decides the page, the texts and the
 * button states, and ShowStep turns that view into windows. Previous and Next ask the model to
 * move, passing whether the virtual camera is installed, and redraw after a real move. The
 * microphone and speaker pages are created once and then shown or hidden, while the video page is
 * built anew on each entry. On the step that waits for the installation, a timer polls once a
 * second and enables Next when the camera appears.
 */
#include "mic_queue_wizard.h"

#include "skinning.h"
#include "tambor_app.h"
#include "virtual_camera.h"

namespace {

enum { IDD_WIZARD = 134, IDC_PREVIOUS = 1022, IDC_NEXT = 1023, IDC_CANCEL = 1024, IDC_TEXT_FIRST = 1036,
       IDC_PICTURE_FIRST = 1039 };
constexpr UINT_PTR kInstallTimer = 61403;
// Indexed by the picture control's offset from IDC_PICTURE_FIRST; the values match the places in
// the template.
constexpr POINT kPicturePlaces[7] = {{20, 78}, {225, 53}, {16, 59}, {18, 106}, {31, 61}, {220, 65}, {25, 32}};

} // namespace

const DialogResource CMicQueueWizard::kTemplate(
    {IDD_WIZARD, 400, 379, WS_POPUP, u"排麦向导",
     {{WC_STATIC, IDC_TEXT_FIRST, u"", 20, 64, 300, 14},
      {WC_STATIC, IDC_TEXT_FIRST + 1, u"", 20, 92, 300, 14},
      {WC_STATIC, IDC_TEXT_FIRST + 2, u"", 20, 271, 300, 14},
      {WC_STATIC, IDC_PICTURE_FIRST, u"", 20, 78, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 1, u"", 225, 53, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 2, u"", 16, 59, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 3, u"", 18, 106, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 4, u"", 31, 61, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 5, u"", 220, 65, 1, 1},
      {WC_STATIC, IDC_PICTURE_FIRST + 6, u"", 25, 32, 1, 1},
      {WC_BUTTON, IDC_CANCEL, u"取消", 58, 334, 70, 22},
      {WC_BUTTON, IDC_PREVIOUS, u"上一步", 166, 334, 70, 22},
      {WC_BUTTON, IDC_NEXT, u"下一步", 274, 334, 70, 22}}});

BEGIN_MESSAGE_MAP(CMicQueueWizard, CSkinDialog)
ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_NEXT, OnNext)
ON_BN_CLICKED(IDC_CANCEL, OnCancelButton)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMicQueueWizard::CMicQueueWizard(CWnd* parent)
    : CSkinDialog(kTemplate, parent), m_speaker(TheTamborApp().options.programFolder)
{
}

CMicQueueWizard::~CMicQueueWizard() = default;

BOOL CMicQueueWizard::OnInitDialog()
{
    SetWindowPos(nullptr, 0, 0, 400, 379, SWP_NOMOVE | SWP_NOZORDER);
    const TamborCommandLine& options = TheTamborApp().options;
    SetFrameInfo(u"排麦向导", options.programFolder, options.skinFolder, FALSE, FALSE, u"");
    SetFrameOptions(TRUE, FALSE);
    CSkinDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    // Built here and not in the constructor, because the start mode is set between construction
    // and DoModal.
    m_steps = CWizardSteps(m_startMode);
    for (auto [button, id] : {std::pair{&m_cancel, int(IDC_CANCEL)}, {&m_previous, int(IDC_PREVIOUS)},
                              {&m_next, int(IDC_NEXT)}}) {
        SkinControl(*button, this, id, u"CommonMinBut", RGB(26, 111, 196));
        button->SetBtnTextColor(RGB(15, 66, 117));
    }
    m_cancel.MoveWindow(58, 334, 70, 22);
    m_previous.MoveWindow(166, 334, 70, 22);
    m_next.MoveWindow(274, 334, 70, 22);
    for (int i = 0; i < 3; ++i)
        SkinText(m_texts[i], this, IDC_TEXT_FIRST + i);
    // Both pages must have windows before ShowStep runs, since it hides them on every call.
    m_microphone.Create(CMicrophonePage::kTemplate.Id(), this);
    m_microphone.MoveWindow(13, 120, 360, 115);
    m_speaker.Create(CSpeakerPage::kTemplate.Id(), this);
    m_speaker.MoveWindow(13, 142, 360, 115);
    for (int i = 0; i < 7; ++i)
        if (CWnd* picture = GetDlgItem(IDC_PICTURE_FIRST + i))
            picture->MoveWindow(kPicturePlaces[i].x, kPicturePlaces[i].y, 1, 1);
    ShowStep();
    // The flags keep place and size, so the zeros are ignored and just the z-order changes: the
    // wizard stays above ordinary windows.
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

// First takes down whatever the last step left, then builds the new step from the model's view. It
// therefore needs no knowledge of the step it came from and also serves for the first one.
void CMicQueueWizard::ShowStep()
{
    const bool installed = IsVirtualCameraInstalled();
    const WizardStepView view = m_steps.View(installed);

    for (int i = 0; i < 7; ++i)
        if (CWnd* picture = GetDlgItem(IDC_PICTURE_FIRST + i))
            picture->ShowWindow(SW_HIDE);
    m_microphone.ShowWindow(SW_HIDE);
    m_speaker.ShowWindow(SW_HIDE); // stops the test sound
    // The window goes before its object, so that the messages of its destruction still reach a
    // whole page. The handle is null when Create had failed.
    if (m_video && m_video->m_hWnd)
        m_video->DestroyWindow();
    m_video.reset();
    // The timer belongs to the waiting step alone; it is set again below if the new view asks for
    // it.
    KillTimer(kInstallTimer);

    for (auto [button, state] : {std::pair{&m_previous, &view.previous}, {&m_next, &view.next},
                                 {&m_cancel, &view.cancel}}) {
        button->SetWindowText(state->text);
        button->EnableWindow(state->enabled);
        button->ShowWindow(state->shown ? SW_SHOW : SW_HIDE);
    }
    for (int i = 0; i < 3; ++i) {
        const WizardText& t = view.texts[i];
        // Hidden while it changes; a text the view doesn't show simply stays that way.
        m_texts[i].ShowWindow(SW_HIDE);
        m_texts[i].SetBold(t.bold);
        m_texts[i].SetColor(t.color, RGB(255, 255, 255), RGB(255, 255, 255));
        if (!t.shown)
            continue;
        m_texts[i].SetWindowText(t.text);
        // The view gives edges, MoveWindow wants a size: a text from x 20 to x 320 becomes 300
        // wide.
        m_texts[i].MoveWindow(t.place.left, t.place.top, t.place.right - t.place.left, t.place.bottom - t.place.top);
        m_texts[i].ShowWindow(SW_SHOW);
    }
    // The pictures have nothing of their own to show.
    switch (view.page) {
    case WizardPage::Speaker: m_speaker.ShowWindow(SW_SHOW); break;
    case WizardPage::Microphone: m_microphone.ShowWindow(SW_SHOW); break;
    case WizardPage::Video:
        // Each entry makes a fresh page, which loads the library again.
        m_video = std::make_unique<CVideoDevicePage>();
        // After a failed Create the page object stays without a window, and the step shows its
        // texts and buttons alone.
        if (m_video->Create(CVideoDevicePage::kTemplate.Id(), this)) {
            m_video->MoveWindow(view.pageAt.x, view.pageAt.y, 325, 225);
            m_video->ShowWindow(SW_SHOW);
        }
        break;
    case WizardPage::None: break;
    }
    if (view.waitForInstall)
        SetTimer(kInstallTimer, 1000, nullptr);
    // Repaints the frame where controls were moved or hidden.
    Invalidate();
}

void CMicQueueWizard::OnPrevious()
{
    // Any answer but Step leaves the present page, and a sound or preview running on it,
    // untouched.
    if (m_steps.Previous(IsVirtualCameraInstalled()) == CWizardSteps::Move::Step)
        ShowStep();
}

void CMicQueueWizard::OnNext()
{
    // The installed state is asked anew on each click, as the user may install the camera while
    // the wizard is open. Close, the answer after the last step, ends the wizard the same way as
    // the cancel button.
    switch (m_steps.Next(IsVirtualCameraInstalled())) {
    case CWizardSteps::Move::Step: ShowStep(); break;
    case CWizardSteps::Move::Close: OnFrameClose(); break;
    case CWizardSteps::Move::Stay: break;
    }
}

void CMicQueueWizard::OnCancelButton()
{
    OnFrameClose();
}

void CMicQueueWizard::OnTimer(UINT_PTR id)
{
    // The step is checked as well as the timer, so that a tick arriving after the user has moved
    // on can't enable Next on another step. Until the camera is found the timer keeps running;
    // then it has done its work.
    if (id == kInstallTimer && m_steps.Current() == 5 && IsVirtualCameraInstalled()) {
        m_next.EnableWindow(TRUE);
        KillTimer(kInstallTimer);
    }
    CSkinDialog::OnTimer(id);
}

void CMicQueueWizard::OnDestroy()
{
    // The wizard can be closed on any step, so both the install timer and the video page may still
    // be alive here.
    KillTimer(kInstallTimer);
    if (m_video && m_video->m_hWnd)
        m_video->DestroyWindow();
    m_video.reset();
    CSkinDialog::OnDestroy();
}
