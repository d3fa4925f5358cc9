/*
 * Takes a password and ends with IDOK once it is accepted. The OK button and Enter in the edit
 * both lead to OnOK; a mismatch empties the edit and keeps the dialog open. OnCancel does nothing,
 * so giving up goes through the close command, which ends with IDCANCEL. The opener reads the text
 * with GetPassword afterwards.
 */
#include "dialog_password.h"

#include "dialog_msg_box.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogPassword, CDialogPopup)

const DialogResource CDialogPassword::kTemplate(
    {IDD_PASSWORD, 300, 150, WS_POPUP, u"密码认证",
     {{WC_STATIC, IDC_PASSWORD_PROMPT, u"该房间需要验证，请输入密码：", 20, 40, 260, 22},
      {WC_EDIT, IDC_PASSWORD_EDIT, u"", 20, 70, 260, 24, WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL}}});

BEGIN_MESSAGE_MAP(CDialogPassword, CDialogPopup)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDialogPassword::CDialogPassword(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkButton) {}

void CDialogPassword::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_PASSWORD_EDIT, m_edit);
    DDX_Control(dx, IDC_PASSWORD_PROMPT, m_prompt);
}

BOOL CDialogPassword::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitleText(u"密码认证");
    m_prompt.SetBkColor(g_SkinManager.DialogColor);
    m_prompt.SetTextColor(g_SkinManager.ItemTextColor);
    m_prompt.SetText(u"该房间需要验证，请输入密码：");
    m_edit.SetBkColor(0xFFFFFF);
    GotoDlgCtrl(&m_edit);
    // FALSE keeps the focus on the edit; TRUE would let the dialog manager move it to the first
    // tab stop.
    return FALSE;
}

// Enter in the edit checks the password like OK; elsewhere it closes nothing.
BOOL CDialogPassword::PreTranslateMessage(MSG* msg)
{
    // Without the handle check, a message with no window would match an edit that is not yet
    // attached.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_edit.GetSafeHwnd() && msg->hwnd == m_edit.GetSafeHwnd()) {
        OnOK();
        return TRUE;
    }
    return CDialogPopup::PreTranslateMessage(msg);
}

void CDialogPassword::OnOK()
{
    m_edit.GetWindowText(m_strPassword);
    if (m_strExpected.IsEmpty() || m_strExpected == m_strPassword) {
        EndDialog(IDOK);
        return;
    }
    m_edit.SetWindowText(u"");
    ShowMessageBox(u"密码不正确，请重新输入！", 0x40, this);
}

void CDialogPassword::OnSysCommand(UINT id, LPARAM lParam)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF063
    // still counts as SC_CLOSE, 0xF060.
    if ((id & 0xFFF0) == SC_CLOSE)
        EndDialog(IDCANCEL);
    else
        CDialogPopup::OnSysCommand(id, lParam);
}
