// The waiting box of a login a web page asked for: it gives up when the login
// never reached the hall client, and a successful login updates the saved
// accounts, keeping a password the user chose not to remember out of them.
#include "dialog_waitting.h"
#include "fake_timers.h"
#include "global_data.h"
#include "hall_messages.h"
#include "next_modal.h"
#include "profile.h"
#include "saved_accounts.h"
#include "test_skin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WaitingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_SkinManager.CreateFonts();
        std::filesystem::create_directories(m_skin.folder().path() + "Config");
        m_saved = g_GlobalData.LastAccount;
    }
    void TearDown() override { g_GlobalData.LastAccount = m_saved; }

    // Runs the web-login box for the account; `inside` runs once it shows and
    // ends it, or leaves that to the box.
    INT_PTR RunWebLogin(const CString& name, const CString& password, const std::function<void(CDialogWaitting&)>& inside)
    {
        CDialogWaitting box(nullptr, CDialogWaitting::kWebLogin);
        box.SetAccount(name, password);
        uitest::NextModal<CDialogWaitting> next(inside);
        const INT_PTR result = box.DoModal();
        EXPECT_TRUE(next.Ran());
        return result;
    }

    int SettingInt(const char16_t* key) { return CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"LOGININFO", key, -1); }

    TestSkin m_skin;
    LoginAccount m_saved;
};

} // namespace

TEST_F(WaitingDialogTest, GivesUpOnTheFirstTickWhenTheLoginWasNotHandedOver)
{
    // No main window here: the login cannot reach the hall client.
    uitest::FakeTimers clock;
    const INT_PTR result = RunWebLogin(u"tester", u"secret", [&](CDialogWaitting&) {
        clock.Advance(CDialogWaitting::kTimerMs);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(WaitingDialogTest, SuccessfulLoginUpdatesTheSavedAccounts)
{
    struct Case {
        const char16_t* name;
        int autoSave;        // of the account saved before, named "tester"
        const char16_t* kept; // the password the list holds afterwards
        int count;
    };
    const Case cases[] = {
        {u"tester", 1, u"secret", 1},
        {u"tester", 0, u"", 1},       // not remembered: stays out of the file
        {u"newcomer", 0, u"secret", 2}, // appended, remembered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        std::filesystem::remove(m_skin.folder().path() + "Config/Config.ini");
        LoginAccount before;
        before.name = u"tester";
        before.AutoSave = c.autoSave;
        WriteSavedAccount(before);
        CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, u"LOGININFO", u"UserCount", 1);
        CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, u"LOGININFO", u"UserIndex", 0);

        const INT_PTR result = RunWebLogin(c.name, u"secret", [](CDialogWaitting& box) {
            box.SendMessage(WM_LOGIN_FINISHED, 0, 0);
            box.EndDialog(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(SettingInt(u"UserCount"), c.count);
        EXPECT_EQ(SettingInt(u"UserIndex"), c.count - 1);
        LoginAccount after;
        ASSERT_TRUE(ReadSavedAccount(c.count - 1, after));
        EXPECT_EQ(after.name, CString(c.name));
        EXPECT_EQ(after.password, CString(c.kept));
        EXPECT_EQ(after.AutoSave, c.count == 2 ? 1 : c.autoSave);
        // This session still logs in with it.
        EXPECT_EQ(g_GlobalData.LastAccount.password, CString(u"secret"));
    }
}
