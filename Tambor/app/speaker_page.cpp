/*
 * Shows the speaker test as a child page. The model owns the test sound and the volume; the page
 * passes on clicks and slider moves and reads the button's text back from the model after each
 * change, so the label follows the real state of the sound. Hiding the page ends a running test
 * through OnShowWindow, which is how leaving the step silences it.
 */
#include "speaker_page.h"

#include "skinning.h"
#include "tambor_resources.h"

namespace {

enum { IDD_SPEAKER = 136, IDC_PICTURE = 1051, IDC_TITLE = 1052, IDC_DEVICES = 1053, IDC_SLIDER = 1054,
       IDC_TEST = 1055 };

} // namespace

const DialogResource CSpeakerPage::kTemplate(
    {IDD_SPEAKER, 360, 115, WS_CHILD, u"",
     {{WC_STATIC, IDC_PICTURE, u"", 0, 4, 40, 48},
      {WC_STATIC, IDC_TITLE, u"扬声器(k)", 45, 8, 120, 14},
      {WC_COMBOBOX, IDC_DEVICES, u"", 45, 32, 120, 22, WS_VISIBLE | CBS_DROPDOWNLIST},
      {TRACKBAR_CLASS, IDC_SLIDER, u"", 45, 71, 119, 14},
      {WC_BUTTON, IDC_TEST, u"测试(T)", 172, 66, 70, 23}}});

BEGIN_MESSAGE_MAP(CSpeakerPage, CDialog)
ON_BN_CLICKED(IDC_TEST, OnTest)
ON_WM_HSCROLL()
ON_WM_SHOWWINDOW()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSpeakerPage::CSpeakerPage(const CString& soundFolder, ISoundPlayer& player, IMixerDeviceSet& devices)
    : CDialog(kTemplate), m_model(soundFolder, player, devices)
{
}

BOOL CSpeakerPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    // Without a mixer the rest is left as the template made it. FALSE concerns the default focus
    // alone; the page itself remains.
    if (!m_model.Open())
        return FALSE;
    SkinText(m_title, this, IDC_TITLE, RGB(0x00, 0x33, 0x99));
    SkinControl(m_test, this, IDC_TEST, u"CommonMinBut", RGB(26, 111, 196));
    m_test.SetWindowText(m_model.TestButtonText());
    SkinCombo(m_devices, this, IDC_DEVICES, RGB(194, 197, 205));
    m_devices.AddString(m_model.DeviceName());
    m_devices.SetCurSel(0);
    m_slider.SubclassDlgItem(IDC_SLIDER, this);
    m_slider.SetThumbBitmap(IDB_SLIDER_THUMB, 17, 9);
    m_slider.SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
    // A device without a volume control gives no scale and leaves the slider at its defaults.
    // Otherwise the range comes first, so that the position isn't clamped to the old one.
    if (const auto& scale = m_model.Slider()) {
        m_slider.SetRange(scale->minimum, scale->maximum);
        m_slider.SetPageSize(scale->page);
        m_slider.SetPos(scale->position);
    }
    m_picture.SubclassDlgItem(IDC_PICTURE, this);
    m_picture.SetPicture(IDB_SPEAKER);
    // The bitmap has set the size, so just the place is given.
    m_picture.SetWindowPos(nullptr, 0, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Puts back the template's 119 x 14 after the channel and thumb bitmaps resized the slider.
    m_slider.MoveWindow(45, 71, 119, 14);
    m_test.MoveWindow(172, 66, 70, 23);
    return TRUE;
}

void CSpeakerPage::OnTest()
{
    // The same button starts and stops the sound, so the text is fetched after the toggle.
    m_model.ToggleTest();
    m_test.SetWindowText(m_model.TestButtonText());
}

void CSpeakerPage::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // Compares handles, as the bar argument stands for the slider's window; it is null for a
    // scroll bar of the page itself. The slider is asked for its position because the argument
    // holds it for thumb codes alone.
    if (bar && reinterpret_cast<CWnd*>(bar)->m_hWnd == m_slider.m_hWnd)
        m_model.MoveSlider(m_slider.GetPos());
    CDialog::OnHScroll(code, position, bar);
}

void CSpeakerPage::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The message comes for showing as well as hiding. With no sound playing there is nothing to
    // stop and the label is already right.
    if (m_model.IsPlaying()) {
        m_model.OnShowChanged();
        // The button has a window only once initialisation has got past the mixer.
        if (m_test.m_hWnd)
            m_test.SetWindowText(m_model.TestButtonText());
    }
}

BOOL CSpeakerPage::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}
