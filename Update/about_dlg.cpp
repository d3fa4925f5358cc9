/*
 * Builds its dialog from a template in code that holds two texts and a button; the icon is loaded
 * by the constructor and drawn over the client area in OnPaint.
 */
#include "about_dlg.h"

#include "dialog_template.h"
#include "update_resource.h"

namespace {

constexpr int kIconX = 20, kIconY = 20;

} // namespace

const DialogResource CAboutDlg::kTemplate({
    IDD_ABOUTBOX, 280, 104, WS_POPUP | WS_CAPTION | WS_SYSMENU, u"关于 update",
    {
        {WC_STATIC, IDC_STATIC, CAboutDlg::kVersionText, 68, 22, 196, 16},
        {WC_STATIC, IDC_STATIC, u"自动升级程序", 68, 44, 196, 16},
        {WC_BUTTON, IDOK, u"确定", 188, 68, 76, 26, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    },
});

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent)
    : CDialog(kTemplate, parent), m_hIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

CAboutDlg::~CAboutDlg()
{
    // The window goes first, so no paint can use the icon after it is destroyed.
    if (m_hWnd)
        DestroyWindow();
    DestroyIcon(m_hIcon);
}

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    dc.DrawIcon(kIconX, kIconY, m_hIcon);
}
