// The settings' login page: the saved accounts of [LOGININFO].
#include "dialog_setting_pages.h"

#include "combo_skin_colors.h"
#include "language_table.h"

namespace {

constexpr int kAccounts = 1119, kPassword = 1121, kRemember = 1349, kAutoLogin = 1128;

} // namespace

const DialogResource CDialogSettingLogin::kTemplate(
    {254, 420, 260, WS_CHILD, u"",
     {{WC_STATIC, 1129, u"登录信息", 20, 16, 380, 20},
      {WC_STATIC, 1117, u"用户名：", 36, 50, 70, 20},
      {WC_COMBOBOX, kAccounts, u"", 110, 46, 200, 200, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL},
      {WC_STATIC, 1120, u"密码：", 36, 86, 70, 20},
      {WC_EDIT, kPassword, u"", 110, 82, 200, 22, WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
      {WC_BUTTON, kRemember, u"记住密码", 110, 118, 100, 22, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {WC_BUTTON, kAutoLogin, u"自动登录", 214, 118, 100, 22, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX}}});

BEGIN_MESSAGE_MAP(CDialogSettingLogin, CSettingsPage)
    ON_CBN_SELENDOK(kAccounts, OnAccountChosen)
    ON_BN_CLICKED(kRemember, OnRemember)
    ON_BN_CLICKED(kAutoLogin, OnAutoLogin)
END_MESSAGE_MAP()

CDialogSettingLogin::CDialogSettingLogin(CWnd* parent) : CSettingsPage(kTemplate, parent) { m_model.Load(); }

void CDialogSettingLogin::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kAccounts, m_accounts);
    DDX_Control(dx, kPassword, m_password);
}

BOOL CDialogSettingLogin::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_accounts and m_password to their
    // controls. Using either before it would address a control without a window.
    CSettingsPage::OnInitDialog();
    const struct {
        const char16_t* key;
        int id;
    } texts[] = {{u"IDS_STATIC_LOGININFO", 1129}, {u"IDS_STATIC_NAME", 1117},      {u"IDS_STATIC_PASSWORD", 1120},
                 {u"IDS_CHECK_AUTOSAVE", kRemember}, {u"IDS_CHECK_AUTOLOGIN", kAutoLogin}};
    for (const auto& t : texts) {
        CString text = g_LanguageTable.GetString(u"STRINGS", t.key);
        // A key without a translation leaves the template's own text in place.
        if (!text.IsEmpty())
            SetDlgItemText(t.id, text);
    }
    SetComboSkinColors(m_accounts);
    for (const CLoginPageModel::Account& account : m_model.Accounts())
        m_accounts.AddString(account.name);
    const CLoginPageModel::Account& current = m_model.Current();
    // The name and password are filled in only for an account saved with its password; otherwise
    // both fields start empty, though the list still offers the names.
    if (current.autoSave) {
        m_accounts.SetWindowText(current.name);
        m_password.SetWindowText(current.password);
    }
    // Automatic login needs the saved password, so it ticks this box too: autoSave 0 with
    // autoLogin 1 shows both boxes ticked.
    CheckDlgButton(kRemember, current.autoSave || current.autoLogin ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAutoLogin, current.autoLogin ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDialogSettingLogin::OnAccountChosen()
{
    // The index is negative when no list row is selected, as with a name typed by hand.
    int index = m_accounts.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_accounts.GetLBText(index, name);
    // The account is looked up by its name, so the order of the rows need not match the model's.
    const CLoginPageModel::Account* account = m_model.Find(name);
    if (!account)
        return;
    if (account->autoSave)
        m_password.SetWindowText(account->password);
    CheckDlgButton(kRemember, account->autoSave ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAutoLogin, account->autoLogin ? BST_CHECKED : BST_UNCHECKED);
}

// Together with OnAutoLogin this keeps one rule: automatic login is never ticked without the
// remembered password. Clearing this box clears the other, and ticking the other ticks this one.
// CheckDlgButton sends no click, so the two handlers do not set each other off.
void CDialogSettingLogin::OnRemember()
{
    if (IsDlgButtonChecked(kRemember) != BST_CHECKED)
        CheckDlgButton(kAutoLogin, BST_UNCHECKED);
}

void CDialogSettingLogin::OnAutoLogin()
{
    if (IsDlgButtonChecked(kAutoLogin) == BST_CHECKED)
        CheckDlgButton(kRemember, BST_CHECKED);
}

// Takes the name from the combo box's edit part, so a new name that is not in the list is applied
// as well. What to store, and the result for the caller, is decided by the model.
int CDialogSettingLogin::Apply()
{
    CString name, password;
    m_accounts.GetWindowText(name);
    m_password.GetWindowText(password);
    return m_model.Apply(name, password, IsDlgButtonChecked(kRemember) == BST_CHECKED,
                         IsDlgButtonChecked(kAutoLogin) == BST_CHECKED);
}
