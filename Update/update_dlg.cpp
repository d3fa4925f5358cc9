/*
 * Shows the update in a modeless dialog and leaves the decisions to m_model. Reports enter through
 * Post, pass the window's queue and message map, and reach the model's WindowProc, as do button
 * presses and timer ticks. The model acts on the screen through the IUpdateWindow methods, which
 * set the controls. OnInitDialog prepares the controls and m_postTarget before starting the model,
 * and the destructor drops the model before the window.
 */
#include "update_dlg.h"

#include "about_dlg.h"
#include "dialog_template.h"
#include "message_box.h"
#include "system_menu.h"
#include "update_resource.h"
#include "window_icon.h"
#include "worker_messages.h"

const DialogResource CUpdateDlg::kTemplate({
    IDD_UPDATE_DIALOG, 360, 156, WS_POPUP | WS_CAPTION | WS_SYSMENU, u"自动升级",
    {
        {WC_STATIC, IDC_STATIC, u"正在下载：", 16, 16, 64, 16},
        {WC_STATIC, IDC_STATUS, u"", 80, 16, 264, 16},
        {PROGRESS_CLASS, IDC_FILE_PROGRESS, u"", 16, 38, 328, 18},
        {WC_STATIC, IDC_STATIC, u"总体进度", 16, 68, 120, 16},
        {PROGRESS_CLASS, IDC_TOTAL_PROGRESS, u"", 16, 90, 328, 18},
        {WC_BUTTON, IDOK, u"确定", 188, 120, 76, 26, WS_VISIBLE | WS_DISABLED | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WC_BUTTON, IDCANCEL, u"取消", 268, 120, 76, 26, WS_VISIBLE | WS_TABSTOP},
    },
});

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_TIMER()
    ON_MESSAGE(WM_UPDATE_PROGRESS, OnUpdateProgress)
    ON_MESSAGE(WM_UPDATE_FILE_STATUS, OnFileStatus)
    ON_MESSAGE(WM_UPDATE_MANIFEST_STATUS, OnManifestStatus)
END_MESSAGE_MAP()

CUpdateDlg::CUpdateDlg(const UpdateOptions& options)
    : CDialog(kTemplate), m_model(std::make_unique<CUpdateDlgModel>(options, *this)),
      m_background(kBackground), m_hIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(IDR_MAINFRAME)))
{
}

CUpdateDlg::~CUpdateDlg()
{
    m_model.reset(); // stops the worker while this window can still take its posts
    // The window may never have been created. The icon is freed after it, because the window uses
    // it until then.
    if (m_hWnd)
        DestroyWindow();
    DestroyIcon(m_hIcon);
}

BOOL CUpdateDlg::CreateUpdateDialog()
{
    // Returns without waiting for the dialog to close, so the caller has to run the message loop.
    return Create(kTemplate.Id(), nullptr);
}

void CUpdateDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FILE_PROGRESS, m_fileProgress);
    DDX_Control(dx, IDC_TOTAL_PROGRESS, m_totalProgress);
}

BOOL CUpdateDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the progress bars; SetRange32 below needs
    // them attached.
    CDialog::OnInitDialog();
    // With FALSE this is the window's own copy of the system menu, so the added entry affects no
    // other window.
    if (HMENU menu = GetSystemMenu(m_hWnd, FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, IDS_ABOUTBOX);
    }
    SetWindowIcon(m_hWnd, m_hIcon, ICON_BIG);
    SetWindowIcon(m_hWnd, m_hIcon, ICON_SMALL);
    // The size is in tenths of a point: 90 is 9 points.
    m_font.CreatePointFont(90, u"宋体");
    SetFont(&m_font);
    // Setting the dialog's font does not reach controls that already exist, so each child gets it
    // separately.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
        child->SetFont(&m_font);
    m_fileProgress.SetRange32(0, 100);

    // Post reads this handle, so it must be set before the model starts and reports begin.
    m_postTarget = m_hWnd;
    m_model->OnInitDialog();
    return TRUE;
}

void CUpdateDlg::SetStatusText(const CString& text)
{
    SetDlgItemText(IDC_STATUS, text);
}

void CUpdateDlg::SetFileProgress(int percent)
{
    m_fileProgress.SetPos(percent);
}

void CUpdateDlg::SetTotalRange(int files)
{
    // A range of 0 to 0 would show a busy bar here instead of an empty one.
    m_totalProgress.SetRange32(0, files > 0 ? files : 1);
}

void CUpdateDlg::SetTotalProgress(int files)
{
    m_totalProgress.SetPos(files);
}

void CUpdateDlg::EnableOK(bool enable)
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(enable);
}

void CUpdateDlg::EnableCancel(bool enable)
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(enable);
        cancel->UpdateWindow(); // shown before the wait for the client that may follow
    }
}

bool CUpdateDlg::AskRetry(const CString& text)
{
    CString caption;
    GetWindowText(caption);
    // An answer other than Retry, a failed message box included, counts as Cancel.
    return MessageBoxW(m_hWnd, text, caption, MB_RETRYCANCEL) == IDRETRY;
}

void CUpdateDlg::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posting only queues the message, so a call from the worker returns at once and the controls
    // are touched on the window's own thread.
    PostMessageW(m_postTarget, message, wParam, lParam);
}

void CUpdateDlg::SetTimer(UINT_PTR id, UINT periodMs)
{
    // The class name is needed: an unqualified call would find this override and recurse without
    // end.
    CWnd::SetTimer(id, periodMs);
}

void CUpdateDlg::KillTimer(UINT_PTR id)
{
    CWnd::KillTimer(id);
}

void CUpdateDlg::Quit()
{
    PostQuitMessage(0);
}

// The worker posts IDOK once everything is installed.
void CUpdateDlg::OnOK()
{
    m_model->WindowProc(WM_COMMAND, IDOK, 0);
}

// The Cancel button and closing the window.
void CUpdateDlg::OnCancel()
{
    m_model->WindowProc(WM_COMMAND, IDCANCEL, 0);
}

BOOL CUpdateDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE; // never cancels the update
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // Enter away from a button would press OK, which is not there to press until the end.
        CWnd* focus = CWnd::FromHandle(msg->hwnd);
        bool onButton = focus && focus->GetParent() == this &&
                        (focus->GetDlgCtrlID() == IDOK || focus->GetDlgCtrlID() == IDCANCEL);
        CWnd* ok = GetDlgItem(IDOK);
        // Enter still passes when a button has the focus or OK is enabled.
        if (!onButton && ok && !ok->IsWindowEnabled())
            return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CUpdateDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // comparing.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CUpdateDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (IsIconic()) {
        // Centres the icon, rounding up: a 35 pixel client and a 32 pixel icon give (35 - 32 + 1)
        // / 2 = 2.
        int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    dc.FillSolidRect(&client, kBackground);
}

HBRUSH CUpdateDlg::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_DLG)
        return m_background;
    // Texts and controls stand on the dialog's own colour.
    dc->SetBkMode(TRANSPARENT);
    // A hollow brush paints nothing, so the dialog's colour stays visible behind the control; a
    // stock object needs no deleting.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CUpdateDlg::OnTimer(UINT_PTR id)
{
    m_model->WindowProc(WM_TIMER, id, 0);
}

LRESULT CUpdateDlg::OnUpdateProgress(WPARAM wParam, LPARAM lParam)
{
    m_model->WindowProc(WM_UPDATE_PROGRESS, wParam, lParam);
    return 0;
}

LRESULT CUpdateDlg::OnFileStatus(WPARAM wParam, LPARAM lParam)
{
    m_model->WindowProc(WM_UPDATE_FILE_STATUS, wParam, lParam);
    return 0;
}

LRESULT CUpdateDlg::OnManifestStatus(WPARAM wParam, LPARAM lParam)
{
    m_model->WindowProc(WM_UPDATE_MANIFEST_STATUS, wParam, lParam);
    return 0;
}
