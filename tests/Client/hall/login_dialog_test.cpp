/*
 * Drives a real login dialog window with button messages and checks what it opens, ticks, paints
 * and saves. Each test builds the dialog from its resource, sends it clicks, reads the result back
 * from the controls, the sign-in popup or the web views, and destroys the window. The web views
 * run on a fake engine that records the addresses they were sent to, so no page has to load.
 * g_GlobalData outlives a test: values the dialog reads are set before Create, and the tests that
 * change the network area or the web link put them back.
 */
#include "dialog_login.h"
#include "dialog_other_login.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "program_folder.h"
#include "settings_files.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

// SendMessage returns only after the dialog has handled the command, so a test can check the
// outcome on its next line. The message goes to the dialog and not to the button, so Windows does
// not toggle a check box by itself.
void Click(CDialogLogin& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// A scratch program folder; the strip's page on the fake engine.
class LoginDialog : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // engine and outlasts it.
    ProgramFolder program;
    FakeWebEngine engine;
};

} // namespace

TEST_F(LoginDialog, OneSignInPopupAtATimeAndAFreshOneAfterClosing)
{
    g_GlobalData.MachineId = 12345;
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    Click(login, IDC_LOGIN_QQ);
    CDialogOtherLogin* qq = login.GetSignInPopup();
    ASSERT_TRUE(qq);
    // The cast holds only because the fixture's engine is in place. at(0) throws if the popup has
    // not navigated yet, which fails the test instead of reading past the end.
    const std::u16string qqUrl = static_cast<FakeWebView*>(qq->PageView().GetView())->navigations.at(0);
    EXPECT_NE(qqUrl.find(u"/oauth2.0/authorize?response_type=code&client_id="), std::u16string::npos);
    // The handle is kept because the qq pointer must not be used once the next click replaces the
    // popup; IsWindow can still be asked about a dead handle.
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

TEST_F(LoginDialog, ChosenNetworkAreaIsSavedWhenTheDialogCloses)
{
    // Set before Create, since the dialog ticks its area button from this value: 0 gives the
    // automatic one, and choosing Netcom stores 2.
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

TEST_F(LoginDialog, CheckBoxesAreCoupled)
{
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    // The box is ticked by hand first, because Click only delivers the notification and the
    // handler reads the state it finds.
    login.CheckDlgButton(IDC_LOGIN_AUTOLOGIN, BST_CHECKED);
    Click(login, IDC_LOGIN_AUTOLOGIN);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE), BST_CHECKED) << "auto-login remembers the password";
    login.CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_UNCHECKED);
    Click(login, IDC_LOGIN_AUTOSAVE);
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AUTOLOGIN), BST_UNCHECKED);
    login.DestroyWindow();
}

TEST_F(LoginDialog, AdvertisementStripLoadsTheLoginWebLinkUnderTheCaption)
{
    struct Case {
        const char16_t* link;
        size_t navigations;
    } const cases[] = {{u"http://127.0.0.1:8080/login/ad.html", 1}, {u"", 0}};
    const CString saved = g_GlobalData.LoginWebLink;
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.link));
        g_GlobalData.LoginWebLink = c.link;
        CDialogLogin login;
        ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
        CHtmlCtrl& strip = login.WebStrip();
        ASSERT_TRUE(strip.m_hWnd);
        EXPECT_EQ(strip.GetDlgCtrlID(), IDC_LOGIN_WEB_STRIP);
        CRect client, place;
        login.GetClientRect(&client);
        strip.GetWindowRect(&place);
        login.ScreenToClient(&place);
        // Comparing the four edges as one text makes a failure print the whole rectangle.
        EXPECT_EQ(WideToUtf8(FormatText(u"%d,%d,%d,%d", place.left, place.top, place.right, place.bottom)),
                  WideToUtf8(FormatText(u"1,36,%d,106", client.right - 1)))
            << "from 5 to 75 pixels under the 31-pixel caption";
        const auto& navigations = static_cast<FakeWebView*>(strip.GetView())->navigations;
        // An ASSERT, because navigations[0] below needs the entry. With an empty link the strip
        // window still exists, but it must not navigate.
        ASSERT_EQ(navigations.size(), c.navigations);
        if (c.navigations) {
            EXPECT_EQ(navigations[0], c.link);
        }
        login.DestroyWindow();
    }
    g_GlobalData.LoginWebLink = saved;
}

TEST_F(LoginDialog, AccountListIsWhite)
{
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    auto& box = static_cast<CSkinComboBox&>(*login.GetDlgItem(IDC_LOGIN_NAME));
    EXPECT_EQ(box.m_crListBk, 0xFFFFFFu);
    EXPECT_TRUE(box.m_bSkinColors);
    // The dropped list asks the dialog, which leaves it to the box.
    CClientDC dc(&box);
    // The message result is a brush handle returned as an integer, hence the two casts. It must be
    // the box's own brush, which shows that the dialog did not substitute one.
    const auto brush = static_cast<HBRUSH>(
        reinterpret_cast<HGDIOBJ>(login.SendMessage(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                    reinterpret_cast<LPARAM>(box.m_hWnd))));
    EXPECT_EQ(brush, static_cast<HBRUSH>(box.m_listBrush.m_hObject));
    login.DestroyWindow();
}
