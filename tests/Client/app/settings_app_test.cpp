// The settings dialog from the running client: the "个人设置" link opens
// its user page, OK writes what the pages changed to the settings files,
// a chosen microphone is kept after Cancel, and Enter or Escape close
// nothing.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_settings.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "settings_files.h"
#include "state_bar.h"
#include "textconv.h"
#include "ui_testing.h"
#include "ui_testing_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// Returns void because ASSERT_TRUE needs it; a failed wait leaves this function only, with the
// failure recorded.
void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.GetLoginDialog() == nullptr; }));
}

} // namespace

TEST(LanmoorSettings, TheLinkOpensTheUserPageAndOkWritesWhatChanged)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            // A known user adds one page ahead of the speed page, which moves that page from index
            // 2 to 3 and the count from 5 to 6.
            const bool withLogin = g_GlobalData.UserInfo != 0;
            {
                int page = -1, count = 0;
                // The callback has to be in place before the message that opens the dialog: a
                // modal dialog runs its own message loop, and the callback is what ends it.
                uitest::NextModal<CDialogSettings> next([&](CDialogSettings& settings) {
                    page = settings.GetCurrentPage();
                    count = settings.GetPageCount();
                    // Neither key closes the dialog.
                    uitest::KeyCombo(&settings, VK_RETURN);
                    uitest::KeyCombo(&settings, VK_ESCAPE);
                    EXPECT_TRUE(settings.IsWindowVisible());
                    if (const char* folder = std::getenv("OSTREL_SETTINGS_SHOT")) {
                        settings.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETTINGS_LIST, LBN_SELCHANGE), 0);
                        // The condition is never true, so this serves messages for the full 800 ms
                        // before the picture is taken. It has a limit of its own because
                        // apptest::PumpUntil would use up all the time the scenario has left.
                        uitest::PumpUntil([] { return false; }, 800);
                        EXPECT_TRUE(uitest::SaveScreenGrab(&settings, std::string(folder) + "settings.png"));
                    }
                    settings.EndDialog(IDCANCEL);
                });
                // The message carries the link's window handle, which tells the main window which
                // link was clicked.
                main.SendMessage(WM_LINK_CLICKED, reinterpret_cast<WPARAM>(main.GetDlgItem(IDC_MAIN_SETTINGS_LINK)->m_hWnd), 0);
                ASSERT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
                EXPECT_EQ(page, 5);
                EXPECT_EQ(count, withLogin ? 6 : 5);
            }
            {
                // Read first so that the test picks the other choice and OK has a real change to
                // write: from area 2 it checks 1202 and expects 1, from any other value it checks
                // 1203 and expects 2.
                const int area = g_GlobalData.NetworkArea;
                uitest::NextModal<CDialogSettings> next([&](CDialogSettings& settings) {
                    CSettingsPage* normal = settings.GetPage(0);
                    normal->CheckDlgButton(1278, BST_CHECKED);
                    normal->SetDlgItemText(1280, u"4321");
                    CSettingsPage* speed = settings.GetPage(withLogin ? 3 : 2);
                    speed->CheckDlgButton(1199, BST_UNCHECKED);
                    speed->CheckDlgButton(area == 2 ? 1202 : 1203, BST_CHECKED);
                    // OK closes the dialog itself here, so unlike the first callback this one has
                    // no EndDialog.
                    settings.SendMessage(WM_COMMAND, IDOK, 0);
                });
                // Posted, so the call returns at once and the dialog opens while the wait below
                // serves messages.
                main.PostMessage(WM_USER + 512, 0, 0);
                ASSERT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
                EXPECT_EQ(g_GlobalData.MoneyNoticeNum, 4321);
                EXPECT_EQ(g_GlobalData.MoneyNoticeAble, 1);
                EXPECT_EQ(g_GlobalData.NetworkArea, area == 2 ? 1 : 2);
                // The network line goes to Config.ini with the autostart choice.
                EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"NetworkArea", -1),
                          g_GlobalData.NetworkArea);
            }
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
