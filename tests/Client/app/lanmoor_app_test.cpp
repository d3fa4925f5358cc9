// Lanmoor from its start against the fake hall: the client login it sends,
// the login dialog logging in and its failures, the tray, the updater's
// launch and answer, and what a start leaves in the program folder.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "dialog_update.h"
#include "global_data.h"
#include "hall_messages.h"
#include "language_table.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "paths.h"
#include "shellapi.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kClientLoginCommand = 8192, kBulletinsCommand = 8200;
constexpr int kWaitMs = 20000;

CString TitleOf(CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// Types the account into the login dialog and presses its button.
void LogIn(CMainFrameDlg& main, const char16_t* name, const char16_t* password)
{
    ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(name);
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(password);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
}

void Quit(CMainFrameDlg& main) { main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0); }

} // namespace

TEST(LanmoorApp, LogsInAndShowsTheHallWithItsTrayIcon)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }, kWaitMs));
            // The client login: version, install id, launch mode, 1, builder id.
            bool seen = false;
            for (const fake::ReceivedRequest& r : app.hall().Requests()) {
                if (r.message.word[1] != kClientLoginCommand)
                    continue;
                seen = true;
                EXPECT_EQ(r.message.word[4], 0x01000001);
                EXPECT_EQ(r.message.word[6], 0);
                EXPECT_EQ(r.message.word[8], 1);
                EXPECT_EQ(r.message.word[9], 1);
                ASSERT_NE(r.message.Item(27), nullptr);
                EXPECT_EQ(r.message.Item(27)->Int(), 1);
            }
            EXPECT_TRUE(seen);
            LogIn(main, u"tester", u"ostrel123");
            EXPECT_TRUE(uitest::PumpUntil([&] { return TitleOf(main) == u"Corvina(tester)" && main.IsWindowVisible(); },
                                          kWaitMs))
                << WideToUtf8(TitleOf(main).GetString());
            NotifyIconState tray;
            EXPECT_TRUE(uitest::PumpUntil([&] { return GetNotifyIconState(main.m_hWnd, ID_TRAY_ICON, &tray) != FALSE; }));
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.GetLoginDialog() == nullptr; }));
            // After the client login the hall asks for bulletins.
            EXPECT_TRUE(uitest::PumpUntil([&] { return app.hall().CountOf(kBulletinsCommand) > 0; }, kWaitMs));
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, FailedLoginsShowTheirTexts)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }, kWaitMs));
            struct Case {
                const char16_t* name;
                const char16_t* password;
                const char16_t* text;
            };
            const Case cases[] = {{u"tester", u"wrong", u"密码错误，请重新输入！"},
                                  {u"nobody", u"x", u"该用户不存在，请检查用户名！"},
                                  {u"tester", u"", u"请输入密码！"},
                                  {u" ", u"x", u"请输入用户名！"}};
            for (const Case& c : cases) {
                SCOPED_TRACE(WideToUtf8(c.name) + "/" + WideToUtf8(c.password));
                CString shown;
                uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& box) {
                    shown = box.GetText();
                    box.EndDialog(IDOK);
                });
                LogIn(main, c.name, c.password);
                EXPECT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }, kWaitMs));
                EXPECT_EQ(WideToUtf8(shown.GetString()), WideToUtf8(c.text));
                EXPECT_FALSE(main.IsWindowVisible());
            }
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, SilentUpdateStartsTheUpdaterAndItsAnswerShowsAfterLogin)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.clientLogin().loginFlags = 1;
        app.RecordUpdaterArguments();
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return !app.ReadFile("update.args").empty(); }, kWaitMs));
            EXPECT_EQ(app.ReadFile("update.args"),
                      "HIDE BuilderId=1 hwnd=" + std::to_string(reinterpret_cast<std::intptr_t>(main.m_hWnd)) +
                          " message=1727\n");
            // The updater answers through the cross-process window.
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.GetUpdaterStates().ShowUpdateContents != 0; }, 60000));
            CString title;
            uitest::NextModal<CDialogUpdate> next([&](CDialogUpdate& update) {
                title = update.GetTitleText();
                update.EndDialog(IDCANCEL);
            });
            LogIn(main, u"tester", u"ostrel123");
            EXPECT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }, kWaitMs));
            EXPECT_EQ(WideToUtf8(title.GetString()), "升级更新内容");
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, SilentServerKeepsTryingTheNextOne)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent);
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent, true);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            const CString trying = g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_TRYING");
            EXPECT_EQ(WideToUtf8(trying.GetString()), "正在连接服务器...");
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.GetTrayIcon()->m_strTip.Find(trying.GetString()) >= 0; }, 60000))
                << WideToUtf8(main.GetTrayIcon()->m_strTip.GetString());
            main.SendMessage(WM_TIMER, kTimerLoginRetry, 0);
            EXPECT_EQ(main.GetConnector().m_nNextServer, 1) << "one server: the retry wraps to it again";
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, StartPreparesTheProgramFolder)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        const std::string program = app.programFolder();
        fs::create_directories(program + "Images");
        fs::create_directories(program + "kept");
        std::ofstream(program + "kept/file.txt") << "mine";
        fs::create_symlink(program + "kept", program + "Images/link");
        app.RunClient({}, [&](CMainFrameDlg& main) {
            for (const char* folder : {"Config", "Profile", "ItemRv", "Item", "Item_KTV"})
                EXPECT_TRUE(fs::is_directory(program + folder)) << folder;
            EXPECT_FALSE(fs::exists(program + "Images"));
            EXPECT_TRUE(fs::exists(program + "kept/file.txt"));
            Quit(main);
        });
    }));
}
