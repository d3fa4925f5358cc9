// The settings' device page: the microphones and cameras the audio/video
// engine Sorvane reports; a choice is written at once. Without the engine
// the lists stay empty.
#include "dialog_setting_pages.h"

#include "combo_skin_colors.h"
#include "global_data.h"

namespace {

constexpr int kMicrophones = 1254, kCameras = 1253;

} // namespace

const DialogResource CDialogSettingVideo::kTemplate(
    {307, 420, 260, WS_CHILD, u"",
     {{WC_STATIC, 1255, u"麦克风：", 20, 24, 80, 20},
      {WC_COMBOBOX, kMicrophones, u"", 104, 20, 280, 200, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
      {WC_STATIC, 1256, u"摄像头：", 20, 64, 80, 20},
      {WC_COMBOBOX, kCameras, u"", 104, 60, 280, 200, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST}}});

// Devices arrive as window messages with the id in wParam and a pointer to the name in lParam.
// WM_VIDEO_PREVIEW brings a camera and WM_VIDEO_PREVIEW_END a microphone.
BEGIN_MESSAGE_MAP(CDialogSettingVideo, CSettingsPage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_VIDEO_PREVIEW, OnCamera)
    ON_MESSAGE(WM_VIDEO_PREVIEW_END, OnMicrophone)
    ON_CBN_SELCHANGE(kMicrophones, OnMicrophoneChosen)
    ON_CBN_SELCHANGE(kCameras, OnCameraChosen)
END_MESSAGE_MAP()

CDialogSettingVideo::CDialogSettingVideo(CWnd* parent) : CSettingsPage(kTemplate, parent) {}

// The library goes last: OnDestroy has to call its ReleaseAVCapture export first, while the code
// is still loaded.
CDialogSettingVideo::~CDialogSettingVideo()
{
    FreeLibrary(m_engine);
}

void CDialogSettingVideo::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kMicrophones, m_microphones);
    DDX_Control(dx, kCameras, m_cameras);
}

BOOL CDialogSettingVideo::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    SetComboSkinColors(m_microphones);
    SetComboSkinColors(m_cameras);
    // The null checks keep a repeated initialisation from loading the library or creating the
    // capture twice. If the library or its export is missing, m_capture stays null and the later
    // steps skip it.
    if (!m_engine)
        m_engine = LoadLibraryW(u"Sorvane.dll"); // libSorvane.so of the program folder
    if (m_engine && !m_capture)
        if (auto create = reinterpret_cast<CreateAVCaptureFn>(GetProcAddress(m_engine, "CreateAVCapture")))
            m_capture = create();
    SetTimer(kEngineTimer, 1000, nullptr);
    return TRUE;
}

void CDialogSettingVideo::OnTimer(UINT_PTR id)
{
    if (id != kEngineTimer) {
        CSettingsPage::OnTimer(id);
        return;
    }
    // The timer is used as a one-shot, so the engine is asked for its devices once, a second after
    // the page opens.
    KillTimer(kEngineTimer);
    if (m_capture) {
        m_capture->ShowPreview(m_hWnd, 0);
        m_capture->ShowPreview(m_hWnd, 1);
    }
    // This selects among devices that are already listed by now; one that is reported later is
    // selected by Add as it comes in.
    SelectSetting(m_microphones, g_GlobalData.SelectMike);
    SelectSetting(m_cameras, g_GlobalData.SelectVideo);
}

void CDialogSettingVideo::SelectSetting(CSkinComboBox& list, int setting)
{
    // The setting is first translated to a device id and then looked up in the item data. Without
    // a match the selection stays as it was. SetCurSel raises no CBN_SELCHANGE, so selecting here
    // does not write the setting back.
    const int wanted = DeviceToSelect(setting);
    for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == wanted)
            list.SetCurSel(i);
}

void CDialogSettingVideo::Add(CSkinComboBox& list, WPARAM device, LPARAM name, int setting)
{
    const char16_t* text = reinterpret_cast<const char16_t*>(name);
    // A null name still gets a row, with empty text, so the device can be chosen.
    int index = list.AddString(text ? text : u"");
    // The id is kept with the row because a row's position says nothing about the device. A
    // negative index means that the row was not added.
    if (index >= 0)
        list.SetItemData(index, device);
    if (static_cast<int>(device) == setting && index >= 0)
        list.SetCurSel(index);
}

LRESULT CDialogSettingVideo::OnCamera(WPARAM device, LPARAM name)
{
    Add(m_cameras, device, name, g_GlobalData.SelectVideo);
    return 0;
}

LRESULT CDialogSettingVideo::OnMicrophone(WPARAM device, LPARAM name)
{
    Add(m_microphones, device, name, g_GlobalData.SelectMike);
    return 0;
}

void CDialogSettingVideo::OnMicrophoneChosen()
{
    // The index is -1 while no row is selected, and then the setting is left alone.
    int index = m_microphones.GetCurSel();
    if (index >= 0)
        SelectMicrophone(g_GlobalData, static_cast<int>(m_microphones.GetItemData(index)));
}

void CDialogSettingVideo::OnCameraChosen()
{
    int index = m_cameras.GetCurSel();
    if (index >= 0)
        SelectCamera(g_GlobalData, static_cast<int>(m_cameras.GetItemData(index)));
}

void CDialogSettingVideo::OnDestroy()
{
    KillTimer(kEngineTimer);
    // The capture is released through the library that created it, and the pointer is cleared so
    // that nothing uses it after this.
    if (m_capture && m_engine)
        if (auto release = reinterpret_cast<ReleaseAVCaptureFn>(GetProcAddress(m_engine, "ReleaseAVCapture")))
            release(m_capture);
    m_capture = nullptr;
    CSettingsPage::OnDestroy();
}
