/*
 * Shows a confirmation whose threshold can be changed on the spot. OnInitDialog fills the check
 * box and the amount from g_GlobalData, OnCheck ties the edit to the box, and OnOK writes both
 * back. SetTexts only stores the message that OnPaintBackground draws, so it belongs before the
 * dialog is shown.
 */
#include "dialog_notice_money.h"

#include "dialog_template.h"
#include "global_data.h"
#include "skin_manager.h"

const DialogResource CDialogNoticeMoney::kTemplate(
    {IDD_NOTICE_MONEY, 330, 150, WS_POPUP, u"系统提示",
     {{WC_BUTTON, IDC_MONEY_CHECK, u"", 14, 88, 16, 20, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {WC_STATIC, IDC_STATIC, u"送出礼物总金额高于", 32, 91, 110, 18, WS_VISIBLE},
      {WC_EDIT, IDC_MONEY_AMOUNT, u"", 144, 88, 76, 20, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL},
      {WC_STATIC, IDC_STATIC, u"点券需提示", 224, 91, 90, 18, WS_VISIBLE}}});

namespace {

// The amount as typed: digits only, at most nine of them.
int AmountOf(const CString& text)
{
    // Reading stops at the first character that is no digit: "12a3" gives 12, and an empty text
    // gives 0. The edit's limit of nine characters keeps a typed value at or below 999999999,
    // which fits an int.
    int value = 0;
    for (int i = 0; i < text.GetLength() && text.GetAt(i) >= u'0' && text.GetAt(i) <= u'9'; ++i)
        value = value * 10 + (text.GetAt(i) - u'0');
    return value;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogNoticeMoney, CDialogPopup)
    ON_BN_CLICKED(IDC_MONEY_CHECK, OnCheck)
END_MESSAGE_MAP()

CDialogNoticeMoney::CDialogNoticeMoney(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogNoticeMoney::SetTexts(const CString& before, const CString& highlighted, const CString& after)
{
    m_texts = {before, highlighted, after};
}

BOOL CDialogNoticeMoney::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CWnd* amount = GetDlgItem(IDC_MONEY_AMOUNT);
    amount->SendMessage(EM_LIMITTEXT, 9);
    amount->SetFont(&g_SkinManager.NormalFont);
    amount->SetWindowText(CString(FormatText(u"%d", g_GlobalData.MoneyNoticeNum)));
    CheckDlgButton(IDC_MONEY_CHECK, g_GlobalData.MoneyNoticeAble ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no click notification, so the handler is called by hand to bring the
    // edit in line with the box.
    OnCheck();
    return TRUE;
}

void CDialogNoticeMoney::OnCheck()
{
    GetDlgItem(IDC_MONEY_AMOUNT)->EnableWindow(IsDlgButtonChecked(IDC_MONEY_CHECK) ? TRUE : FALSE);
}

void CDialogNoticeMoney::OnOK()
{
    CString text;
    GetDlgItemText(IDC_MONEY_AMOUNT, text);
    int amount = AmountOf(text);
    int checked = IsDlgButtonChecked(IDC_MONEY_CHECK) ? 1 : 0;
    // Confirming without a change skips the save.
    if (amount != g_GlobalData.MoneyNoticeNum || checked != g_GlobalData.MoneyNoticeAble) {
        g_GlobalData.MoneyNoticeNum = amount;
        g_GlobalData.MoneyNoticeAble = checked;
        g_GlobalData.SaveMoneyNotice();
    }
    CDialogPopup::OnOK();
}

void CDialogNoticeMoney::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect rc;
    GetClientRect(&rc);
    // Drawn after the base background, which would otherwise cover it. In a client area 150 high
    // the text starts at y = 75 - 20 = 55.
    DrawNoticeTexts(dc, rc.left + 15, rc.top + rc.Height() / 2 - 20, m_texts);
}
