/*
 * Takes a new room password typed twice and passes it to the room's sender. The decisions lie in
 * RoomPasswordForm: OnInitDialog creates it from the room's password flag, clicks in the edit
 * boxes are reported to it, and OnOK acts on the outcome it returns. SetRoom has to be called
 * before OK for the password to be sent.
 */
#include "dialog_set_pwd.h"

#include "global_data.h"
#include "language_table.h"
#include "message_box.h"
#include "room_message_box.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogSetPwd, CDialogPopup)

namespace {
constexpr DWORD kPasswordEdit = WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
}

const DialogResource CDialogSetPwd::kTemplate(
    {IDD_SET_PWD, 300, 180, WS_POPUP, u"设置房间密码",
     {{WC_STATIC, IDC_SET_PWD_NOTE, u"系统提示您，请妥善您的保管好密码！", 24, 40, 256, 22},
      {WC_STATIC, IDC_SET_PWD_LABEL, u"设置密码：", 24, 72, 76, 22},
      {WC_EDIT, IDC_SET_PWD_PASSWORD, u"", 104, 70, 170, 24, kPasswordEdit},
      {WC_STATIC, IDC_SET_PWD_CONFIRM_LABEL, u"确认密码：", 24, 106, 76, 22},
      {WC_EDIT, IDC_SET_PWD_CONFIRM, u"", 104, 104, 170, 24, kPasswordEdit}}});

BEGIN_MESSAGE_MAP(CDialogSetPwd, CDialogPopup)
    ON_MESSAGE(WM_LEFT_SEARCH, OnEditClicked)
END_MESSAGE_MAP()

CDialogSetPwd::CDialogSetPwd(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogSetPwd::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_SET_PWD_PASSWORD, m_password);
    DDX_Control(dx, IDC_SET_PWD_CONFIRM, m_confirm);
    DDX_Control(dx, IDC_SET_PWD_NOTE, m_note);
    DDX_Control(dx, IDC_SET_PWD_LABEL, m_label);
    DDX_Control(dx, IDC_SET_PWD_CONFIRM_LABEL, m_confirmLabel);
}

BOOL CDialogSetPwd::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // Has to come before the loop below, which reads the captions back and hands them to SetText;
    // the other way round the untranslated text would be set.
    g_LanguageTable.LocalizeDialog(this, IDD_SET_PWD);
    for (CZWStatic* text : {&m_note, &m_label, &m_confirmLabel}) {
        CString shown;
        text->GetWindowText(shown);
        text->SetBkColor(g_SkinManager.DialogColor);
        text->SetTextColor(g_SkinManager.ItemTextColor);
        text->SetText(shown);
    }
    m_form = std::make_unique<RoomPasswordForm>(g_GlobalData.RoomHasPassword != 0);
    for (CZWEdit* edit : {&m_password, &m_confirm}) {
        edit->SetBkColor(0xFFFFFF);
        // Makes the edit boxes report clicks, which arrive in OnEditClicked as WM_LEFT_SEARCH.
        edit->SetNotifyOnClick(1);
        edit->SetWindowText(m_form->InitialText());
    }
    GotoDlgCtrl(&m_password);
    // FALSE tells the dialog manager that the focus was set here, so it keeps the password box
    // focused.
    return FALSE;
}

LRESULT CDialogSetPwd::OnEditClicked(WPARAM, LPARAM)
{
    // The form decides whether this click clears the starting text. Both boxes are emptied
    // together, so neither keeps that text beside a newly typed password. The null test covers a
    // click that comes before OnInitDialog has made the form.
    if (m_form && m_form->OnEditClicked()) {
        m_password.SetWindowText(u"");
        m_confirm.SetWindowText(u"");
    }
    return 0;
}

void CDialogSetPwd::OnOK()
{
    CString password, confirmation;
    m_password.GetWindowText(password);
    m_confirm.GetWindowText(confirmation);
    // The two rejected outcomes return and leave the dialog open for another try; the others break
    // out to EndDialog.
    switch (m_form->OnOk(password, confirmation)) {
    case RoomPasswordForm::Outcome::CloseUnchanged:
        break;
    case RoomPasswordForm::Outcome::EmptyPassword:
        RoomMessageBox(kEmptyPasswordText, MB_OK, this);
        return;
    case RoomPasswordForm::Outcome::Mismatch:
        RoomMessageBox(kPasswordMismatchText, MB_OK, this);
        return;
    case RoomPasswordForm::Outcome::Send:
        if (m_pSender) {
            // The local string keeps the bytes alive during the call, so the pointer is valid
            // until SetRoomPassword returns. The length goes along because the bytes need not end
            // at the first zero.
            const std::string data = RoomPasswordBytes(password);
            m_pSender->SetRoomPassword(data.c_str(), static_cast<LONG>(data.size()), m_nRoomId);
        }
        g_GlobalData.RoomHasPassword = 1;
        break;
    }
    EndDialog(IDOK);
}
