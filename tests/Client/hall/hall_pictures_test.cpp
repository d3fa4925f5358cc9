// Pictures of the login dialog, the registration popup and the system
// dialogs with the default skin, for a look by eye: under a real display
// (xvfb-run) the screen with the real web engine showing the fake web host's
// pages, offscreen the windows' own drawing over the fake engine.
#include "community_pages.h"
#include "dialog_about.h"
#include "dialog_close.h"
#include "dialog_login.h"
#include "dialog_reg.h"
#include "dialog_update.h"
#include "dialog_waitting.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "language_table.h"
#include "next_modal.h"
#include "paths.h"
#include "saved_account_list.h"
#include "skin_manager.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kPageWait = 30000;

CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

// What an expression gives in the page of a view (empty when it gives nothing).
std::u16string Eval(web::IWebView* view, const std::u16string& expression)
{
    std::u16string out;
    bool done = false;
    view->Evaluate(expression, [&](const std::u16string& value) {
        out = value;
        done = true;
    });
    uitest::PumpUntil([&] { return done; }, kPageWait);
    return out;
}

bool PageShows(web::IWebView* view, const std::u16string& text)
{
    return uitest::PumpUntil([&] { return Eval(view, u"document.body ? document.body.innerText : ''").find(text) !=
                                          std::u16string::npos; },
                             kPageWait);
}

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
        // The real engine only where the picture is seen: one process.
        if (m_screen) {
            m_site = std::make_unique<fake::WebSite>();
            fake::PutCommunityPages(*m_site);
            g_GlobalData.LoginWebLink = Wide(m_site->baseUrl() + "/login/ad.html");
            g_GlobalData.MinRegisterLink = Wide(m_site->baseUrl() + "/user/Qz/reg/index.htm");
        } else {
            m_engine = std::make_unique<FakeWebEngine>();
        }
    }
    void TearDown() override
    {
        SetAppPathOverride(u"");
        m_engine.reset();
    }

    // A program folder of its own with the build's skin and local pages and
    // one saved account that remembers its password.
    void UseFolderWithSavedAccount()
    {
        namespace fs = std::filesystem;
        for (const char* shared : {"Skins", "Web"})
            fs::create_symlink(std::string(OSTREL_PROGRAM_DIR) + shared, m_folder.path() + shared);
        fs::create_directories(m_folder.path() + "Config");
        SetAppPathOverride(m_folder.wide());
        SuccessfulLogin login;
        login.typedName = login.hallUserName = u"tester";
        login.userId = 20000001;
        login.password = u"ostrel123";
        login.AutoSave = 1;
        CSavedAccountList accounts;
        accounts.Load();
        accounts.SaveAfterLogin(login);
    }

    void Save(CWnd* window, const char* name)
    {
        // Only the run under a display server shows the pages; the offscreen
        // run keeps its pictures to itself so it does not overwrite those.
        const std::string file = (m_screen ? std::string(OSTREL_TEST_OUTPUT_DIR) : m_folder.path()) + name;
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
    std::unique_ptr<fake::WebSite> m_site;
    std::unique_ptr<FakeWebEngine> m_engine;
    TempFolder m_folder;
};

} // namespace

TEST_F(HallPictures, LoginDialogWithASavedAccountAndItsStrip)
{
    UseFolderWithSavedAccount();
    CDialogLogin login;
    ASSERT_TRUE(login.Create(IDD_LOGIN, nullptr));
    login.SetUserPanel(nullptr);
    CString name;
    login.GetDlgItem(IDC_LOGIN_NAME)->GetWindowText(name);
    EXPECT_EQ(name, u"tester");
    EXPECT_EQ(login.IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE), BST_CHECKED);
    // Every button face comes from the default skin, four state rows.
    for (int id : {IDC_LOGIN_BUTTON, IDC_LOGIN_REGISTER, IDC_LOGIN_GUEST, IDC_LOGIN_QQ, IDC_LOGIN_WEIBO}) {
        auto* button = static_cast<CZWDlgBtn*>(login.GetDlgItem(id));
        EXPECT_TRUE(button->m_bitmap.m_hObject && button->m_nRows == 4 && button->m_nWidth > 0) << id;
    }
    ASSERT_TRUE(login.WebStrip().GetView());
    if (m_screen)
        EXPECT_TRUE(PageShows(login.WebStrip().GetView(), u"Ostrel 社区"));
    Save(&login, "login_dialog.png");
    login.DestroyWindow();
}

TEST_F(HallPictures, RegistrationPopupShowsTheWebHostsPage)
{
    UseFolderWithSavedAccount();
    CDialogReg popup;
    popup.SetTitleText(u"免费注册");
    uitest::NextModal<CDialogReg> next([&](CDialogReg& shown) {
        if (m_screen) {
            EXPECT_TRUE(uitest::PumpUntil([&] { return !shown.IsLoadingShown(); }, kPageWait));
            EXPECT_TRUE(PageShows(shown.PageView().GetView(), u"立即注册"));
        }
        Save(&shown, "registration_popup.png");
        shown.EndDialog(IDCANCEL);
    });
    popup.DoModal();
    EXPECT_TRUE(next.Ran());
}

TEST_F(HallPictures, AboutCloseUpdateAndWaiting)
{

    CDialogAbout about;
    SaveModal(about, "about_dialog.png");
    CDialogClose close;
    close.SetTitleText(u"系统提示");
    SaveModal(close, "close_dialog.png");
    CDialogUpdate update;
    SaveModal(update, "update_dialog.png");
    CDialogWaitting waiting(nullptr, CDialogWaitting::kWebLogin);
    SaveModal(waiting, "waiting_dialog.png");
}
