#include "dialog_notice.h"

#include "dialog_template.h"
#include "global_data.h"

namespace {

constexpr const char16_t* kCaption = u"系统提示";

const DialogTemplateRegistration kTemplate(
    {IDD_NOTICE, 320, 150, WS_POPUP, kCaption,
     {{WC_BUTTON, IDC_NOTICE_CHECK, u"下次不再提醒", 14, 88, 140, 20, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {WC_BUTTON, IDOK, u"确定", 158, 120, 70, 24, WS_VISIBLE | WS_TABSTOP},
      {WC_BUTTON, IDCANCEL, u"取消", 242, 120, 70, 24, WS_VISIBLE | WS_TABSTOP}}});

} // namespace

CDialogNotice::CDialogNotice(CWnd* parent) : CDialogPopup(IDD_NOTICE, parent) {}

void CDialogNotice::SetTexts(const CString& before, const CString& highlighted, const CString& after)
{
    m_texts = {before, highlighted, after};
}

void CDialogNotice::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CDialogNotice::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitleText(kCaption);
    SetWindowText(kCaption);
    CheckDlgButton(IDC_NOTICE_CHECK, g_GlobalData.MikeDownNoticeAble ? BST_UNCHECKED : BST_CHECKED);
    CenterWindow();
    return TRUE;
}

void CDialogNotice::OnOK()
{
    g_GlobalData.MikeDownNoticeAble = IsDlgButtonChecked(IDC_NOTICE_CHECK) ? 0 : 1;
    CDialogPopup::OnOK();
}

void CDialogNotice::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect rc;
    GetClientRect(&rc);
    DrawNoticeTexts(dc, rc.left + 30, rc.top + rc.Height() / 2 - 20, m_texts);
}
