// Pictures of the login dialog and the system dialogs with the default skin,
// for a look by eye: under a real display (xvfb-run) the screen, offscreen
// the windows' own drawing.
#include "dialog_about.h"
#include "dialog_close.h"
#include "dialog_login.h"
#include "dialog_update.h"
#include "dialog_waitting.h"
#include "global_data.h"
#include "language_table.h"
#include "next_modal.h"
#include "paths.h"
#include "skin_manager.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class HallPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
        g_SkinManager.CreateFonts();
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.ReloadSkinBitmaps();
        g_GlobalData.LoadMainSettings();
        g_LanguageTable.EnumLanguages();
        g_LanguageTable.SelectLanguage();
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        m_screen = platform && std::string(platform) == "xcb";
    }
    void TearDown() override { SetAppPathOverride(u""); }

    void Save(CWnd* window, const char* name)
    {
        const std::string file = std::string(OSTREL_TEST_OUTPUT_DIR) + name;
        if (m_screen)
            uitest::PumpFor(600); // the display server shows it
        EXPECT_TRUE(m_screen ? uitest::SaveScreenGrab(window, file) : uitest::SaveScreenshot(window, file));
    }

    template <class Dialog>
    void SaveModal(Dialog& dialog, const char* name)
    {
        uitest::NextModal<Dialog> next([&](Dialog& shown) {
            Save(&shown, name);
            shown.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_TRUE(next.Ran());
    }

    bool m_screen = false;
};

} // namespace

TEST_F(HallPictures, LoginAboutCloseUpdateAndWaiting)
{
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    login.SetUserPanel(nullptr);
    login.GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    Save(&login, "login_dialog.png");
    login.DestroyWindow();

    CDialogAbout about;
    SaveModal(about, "about_dialog.png");
    CDialogClose close;
    close.SetTitleText(u"系统提示");
    SaveModal(close, "close_dialog.png");
    CDialogUpdate update;
    update.SetCaption(u"升级更新内容");
    SaveModal(update, "update_dialog.png");
    CDialogWaitting waiting(nullptr, CDialogWaitting::kWebLogin);
    SaveModal(waiting, "waiting_dialog.png");
}
