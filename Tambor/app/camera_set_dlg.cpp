/*
 * Runs the camera dialog. Initialisation skins the controls, loads the camera library, fills the
 * list and arms a one-shot timer, whose tick starts the preview in the static. Picking a camera
 * switches the device at once and posts its index to the command line's notify window, while OK
 * just records the index for the caller. The handlers share one library object, which is unloaded
 * when the window is destroyed. List positions and device indexes are different numbers, so a
 * selection goes through the item data.
 */
#include "camera_set_dlg.h"

#include "camera_block_list.h"
#include "camera_list_fill.h"
#include "camera_notice.h"
#include "skinning.h"
#include "tambor_app.h"
#include "xml_reader.h"

namespace {

enum { IDD_CAMERA_SET = 137, IDC_ADJUST = 1025, IDC_LABEL = 1026, IDC_CAMERAS = 1028, IDC_PREVIEW = 1029,
       IDC_TIP = 1030 };
constexpr UINT_PTR kPreviewTimer = 1000;
constexpr int kWidth = 380, kHeight = 290;

} // namespace

const DialogResource CCameraSetDlg::kTemplate(
    {IDD_CAMERA_SET, kWidth, kHeight, WS_POPUP, u"视频设备",
     {{WC_STATIC, IDC_LABEL, u"选择视频设备", 212, 47, 140, 14},
      {WC_COMBOBOX, IDC_CAMERAS, u"", 212, 67, 150, 22, WS_VISIBLE | CBS_DROPDOWNLIST},
      {WC_BUTTON, IDC_ADJUST, u"画质调节", 212, 104, 70, 22},
      {WC_STATIC, IDC_PREVIEW, u"", 20, 45, 176, 144},
      {WC_STATIC, IDC_TIP, u"提示：您可以通过画质调节优化图象质量，调节完成后需重新进入聊天室才会生效。", 20, 202,
       340, 30},
      {WC_BUTTON, IDOK, u"确 定", 0, 0, 70, 22},
      {WC_BUTTON, IDCANCEL, u"取 消", 0, 0, 70, 22}}});

BEGIN_MESSAGE_MAP(CCameraSetDlg, CSkinDialog)
ON_BN_CLICKED(IDC_ADJUST, OnAdjust)
ON_CBN_SELCHANGE(IDC_CAMERAS, OnSelChange)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCameraSetDlg::CCameraSetDlg(CWnd* parent) : CSkinDialog(kTemplate, parent) {}

BOOL CCameraSetDlg::OnInitDialog()
{
    SetFrameOptions(TRUE, FALSE);
    CSkinDialog::OnInitDialog();
    UseDialogFont(*this, m_font);
    CenterWindow();
    CRect client;
    GetClientRect(&client);
    // The template leaves both buttons at 0, 0. Here they get a 10 pixel gap around the middle: in
    // a client 380 wide they start at x 115 and x 195.
    GetDlgItem(IDOK)->MoveWindow(client.Width() / 2 - 75, client.Height() - 38, 70, 22);
    GetDlgItem(IDCANCEL)->MoveWindow(client.Width() / 2 + 5, client.Height() - 38, 70, 22);
    GetDlgItem(IDC_PREVIEW)->MoveWindow(20, 45, 176, 144);
    SkinText(m_label, this, IDC_LABEL);
    SkinText(m_tip, this, IDC_TIP);
    for (auto [button, id] : {std::pair{&m_ok, int(IDOK)}, {&m_cancel, int(IDCANCEL)}, {&m_adjust, IDC_ADJUST}}) {
        SkinControl(*button, this, id, u"CommonMinBut", RGB(26, 111, 196));
        button->SetBtnTextColor(RGB(15, 66, 117));
    }
    SkinCombo(m_cameras, this, IDC_CAMERAS, RGB(148, 178, 238));
    FillCameraList();
    return TRUE;
}

// Stops at the first failure. The block list has to load before the list is filled, so that no
// camera appears unfiltered.
void CCameraSetDlg::FillCameraList()
{
    if (!m_library.loaded && !m_library.Load(m_skinFolder)) {
        ShowCameraMessage(this, u"初始化失败");
        return;
    }
    if (!m_library.CreateObject()) {
        ShowCameraMessage(this, u"创建视频失败");
        return;
    }
    CXmlReader blockList;
    if (!blockList.Load(m_skinFolder + u"NewSkinres\\CameraSet.xml"))
        return;
    ::FillCameraList(m_library, m_cameras, TheTamborApp().options.cameraIndex,
                     [&](const CString& name) { return IsCameraAccepted(blockList, name); });
    // Reached when everything above worked. The delay lets initialisation finish before the
    // preview starts.
    SetTimer(kPreviewTimer, 200, nullptr);
}

void CCameraSetDlg::OnOK()
{
    // GetCurSel gives -1 with nothing selected, which must not reach GetItemData. If device 0 is
    // blocked, device 1 stands at position 0 and its item data still yields 1.
    const int selected = m_cameras.GetCurSel();
    m_selected = selected >= 0 ? static_cast<int>(m_cameras.GetItemData(selected)) : -1;
    CSkinDialog::OnOK();
}

void CCameraSetDlg::OnAdjust()
{
    // The library or the object is missing after a failed fill, and the button then does nothing.
    if (m_library.loaded && m_library.object)
        m_library.GM_Adjustment(m_library.object);
}

void CCameraSetDlg::OnSelChange()
{
    const int selected = m_cameras.GetCurSel();
    const int index = selected >= 0 ? static_cast<int>(m_cameras.GetItemData(selected)) : -1;
    // The tests run from left to right: the device is switched only with an object and an index at
    // hand, and the change is posted only once the library has accepted it.
    if (m_library.loaded && m_library.object && index >= 0 && m_library.GM_ChangeDevice(m_library.object, index))
        PostCameraChanged(TheTamborApp().options.notifyWindow, index);
    else
        ShowCameraMessage(this, u"加载摄像头失败");
}

void CCameraSetDlg::OnTimer(UINT_PTR id)
{
    if (id == kPreviewTimer) {
        // Stopped before the preview is tried: the message box below runs its own message loop, in
        // which a live timer would fire again.
        KillTimer(kPreviewTimer);
        CWnd* preview = GetDlgItem(IDC_PREVIEW);
        if (!preview || !StartCameraPreview(m_library, *preview, TheTamborApp().options.cameraIndex))
            ShowCameraMessage(this, u"加载摄像头失败");
    }
    CSkinDialog::OnTimer(id);
}

void CCameraSetDlg::OnDestroy()
{
    // Still pending when the dialog closes within its first 200 ms; stopping a timer that is gone
    // does no harm.
    KillTimer(kPreviewTimer);
    m_library.Unload();
    CSkinDialog::OnDestroy();
}
