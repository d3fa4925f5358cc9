// The settings' user page: the profile and password pages of the account.
#include "dialog_setting_pages.h"

#include "dialog_change_name.h"
#include "global_data.h"

const DialogResource CDialogSettingUser::kTemplate(
    {318, 420, 260, WS_CHILD, u"",
     {{WC_BUTTON, 1248, u"修改个人信息", 40, 40, 140, 32, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, 1259, u"修改密码", 200, 40, 140, 32, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogSettingUser, CSettingsPage)
    ON_BN_CLICKED(1248, OnProfile)
    ON_BN_CLICKED(1259, OnPassword)
END_MESSAGE_MAP()

CDialogSettingUser::CDialogSettingUser(CWnd* parent) : CSettingsPage(kTemplate, parent) {}

void CDialogSettingUser::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1248, m_profile);
    DDX_Control(dx, 1259, m_changePassword);
}

BOOL CDialogSettingUser::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that binds both button members,
    // and EnableWindow needs their windows. A guest id then leaves both buttons disabled, so
    // neither click handler can open its dialog.
    CSettingsPage::OnInitDialog();
    const bool guest = CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0;
    m_profile.EnableWindow(!guest);
    m_changePassword.EnableWindow(!guest);
    return TRUE;
}

void CDialogSettingUser::OnProfile()
{
    // The same dialog class serves both handlers. The second argument picks its page, 0 here and 1
    // in OnPassword, so number and title have to be changed together.
    CDialogChangeName profile(this, 0);
    profile.SetTitleText(u"修改个人资料");
    profile.DoModal();
}

void CDialogSettingUser::OnPassword()
{
    CDialogChangeName password(this, 1);
    password.SetTitleText(u"修改密码");
    password.DoModal();
}
