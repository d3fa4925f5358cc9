/*
 * Shows the camera list with a live preview, both served by one loaded camera library. Opening the
 * page fills the list and arms a short timer whose tick starts the preview; picking another camera
 * switches the library's device and tells the window named on the command line. While the virtual
 * camera is not installed, a second timer polls for it and enables the controls once it appears.
 * Destroying the page stops both timers before the library is unloaded.
 */
#include "video_device_page.h"

#include "camera_list_fill.h"
#include "camera_notice.h"
#include "skinning.h"
#include "tambor_app.h"
#include "virtual_camera.h"

namespace {

enum { IDD_VIDEO_PAGE = 138, IDC_PREVIEW = 1029, IDC_TITLE = 1031, IDC_REFRESH = 1032, IDC_HINT = 1033,
       IDC_CAMERAS = 1034, IDC_ADJUST = 1035 };
// Both values are timer ids, not periods: the periods, 100 ms and 1000 ms, are given at SetTimer.
constexpr UINT_PTR kPreviewTimer = 1000;
constexpr UINT_PTR kInstallTimer = 3322;

} // namespace

const DialogResource CVideoDevicePage::kTemplate(
    {IDD_VIDEO_PAGE, 325, 225, WS_CHILD, u"",
     {{WC_STATIC, IDC_TITLE, u"请选择您要使用的视频设备", 0, 0, 147, 14},
      {WC_COMBOBOX, IDC_CAMERAS, u"", 0, 19, 176, 22, WS_VISIBLE | CBS_DROPDOWNLIST},
      {WC_BUTTON, IDC_REFRESH, u"刷新", 200, 17, 70, 22},
      {WC_STATIC, IDC_HINT, u"您可以通过画质调节优化图像质量。", 200, 62, 120, 28},
      {WC_BUTTON, IDC_ADJUST, u"画质调节", 200, 101, 70, 22},
      {WC_STATIC, IDC_PREVIEW, u"", 0, 67, 176, 144}}});

BEGIN_MESSAGE_MAP(CVideoDevicePage, CDialog)
ON_BN_CLICKED(IDC_REFRESH, OnRefresh)
ON_BN_CLICKED(IDC_ADJUST, OnAdjust)
ON_CBN_SELCHANGE(IDC_CAMERAS, OnSelChange)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVideoDevicePage::CVideoDevicePage() : CDialog(kTemplate) {}

BOOL CVideoDevicePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    SkinCombo(m_cameras, this, IDC_CAMERAS, RGB(148, 178, 238));
    SkinControl(m_refresh, this, IDC_REFRESH, u"CommonMinBut", RGB(255, 153, 0));
    m_refresh.SetBtnTextColor(RGB(15, 66, 117));
    SkinControl(m_adjust, this, IDC_ADJUST, u"CommonMinBut", RGB(0, 204, 255));
    m_adjust.SetBtnTextColor(RGB(15, 66, 117));
    SkinText(m_title, this, IDC_TITLE);
    SkinText(m_hint, this, IDC_HINT);
    m_adjust.EnableWindow(FALSE);
    if (!IsVirtualCameraInstalled()) {
        // The install tick in OnTimer undoes this once the virtual camera is found.
        m_cameras.EnableWindow(FALSE);
        m_refresh.EnableWindow(FALSE);
        SetTimer(kInstallTimer, 1000, nullptr);
    }
    // The program folder's library, never one the loader's search path finds.
    if (!m_library.loaded && !m_library.Load(u""))
        return FALSE;
    // Only a negative result ends the setup here; an empty list goes on, with the adjust button
    // left disabled.
    if (FillCameraList(m_library, m_cameras, TheTamborApp().options.cameraIndex) < 0)
        return FALSE;
    if (m_cameras.GetCount() > 0)
        m_adjust.EnableWindow(TRUE);
    // The preview starts from the message loop, after this handler has returned, so it does not
    // hold up the opening of the page.
    SetTimer(kPreviewTimer, 100, nullptr);
    return TRUE;
}

void CVideoDevicePage::FillList()
{
    if (FillCameraList(m_library, m_cameras, TheTamborApp().options.cameraIndex) > 0)
        m_adjust.EnableWindow(TRUE);
}

void CVideoDevicePage::OnRefresh()
{
    m_library.Unload();
    if (!m_library.Load(TheTamborApp().options.skinFolder))
        return;
    FillList();
    SetTimer(kPreviewTimer, 100, nullptr);
}

void CVideoDevicePage::OnAdjust()
{
    if (m_library.loaded && m_library.object)
        m_library.GM_Adjustment(m_library.object);
}

void CVideoDevicePage::OnSelChange()
{
    const int selected = m_cameras.GetCurSel();
    // The library wants the camera's number, which is kept as item data; the row can differ from
    // it. Without a selection -1 fails the test below and the message shows.
    const int index = selected >= 0 ? static_cast<int>(m_cameras.GetItemData(selected)) : -1;
    if (m_library.loaded && m_library.object && index >= 0 && m_library.GM_ChangeDevice(m_library.object, index))
        PostCameraChanged(TheTamborApp().options.notifyWindow, index);
    else
        ShowCameraMessage(this, u"加载摄像头失败");
}

void CVideoDevicePage::OnTimer(UINT_PTR id)
{
    if (id == kPreviewTimer) {
        // Killed first, so that each arming starts the preview once, however long the start takes.
        KillTimer(kPreviewTimer);
        CWnd* preview = GetDlgItem(IDC_PREVIEW);
        if (!preview || !StartCameraPreview(m_library, *preview, TheTamborApp().options.cameraIndex))
            ShowCameraMessage(this, u"加载摄像头失败");
    } else if (id == kInstallTimer && IsVirtualCameraInstalled()) {
        m_cameras.EnableWindow(TRUE);
        m_refresh.EnableWindow(TRUE);
        m_adjust.EnableWindow(TRUE);
        KillTimer(kInstallTimer);
    }
    CDialog::OnTimer(id);
}

BOOL CVideoDevicePage::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // TRUE tells the system that the background is done, so it does not erase again over the
    // white.
    return TRUE;
}

void CVideoDevicePage::OnDestroy()
{
    KillTimer(kPreviewTimer);
    KillTimer(kInstallTimer);
    m_library.Unload();
    CDialog::OnDestroy();
}
