/*
 * Shows a three-part notice with a check box that holds the inverse of the global
 * MikeDownNoticeAble: initialisation ticks it when the flag is 0, and OnOK alone writes it back.
 */
#include "dialog_notice.h"

#include "dialog_template.h"
#include "global_data.h"

const DialogResource CDialogNotice::kTemplate(
    {IDD_NOTICE, 320, 150, WS_POPUP, u"系统提示",
     {{WC_BUTTON, IDC_NOTICE_CHECK, u"下次不再提醒", 14, 88, 140, 20, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX}}});

CDialogNotice::CDialogNotice(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogNotice::SetTexts(const CString& before, const CString& highlighted, const CString& after)
{
    m_texts = {before, highlighted, after};
}

BOOL CDialogNotice::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CheckDlgButton(IDC_NOTICE_CHECK, g_GlobalData.MikeDownNoticeAble ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

void CDialogNotice::OnOK()
{
    // Read before the base handler ends the dialog, while the check box still exists.
    g_GlobalData.MikeDownNoticeAble = IsDlgButtonChecked(IDC_NOTICE_CHECK) ? 0 : 1;
    CDialogPopup::OnOK();
}

void CDialogNotice::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect rc;
    GetClientRect(&rc);
    // A client height of 150 puts the text at 75 - 20 = 55.
    DrawNoticeTexts(dc, rc.left + 30, rc.top + rc.Height() / 2 - 20, m_texts);
}
