/*
 * Runs the main settings dialog, which turns clicks and slider moves into calls on the settings
 * model and opens the wizard, the volume control and the camera dialog. Initialisation subclasses
 * the sliders, opens the model and loads its scales, then skins the remaining controls and shows
 * the model's mode and boost. The five sliders are found through one table that ties a control id
 * to an index and a place. If the mixer doesn't open, the dialog still appears, with bare sliders
 * and the boost box unticked.
 */
#include "tambor_dlg.h"

#include "about_dlg.h"
#include "camera_notice.h"
#include "camera_set_dlg.h"
#include "cmenu.h"
#include "gdi.h"
#include "mic_queue_wizard.h"
#include "process.h"
#include "skinning.h"
#include "system_menu.h"
#include "tambor_app.h"
#include "tambor_resources.h"
#include "textconv.h"
#include "window_icon.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using M = CTamborSettingsModel;

enum { IDD_TAMBOR = 102, IDC_HEADING_MODE = 1000, IDC_HEADING_PLAYBACK = 1004, IDC_HEADING_RECORDING = 1009,
       IDC_CLOSE = 1012, IDC_LABEL_FIRST = 1013, IDC_WIZARD = 1018, IDC_MORE = 1019, IDC_NEWBIE = 1020,
       IDC_VIDEO = 1021 };
// A system menu command must keep its low four bits clear, since Windows uses them itself; 16 is
// 0x10.
constexpr UINT IDM_ABOUTBOX = 16;

struct SliderPlace {
    int id;
    int x, y;
};
// The order counts: entry i describes m_sliders[i]. The id is what the model and the messages
// know, the index what the dialog stores.
constexpr SliderPlace kSliderPlaces[5] = {{M::kMasterSlider, 74, 185},  {M::kWaveOutSlider, 74, 213},
                                          {M::kPlaybackMicSlider, 74, 244}, {M::kMixSlider, 95, 305},
                                          {M::kRecordMicSlider, 95, 331}};

// The system's volume control: pavucontrol when the PATH has it.
std::string FindVolumeControl()
{
    const char* path = std::getenv("PATH");
    // An unset PATH is treated like an empty one, and the search finds nothing.
    std::string rest = path ? path : "";
    size_t start = 0;
    // Cuts the PATH at its colons. With "/usr/bin:/bin" the first colon is at 8, giving
    // "/usr/bin"; start becomes 9, no further colon is found, and "/bin" is the last folder.
    // Equality is allowed for a PATH ending in a colon, where start reaches the length and the
    // last piece is empty.
    while (start <= rest.size()) {
        const size_t end = rest.find(':', start);
        const std::string folder = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // By Unix custom an empty entry means the current folder, which is not searched here.
        if (!folder.empty()) {
            const std::string candidate = folder + "/pavucontrol";
            // The first folder with an executable file of that name wins, as in a shell.
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Empty means not found; the caller then starts nothing.
    return {};
}

} // namespace

const DialogResource CTamborDlg::kTemplate(
    {IDD_TAMBOR, 402, 440, WS_POPUP | WS_SYSMENU, u"高级调节",
     {{WC_STATIC, IDC_HEADING_MODE, u"请根据您的需要进行选择:", 28, 47, 200, 14},
      {WC_BUTTON, M::kSingRadio, u"在麦上唱歌，打开混音 (麦克风与伴奏)", 28, 75, 340, 20,
       WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP},
      {WC_BUTTON, M::kTalkRadio, u"在麦上对话，只需要麦克风声音", 28, 103, 340, 20, WS_VISIBLE | BS_AUTORADIOBUTTON},
      {WC_BUTTON, M::kMusicRadio, u"只在麦上放歌，混音 (配乐)麦克风静音", 28, 131, 340, 20,
       WS_VISIBLE | BS_AUTORADIOBUTTON},
      {WC_STATIC, IDC_HEADING_PLAYBACK, u"播放源控制:", 28, 156, 100, 14},
      {WC_STATIC, IDC_LABEL_FIRST, u"总音量", 28, 185, 40, 14},
      {TRACKBAR_CLASS, M::kMasterSlider, u"", 74, 185, 119, 14},
      {WC_STATIC, IDC_LABEL_FIRST + 1, u"伴奏", 28, 213, 40, 14},
      {TRACKBAR_CLASS, M::kWaveOutSlider, u"", 74, 213, 119, 14},
      {WC_STATIC, IDC_LABEL_FIRST + 2, u"麦克风", 28, 244, 40, 14},
      {TRACKBAR_CLASS, M::kPlaybackMicSlider, u"", 74, 244, 119, 14},
      {WC_BUTTON, M::kBoostBox, u"加强", 210, 241, 55, 20, WS_VISIBLE | BS_CHECKBOX},
      {WC_STATIC, IDC_HEADING_RECORDING, u"录音源控制:", 28, 277, 100, 14},
      {WC_STATIC, IDC_LABEL_FIRST + 3, u"立体声混音", 28, 305, 64, 14},
      {TRACKBAR_CLASS, M::kMixSlider, u"", 95, 305, 119, 14},
      {WC_STATIC, IDC_LABEL_FIRST + 4, u"麦克风", 28, 331, 64, 14},
      {TRACKBAR_CLASS, M::kRecordMicSlider, u"", 95, 331, 119, 14},
      {WC_STATIC, IDC_WIZARD, u"音频调节向导", 28, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
      {WC_STATIC, IDC_MORE, u"更多音量调节", 130, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
      {WC_STATIC, IDC_NEWBIE, u"进新手房", 224, 369, 60, 14, SS_NOTIFY},
      {WC_STATIC, IDC_VIDEO, u"打开本地视频", 283, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
      {WC_BUTTON, IDC_CLOSE, u"关 闭", 304, 404, 70, 22}}});

BEGIN_MESSAGE_MAP(CTamborDlg, CSkinDialog)
ON_WM_SYSCOMMAND()
ON_BN_CLICKED(M::kSingRadio, OnModeSing)
ON_BN_CLICKED(M::kTalkRadio, OnModeTalk)
ON_BN_CLICKED(M::kMusicRadio, OnModeMusic)
ON_BN_CLICKED(M::kBoostBox, OnBoost)
ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
ON_STN_CLICKED(IDC_WIZARD, OnAudioWizard)
ON_STN_CLICKED(IDC_MORE, OnMoreVolume)
ON_STN_CLICKED(IDC_VIDEO, OnVideoDevice)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CTamborDlg::CTamborDlg(CWnd* parent, IMixerDeviceSet& devices) : CSkinDialog(kTemplate, parent), m_model(devices) {}

CTamborDlg::~CTamborDlg() = default;

// Looks the id up in the table. An unknown id yields the first slider, the master volume, so the
// reference is valid in any case.
CSkinSlider& CTamborDlg::Slider(int id)
{
    for (int i = 0; i < 5; ++i)
        if (kSliderPlaces[i].id == id)
            return m_sliders[i];
    return m_sliders[0];
}

BOOL CTamborDlg::OnInitDialog()
{
    SetWindowPos(nullptr, 0, 0, 402, 440, SWP_NOMOVE | SWP_NOZORDER);
    const TamborCommandLine& options = TheTamborApp().options;
    SetFrameInfo(u"高级调节", options.programFolder, options.skinFolder, FALSE, FALSE, u"");
    SetFrameOptions(TRUE, FALSE);
    CSkinDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    CenterWindow();

    // FALSE gives this window its own copy of the system menu, so the about entry doesn't show up
    // in other windows.
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, u"关于 Tambor(&A)...");
    }
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME));
    SetWindowIcon(m_hWnd, icon, TRUE);
    SetWindowIcon(m_hWnd, icon, FALSE);

    // Before InitVolumeControls, which gives the sliders their bitmaps and positions and needs
    // them attached.
    for (int i = 0; i < 5; ++i)
        m_sliders[i].SubclassDlgItem(kSliderPlaces[i].id, this);
    InitVolumeControls();

    SkinControl(m_close, this, IDC_CLOSE, u"CommonMinBut", RGB(26, 111, 196));
    m_close.SetBtnTextColor(RGB(15, 66, 117));
    const int radios[3] = {M::kSingRadio, M::kTalkRadio, M::kMusicRadio};
    for (int i = 0; i < 3; ++i)
        SkinControl(m_radios[i], this, radios[i], u"CommonRadio", RGB(255, 255, 255));
    SkinControl(m_boost, this, M::kBoostBox, u"CommonCheck", RGB(255, 255, 255), 33);
    // The model is asked about the boost only when it is open.
    m_boost.SetCheck(m_model.IsOpen() && m_model.IsBoostOn() ? BST_CHECKED : BST_UNCHECKED);
    ShowRadio(m_model.SelectedRadio());

    const int headings[3] = {IDC_HEADING_MODE, IDC_HEADING_PLAYBACK, IDC_HEADING_RECORDING};
    for (int i = 0; i < 3; ++i) {
        SkinText(m_headings[i], this, headings[i], RGB(0, 0, 0), true);
        // Measured after font and bold are set, because bold text is wider.
        m_headings[i].FitToText();
    }
    for (int i = 0; i < 5; ++i) {
        SkinText(m_labels[i], this, IDC_LABEL_FIRST + i);
        m_labels[i].FitToText();
    }
    // Placed after their pictures made them 119 x 9.
    for (int i = 0; i < 5; ++i)
        m_sliders[i].MoveWindow(kSliderPlaces[i].x, kSliderPlaces[i].y, 119, 14);
    const int links[4] = {IDC_WIZARD, IDC_MORE, IDC_NEWBIE, IDC_VIDEO};
    for (int i = 0; i < 4; ++i) {
        // Plain statics made to look like links. They report clicks thanks to SS_NOTIFY in the
        // template; without that style the handlers would stay silent.
        m_links[i].SubclassDlgItem(links[i], this);
        m_links[i].SetColor(RGB(0, 68, 221), RGB(255, 255, 255), RGB(255, 255, 255));
        m_links[i].SetFontUnline(TRUE);
        m_links[i].FitToText();
    }
    // No task bar button.
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    return TRUE;
}

// Opens the mixer and loads each slider's scale. When opening fails it returns quietly, and the
// sliders keep their default look and range.
void CTamborDlg::InitVolumeControls()
{
    if (!m_model.Open())
        return;
    for (int i = 0; i < 5; ++i) {
        CSkinSlider& slider = m_sliders[i];
        slider.SetThumbBitmap(IDB_SLIDER_THUMB, 17, 9);
        slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
        // A control the system lacks gives no scale, and its slider stays at the defaults while
        // the others are set. Range before position, for a trackbar clamps to its current range.
        if (const std::optional<SliderScale> scale = m_model.Slider(kSliderPlaces[i].id)) {
            slider.SetRange(scale->minimum, scale->maximum);
            slider.SetPageSize(scale->page);
            slider.SetPos(scale->position);
        }
    }
}

// Ticks the radio with this id and clears the others; an id that matches none clears all three.
void CTamborDlg::ShowRadio(int id)
{
    for (CUIButtonTemplate& radio : m_radios)
        radio.SetCheck(radio.GetDlgCtrlID() == id ? BST_CHECKED : BST_UNCHECKED);
}

void CTamborDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows may use the low four bits, so they are masked off: 0x12 & 0xFFF0 is 0x10, which
    // still means the about entry. Everything else goes to the base class, which handles closing
    // and moving.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    CSkinDialog::OnSysCommand(id, lParam);
}

void CTamborDlg::OnModeSing()
{
    // The radios have the automatic style, which moves the tick, so the mode handlers just tell
    // the model.
    m_model.SelectMode(M::kSingRadio);
}

void CTamborDlg::OnModeTalk()
{
    m_model.SelectMode(M::kTalkRadio);
}

void CTamborDlg::OnModeMusic()
{
    m_model.SelectMode(M::kMusicRadio);
}

void CTamborDlg::OnBoost()
{
    // The box has the plain check style and doesn't tick itself, so the click is turned into the
    // opposite state here: a ticked box gives false, is cleared, and the boost goes off.
    const bool ticked = m_boost.GetCheck() != BST_CHECKED;
    m_boost.SetCheck(ticked ? BST_CHECKED : BST_UNCHECKED);
    m_model.SetBoost(ticked);
}

void CTamborDlg::OnCloseButton()
{
    OnFrameClose();
}

void CTamborDlg::OnAudioWizard()
{
    CMicQueueWizard wizard(this);
    // Must come before DoModal, where the steps are built; otherwise the wizard would take its
    // default, the full run.
    wizard.SetStartMode(CWizardSteps::kShortRun);
    wizard.DoModal();
}

void CTamborDlg::OnMoreVolume()
{
    // Searched on each click, so a program installed meanwhile is found without a restart.
    const std::string program = FindVolumeControl();
    if (!program.empty())
        ShellExecuteW(m_hWnd, u"open", CString(Utf8ToWide(program)), u"", nullptr, SW_SHOWNORMAL);
}

void CTamborDlg::OnVideoDevice()
{
    const TamborCommandLine& options = TheTamborApp().options;
    CCameraSetDlg dialog(this);
    // The dialog loads the camera library and block list from its skin folder while initialising
    // and doesn't set that folder itself, so the frame info has to go in first.
    dialog.SetFrameInfo(u"视频设备", options.programFolder, options.skinFolder, FALSE, FALSE, u"");
    if (dialog.DoModal() == IDOK)
        m_cameraChoice = dialog.SelectedCamera();
    // Sent after a cancel too, because the dialog posts each selection at once. If camera 0 was
    // confirmed earlier and the user now picks 2 and cancels, the window has been told 2 and this
    // message brings it back to 0.
    PostCameraChanged(options.notifyWindow, m_cameraChoice);
}

void CTamborDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // Null when the message comes from a scroll bar of the dialog itself. The test in the loop
    // keeps that null from matching a slider that has no window.
    HWND from = bar ? reinterpret_cast<CWnd*>(bar)->m_hWnd : nullptr;
    for (int i = 0; i < 5; ++i)
        if (from && m_sliders[i].m_hWnd == from)
            m_model.MoveSlider(kSliderPlaces[i].id, m_sliders[i].GetPos());
    CSkinDialog::OnHScroll(code, position, bar);
}
