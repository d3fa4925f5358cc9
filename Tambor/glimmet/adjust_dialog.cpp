/*
 * Lets the user set a camera's brightness and contrast with two sliders. Opening places them at
 * the camera's present values times 100, and each move sends both positions, divided by 100,
 * straight back, so the values are already in force when the window closes. The camera is held by
 * reference and must outlive the window.
 */
#include "adjust_dialog.h"

#include "camera_object.h"

#include <cmath>

namespace {

enum { kDialogId = 30601, kBrightness = 30602, kContrast = 30603 };
// Slider steps: brightness -100..100 for -1..1, contrast 0..200 for 0..2.
constexpr double kStep = 100.0;

// Made on first use, so that loading the library registers nothing.
const DialogResource& AdjustTemplate()
{
    static const DialogResource resource({kDialogId, 260, 120, WS_POPUP | WS_CAPTION | WS_SYSMENU, u"画质调节",
     {{WC_STATIC, -1, u"亮度", 16, 20, 50, 16, WS_VISIBLE},
      {TRACKBAR_CLASS, kBrightness, u"", 70, 16, 170, 24, WS_VISIBLE | WS_TABSTOP},
      {WC_STATIC, -1, u"对比度", 16, 54, 50, 16, WS_VISIBLE},
      {TRACKBAR_CLASS, kContrast, u"", 70, 50, 170, 24, WS_VISIBLE | WS_TABSTOP},
      {WC_BUTTON, IDOK, u"确定", 170, 86, 70, 24, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}}});
    return resource;
}

} // namespace

BEGIN_MESSAGE_MAP(CGlimmetAdjustDlg, CDialog)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CGlimmetAdjustDlg::CGlimmetAdjustDlg(CGlimmetCamera& camera, CWnd* parent)
    : CDialog(AdjustTemplate(), parent), m_camera(camera)
{
}

void CGlimmetAdjustDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kBrightness, m_brightness);
    DDX_Control(dx, kContrast, m_contrast);
}

BOOL CGlimmetAdjustDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_brightness.SetRange(-100, 100);
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would otherwise land
    // on 28.
    m_brightness.SetPos(static_cast<int>(std::lround(m_camera.Brightness() * kStep)));
    m_contrast.SetRange(0, 200);
    m_contrast.SetPos(static_cast<int>(std::lround(m_camera.Contrast() * kStep)));
    CenterWindow();
    return TRUE;
}

void CGlimmetAdjustDlg::OnHScroll(UINT, UINT, CScrollBar*)
{
    // Either slider ends up here and both are read: positions -25 and 150 give -0.25 and 1.5.
    m_camera.SetBalance(m_brightness.GetPos() / kStep, m_contrast.GetPos() / kStep);
}
