/*
 * Builds the about box from a template in memory and draws its icon through a static control that
 * it takes over.
 */
#include "about_dlg.h"

#include "cdc.h"
#include "gdi.h"

namespace {

enum { IDD_ABOUT = 100, IDC_ICON = 1101, IDC_VERSION = 1102 };

} // namespace

const DialogResource CAboutDlg::kTemplate({IDD_ABOUT, 240, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU, u"关于 Tambor",
                                           {{WC_STATIC, IDC_ICON, u"", 16, 16, 32, 32},
                                            {WC_STATIC, IDC_VERSION, u"Tambor 1.0 版", 64, 24, 150, 16},
                                            {WC_BUTTON, IDOK, u"确定", 154, 64, 70, 24,
                                             WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON}}});

BEGIN_MESSAGE_MAP(CAboutDlg::CIconStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CAboutDlg::CIconStatic::OnPaint()
{
    // Constructing it also validates the window; without that, WM_PAINT would keep coming.
    CPaintDC dc(this);
    DrawIconEx(dc.m_hDC, 0, 0, LoadIconW(nullptr, MAKEINTRESOURCEW(128)), 32, 32, 0, nullptr, DI_NORMAL);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sends the control's messages to m_icon, so its OnPaint draws there. The template gives this
    // control no text of its own.
    m_icon.SubclassDlgItem(IDC_ICON, this);
    CenterWindow();
    return TRUE;
}
