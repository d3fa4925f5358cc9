/*
 * Shows the microphone test as a child page. Initialisation opens the mixer through the model and
 * then dresses the controls and starts the level timer. From there two paths run side by side:
 * each tick reads the input level into the bar, about ten times a second, and each move of the
 * slider goes to the model as the recording volume.
 */
#include "microphone_page.h"

#include "level_meter.h"
#include "skinning.h"
#include "tambor_resources.h"

namespace {

enum { IDD_MICROPHONE = 135, IDC_PICTURE = 1047, IDC_TITLE = 1031, IDC_DEVICES = 1048, IDC_SLIDER = 1049,
       IDC_LEVEL = 1050 };
constexpr UINT_PTR kLevelTimer = 100;

} // namespace

const DialogResource CMicrophonePage::kTemplate(
    {IDD_MICROPHONE, 360, 115, WS_CHILD, u"",
     {{WC_STATIC, IDC_PICTURE, u"", 0, 6, 48, 48},
      {WC_STATIC, IDC_TITLE, u"麦克风(M)", 52, 8, 120, 14},
      {WC_COMBOBOX, IDC_DEVICES, u"", 52, 32, 200, 22, WS_VISIBLE | CBS_DROPDOWNLIST},
      {TRACKBAR_CLASS, IDC_SLIDER, u"", 52, 71, 119, 14},
      {WC_STATIC, IDC_LEVEL, u"音量条", 188, 68, 167, 16}}});

BEGIN_MESSAGE_MAP(CMicrophonePage, CDialog)
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMicrophonePage::CMicrophonePage(IMixerDeviceSet& devices) : CDialog(kTemplate), m_model(devices) {}

BOOL CMicrophonePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    // Without a mixer the controls stay as the template made them and no timer starts. FALSE
    // doesn't close the page; it tells Windows not to set the default focus.
    if (!m_model.Open())
        return FALSE;
    SkinText(m_title, this, IDC_TITLE, RGB(0x00, 0x33, 0x99));
    m_levelBar.SetDefaults();
    m_levelBar.SubclassDlgItem(IDC_LEVEL, this);
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
    m_slider.SetThumbBitmap(IDB_SLIDER_THUMB, 17, 9);
    m_slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
    // No scale means the slider keeps its default range. The range goes in before the position,
    // because a trackbar clamps a position to the range it has.
    if (const auto& scale = m_model.Slider()) {
        m_slider.SetRange(scale->minimum, scale->maximum);
        m_slider.SetPageSize(scale->page);
        m_slider.SetPos(scale->position);
    }
    SkinCombo(m_devices, this, IDC_DEVICES, RGB(194, 197, 205));
    m_devices.AddString(m_model.DeviceName());
    // The list holds this one entry: it names the device and offers no choice.
    m_devices.SetCurSel(0);
    m_picture.SubclassDlgItem(IDC_PICTURE, this);
    m_picture.SetPicture(IDB_MICROPHONE);
    // Moves without sizing, since SetPicture has just fitted the static to its bitmap.
    m_picture.SetWindowPos(nullptr, 0, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes after the bitmaps, which change the slider's size.
    m_slider.MoveWindow(52, 71, 119, 14);
    m_levelBar.MoveWindow(188, 68, 167, 16);
    SetTimer(kLevelTimer, 100, nullptr);
    return TRUE;
}

void CMicrophonePage::OnTimer(UINT_PTR id)
{
    if (id == kLevelTimer && m_levelBar.m_hWnd)
        m_levelBar.SetLevel(ReadInputLevel());
    CDialog::OnTimer(id);
}

void CMicrophonePage::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // The bar is really the slider's window, so the handles are compared. GetPos is used because
    // the position argument is filled in just for thumb codes, not for keys or clicks on the
    // channel.
    if (bar && reinterpret_cast<CWnd*>(bar)->m_hWnd == m_slider.m_hWnd)
        m_model.MoveSlider(m_slider.GetPos());
    CDialog::OnHScroll(code, position, bar);
}

BOOL CMicrophonePage::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // White, to match the background of the texts; TRUE keeps the default brush from painting over
    // it.
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void CMicrophonePage::OnDestroy()
{
    KillTimer(kLevelTimer);
    CDialog::OnDestroy();
}
