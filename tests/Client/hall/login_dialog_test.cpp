#include "dialog_login.h"
#include "dialog_other_login.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "program_folder.h"
#include "settings_files.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

void Click(CDialogLogin& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

} // namespace

TEST(LoginDialog, OneSignInPopupAtATimeAndAFreshOneAfterClosing)
{
    ProgramFolder program;
    FakeWebEngine engine;
    g_GlobalData.MachineId = 12345;
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    Click(login, IDC_LOGIN_QQ);
    CDialogOtherLogin* qq = login.GetSignInPopup();
    ASSERT_TRUE(qq);
    const std::u16string qqUrl = static_cast<FakeWebView*>(qq->PageView().GetView())->navigations.at(0);
    EXPECT_NE(qqUrl.find(u"/oauth2.0/authorize?response_type=code&client_id="), std::u16string::npos);
    const HWND qqWindow = qq->m_hWnd;

    Click(login, IDC_LOGIN_WEIBO);
    CDialogOtherLogin* weibo = login.GetSignInPopup();
    ASSERT_TRUE(weibo);
    EXPECT_FALSE(::IsWindow(qqWindow)) << "the QQ popup was replaced";
    EXPECT_EQ(weibo->GetTitleText(), u"新浪微博");
    CRect client;
    weibo->GetClientRect(&client);
    EXPECT_EQ(client.Height(), 438);

    weibo->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(login.GetSignInPopup(), nullptr);
    Click(login, IDC_LOGIN_QQ);
    ASSERT_TRUE(login.GetSignInPopup());
    EXPECT_EQ(login.GetSignInPopup()->GetMode(), 0);
    login.DestroyWindow();
    EXPECT_EQ(login.GetSignInPopup(), nullptr) << "destroyed with the dialog";
}

TEST(LoginDialog, ChosenNetworkAreaIsSavedWhenTheDialogCloses)
{
    ProgramFolder program;
    g_GlobalData.NetworkArea = 0;
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AREA_AUTO), BST_CHECKED);
    Click(login, IDC_LOGIN_AREA_NETCOM);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AREA_AUTO), BST_UNCHECKED);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AREA_NETCOM), BST_CHECKED);
    login.DestroyWindow();
    EXPECT_EQ(g_GlobalData.NetworkArea, 2);
    EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"NetworkArea", 0), 2);
    g_GlobalData.NetworkArea = 0;
}

TEST(LoginDialog, CheckBoxesAreCoupled)
{
    ProgramFolder program;
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    login.CheckDlgButton(IDC_LOGIN_AUTOLOGIN, BST_CHECKED);
    Click(login, IDC_LOGIN_AUTOLOGIN);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE), BST_CHECKED) << "auto-login remembers the password";
    login.CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_UNCHECKED);
    Click(login, IDC_LOGIN_AUTOSAVE);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AUTOLOGIN), BST_UNCHECKED);
    login.DestroyWindow();
}
