// Lanmoor from its start against the fake hall: the client login it sends,
// the login dialog logging in and its failures, the tray, the updater's
// launch and answer, and what a start leaves in the program folder.
#include "app_harness.h"

#include "dialog_login.h"
#include "dialog_about.h"
#include "dialog_msg_box.h"
#include "dialog_show_update.h"
#include "download.h"
#include "global_data.h"
#include "hall_messages.h"
#include "http_server.h"
#include "install_transaction.h"
#include "language_table.h"
#include "main_frame_dlg.h"
#include "fake_timers.h"
#include "next_modal.h"
#include "paths.h"
#include "profile.h"
#include "shellapi.h"
#include "textconv.h"
#include "ui_testing.h"
#include "updater_launches.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

namespace fs = std::filesystem;
using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// The tests compare the first and the last of these with word[1] of a received request and count
// the last two with CountOf.
constexpr int32_t kClientLoginCommand = 8192, kBulletinsCommand = 8200, kKeepAliveCommand = 2000;

// The tests keep paths as UTF-8 std::string, while the client's own file helpers take a wide
// CString.
CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

CString TitleOf(CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// Types the account into the login dialog and presses its button.
void LogIn(CMainFrameDlg& main, const char16_t* name, const char16_t* password)
{
    // The dialog may not be up yet when a test gets here, so this pumps until it is visible. A
    // failed ASSERT returns from this helper alone: the calling test goes on, and its own waits
    // have to notice that no login happened.
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    // Both fields are overwritten, so a second call on the same dialog leaves nothing of the
    // earlier account behind.
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(name);
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(password);
    // SendMessage returns once the button's handler has run, not once the hall has answered, so
    // callers pump for the outcome themselves.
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
            // The scan of the requests below does not wait, so the client login has to have
            // reached the fake hall by the end of this wait.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }));
            // The client login: version, install id, launch mode, 1, builder id.
            bool seen = false;
            // Each client login received is checked, not just the first. The flag is needed
            // because a loop that matches nothing would otherwise pass in silence.
            for (const fake::ReceivedRequest& r : app.hall().Requests()) {
                if (r.message.word[1] != kClientLoginCommand)
                    continue;
                seen = true;
                EXPECT_EQ(r.message.word[4], 0x01000001);
                EXPECT_EQ(r.message.word[6], 0);
                EXPECT_EQ(r.message.word[8], 1);
                EXPECT_EQ(r.message.word[9], 1);
                // The item is tested for null before it is read. A failed ASSERT here leaves the
                // whole client callback, including the Quit at its end.
                ASSERT_NE(r.message.Item(27), nullptr);
                EXPECT_EQ(r.message.Item(27)->Int(), 1);
            }
            EXPECT_TRUE(seen);
            LogIn(main, u"tester", u"ostrel123");
            EXPECT_TRUE(apptest::PumpUntil([&] { return TitleOf(main) == u"Corvina(tester)" && main.IsWindowVisible(); }))
                << WideToUtf8(TitleOf(main).GetString());
            NotifyIconState tray;
            EXPECT_TRUE(apptest::PumpUntil([&] { return GetNotifyIconState(main.m_hWnd, ID_TRAY_ICON, &tray) != FALSE; }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() == nullptr; }));
            // After the client login the hall asks for bulletins.
            EXPECT_TRUE(apptest::PumpUntil([&] { return app.hall().CountOf(kBulletinsCommand) > 0; }));
            // The channel keep-alive goes every 20 s of the hall tick, which starts
            // 2 s after the start: on a fake clock.
            uitest::FakeTimers clock;
            // One start delay plus twenty ticks: 2 s + 20 s = 22 s on the fake clock, just enough
            // for the first keep-alive without a real wait of that length.
            clock.Advance(kHallStartMs + 20 * kHallTickMs);
            EXPECT_TRUE(apptest::PumpUntil([&] { return app.hall().CountOf(kKeepAliveCommand) > 0; }));
            for (const fake::ReceivedRequest& r : app.hall().Requests()) {
                if (r.message.word[1] != kKeepAliveCommand)
                    continue;
                EXPECT_EQ(r.port, 1540);
                EXPECT_EQ(r.message.word[4], 1) << "the counter";
                EXPECT_EQ(r.message.word[6], 201);
                // Only the first keep-alive is looked at, because the expected counter of 1
                // belongs to the first one.
                break;
            }
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, ALoginWhoseRequesterIsGoneMeanwhileStillShowsTheHall)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }));
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() != nullptr; }));
            // As after a sign-in page: the dialog asks, then goes before the answer.
            ASSERT_NE(main.LoginByName(u"tester", u"ostrel123", main.GetLoginDialog()), 0);
            // Nothing is pumped between the request and this call, so the dialog named as
            // requester is destroyed while its login is still under way. The title, the window and
            // the tray icon below must then come without it.
            main.DestroyLoginDialog();
            EXPECT_TRUE(apptest::PumpUntil([&] { return TitleOf(main) == u"Corvina(tester)" && main.IsWindowVisible(); }));
            NotifyIconState tray;
            EXPECT_TRUE(apptest::PumpUntil([&] { return GetNotifyIconState(main.m_hWnd, ID_TRAY_ICON, &tray) != FALSE; }));
            Quit(main);
        });
    }));
}

// All four cases run in one client, so each failure must leave the login dialog visible and usable
// for the next. LogIn waits for exactly that, and the main window has to stay hidden throughout.
TEST(LanmoorApp, FailedLoginsShowTheirTexts)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetConnector().m_nFetched != 0; }));
            struct Case {
                const char16_t* name;
                const char16_t* password;
                const char16_t* text;
            };
            // The first two cases differ in whether the account exists: tester does, with another
            // password. The last two lack an entry: an empty password, and a name of one blank,
            // which must count as no name at all.
            const Case cases[] = {{u"tester", u"wrong", u"密码错误，请重新输入！"},
                                  {u"nobody", u"x", u"该用户不存在，请检查用户名！"},
                                  {u"tester", u"", u"请输入密码！"},
                                  {u" ", u"x", u"请输入用户名！"}};
            for (const Case& c : cases) {
                SCOPED_TRACE(WideToUtf8(c.name) + "/" + WideToUtf8(c.password));
                CString shown;
                // The handler is set up before LogIn because the box may open while the button's
                // handler is still running. Its modal loop would then hold up LogIn, and EndDialog
                // is what lets it return. The text is copied out first, as the box is gone
                // afterwards.
                uitest::NextModal<CDialogMsgBox> next([&](CDialogMsgBox& box) {
                    shown = box.GetText();
                    box.EndDialog(IDOK);
                });
                LogIn(main, c.name, c.password);
                EXPECT_TRUE(apptest::PumpUntil([&] { return next.Ran(); }));
                // Both sides are turned into UTF-8 so that a mismatch prints as readable text.
                EXPECT_EQ(WideToUtf8(shown.GetString()), WideToUtf8(c.text));
                EXPECT_FALSE(main.IsWindowVisible());
            }
            Quit(main);
        });
    }));
}

// The update road as a user sees it: the silent updater replaces the files
// with what the publisher signed, the client gives way to the new one, and
// that one shows the notes after the login, once, and its version in the about.
TEST(LanmoorApp, ASilentClientUpdateRunsTheNewClientWhichShowsTheNotesOnce)
{
    AppHarness app; // shared by the three runs, each a process of its own
    app.clientLogin().loginFlags = 1;
    app.clientLogin().serverVersion = 0x01010001; // 1.1.0.1
    app.RecordUpdaterArguments();
    ASSERT_TRUE(app.Start());
    fake::UpdateSite& site = app.StartUpdateSite();
    // The new settings start as a copy of the installed ones and differ only in their version, so
    // the client that runs after the update finds all its other settings unchanged. The folder's
    // path ends in a slash, hence the plain concatenation.
    const std::string newSettings = app.programFolder() + "Server.new";
    fs::copy_file(app.programFolder() + "Server.ini", newSettings);
    // 16842753 is 0x01010001 in decimal, the same number the hall announces above. With a lower
    // one in the installed settings the new client would not count as current.
    WritePrivateProfileStringW(u"UpdateSrv", u"Version", u"16842753", CString(Utf8ToWide(newSettings)));
    // The bytes are kept for publishing and for the comparison after the update. The working copy
    // is then removed, so that the new settings can reach the program folder only through the
    // updater.
    const std::string settingsBytes = app.ReadFile("Server.new");
    fs::remove(newSettings);
    // The library's content is written as two adjacent literals on purpose: E is a hex digit, so
    // in a single literal the escape would run on and swallow it. The comparison after the update
    // splits it in the same way.
    site.Publish("/1.1.0.1/update.xml",
                 {{0x01010001, "/1.1.0.1", "", {{"/Server.ini", settingsBytes}, {"/libWendle.so", "\x7f" "ELF 1.1"}}}});

    EXPECT_TRUE(RunInChild([&] {
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return !app.ReadFile("update.args").empty(); }));
            // The window handle is passed as a decimal number, next to the number of the message
            // for the answer: 1727 for the client update, 1725 for the stage update further down.
            EXPECT_EQ(app.ReadFile("update.args"),
                      "HIDE BuilderId=1 hwnd=" + std::to_string(reinterpret_cast<std::intptr_t>(main.m_hWnd)) +
                          " message=1727\n");
            // The updater's answer makes the client quit for the new one.
            EXPECT_TRUE(apptest::PumpUntil([] { return IsRestartAfterExitDue(); }));
        });
        // These files are read after RunClient has returned, when the old client has ended. There
        // is no Quit in this run, since the client has to leave by itself.
        EXPECT_EQ(app.ReadFile("Server.ini"), settingsBytes);
        EXPECT_EQ(app.ReadFile("libWendle.so"), "\x7f" "ELF 1.1");
        // This mark has to outlast the process, as the notes are shown by the next run, which is
        // another process.
        EXPECT_EQ(UpdateContentsDue(), 1) << "the notes are due in the new client";
    }));
    app.hall().SetClientLogin({}); // the new client is current

    for (bool firstRun : {true, false}) {
        EXPECT_TRUE(RunInChild([&] {
            app.RunClient({}, [&](CMainFrameDlg& main) {
                CString title;
                // The handler is set up in both runs. In the second it must stay unused, which is
                // how the test sees that the notes do not come again.
                uitest::NextModal<CDialogShowUpdate> notes([&](CDialogShowUpdate& shown) {
                    title = shown.GetTitleText();
                    shown.EndDialog(IDOK);
                });
                LogIn(main, u"tester", u"ostrel123");
                // No further wait precedes the look at notes.Ran(), so the notes must have been
                // shown by the time the main window is visible and the login dialog gone.
                ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && !main.GetLoginDialog(); }));
                EXPECT_EQ(notes.Ran(), firstRun);
                if (firstRun) {
                    EXPECT_EQ(WideToUtf8(title.GetString()), "升级更新内容");
                }
                CString shown;
                uitest::NextModal<CDialogAbout> about([&](CDialogAbout& dialog) {
                    dialog.GetDlgItemText(IDC_ABOUT_NAME, shown);
                    dialog.EndDialog(IDOK);
                });
                // The about dialog is modal, so SendMessage comes back only after the handler has
                // closed it. That is why about.Ran() needs no pumping.
                main.SendMessage(WM_COMMAND, ID_MAIN_ABOUT, 0);
                EXPECT_TRUE(about.Ran());
                EXPECT_NE(shown.Find(u"V 1.1.0"), -1) << WideToUtf8(shown.GetString());
                EXPECT_EQ(WideToUtf8(GetVersionText().GetString()), "V 1.1.0");
                Quit(main);
            });
        })) << (firstRun ? "the new client's first run" : "the run after");
    }
}

// An install into the program folder that a kill cut short: the client's
// next start puts the old files back before it reads any of them.
TEST(LanmoorApp, StartRollsBackAnInstallAKillCutShort)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        const std::string program = app.programFolder();
        const std::string oldSettings = app.ReadFile("Server.ini");
        fs::create_directories(program + "$Temp$/Web");
        // One staged file replaces an installed one and the other two are new, so rolling back
        // means both restoring and removing. Each stream is a temporary that closes at the end of
        // its statement, so the contents are on disk before the fork.
        std::ofstream(program + "$Temp$/Server.ini") << "[UpdateSrv]\nVersion=1\n";
        std::ofstream(program + "$Temp$/Web/added.html") << "new";
        std::ofstream(program + "$Temp$/readme.txt") << "new";
        // The install runs in a forked process so that SIGKILL can end it for real: no destructor
        // or exit handler gets a chance to tidy up.
        const pid_t installer = ::fork();
        if (installer == 0) {
            SetInstallRenameHook([](int rename) {
                if (rename == 3) // the journal and one file are in place
                    std::raise(SIGKILL);
            });
            SetWritesReachInstalledFolder(true); // as the updater installs programs
            CDownload engine;
            engine.SetType(0);
            engine.Install();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(installer, &status, 0);
        // An installer that got through would leave by _exit(0) and not count as signalled.
        // Together with the journal's presence this shows that there really is a half-done install
        // to roll back.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(fs::exists(program + "$Temp$/$Journal$"));
        app.RunClient({}, [&](CMainFrameDlg& main) {
            // Nothing is pumped before these checks, so the rollback must be complete when the
            // callback starts. All three files are checked, whichever of them had been moved
            // before the kill.
            EXPECT_EQ(app.ReadFile("Server.ini"), oldSettings);
            EXPECT_FALSE(fs::exists(program + "Web/added.html"));
            EXPECT_FALSE(fs::exists(program + "readme.txt"));
            EXPECT_FALSE(fs::exists(program + "$Temp$/$Journal$"));
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, StatusPollAskingForANewStageRunsTheStageUpdateAndKeepsItsNumber)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.SetStatusValues(5, 0);
        app.RecordUpdaterArguments();
        ASSERT_TRUE(app.Start());
        fake::UpdateSite& site = app.StartUpdateSite();
        // The published version is 5, the number the status poll gives. The file is published as
        // /stage5.png and has to arrive in the program folder's Item folder.
        site.Publish("/stage/update.xml", {{5, "", "", {{"/stage5.png", "five"}}}}, "/stage");
        app.RunClient({}, [&](CMainFrameDlg& main) {
            // This is the only wait: the arguments, the stored number, the file and the state are
            // read straight after it, so they must be in place once the number in memory is 5.
            EXPECT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.StageBuilderId == 5; }));
            EXPECT_EQ(app.ReadFile("update.args"),
                      "HIDE type=1 hwnd=" + std::to_string(reinterpret_cast<std::intptr_t>(main.m_hWnd)) +
                          " message=1725\n");
            // The default of 0 makes a missing entry fail the comparison. The number has to be on
            // disk too, since the one in memory ends with the process.
            EXPECT_EQ(GetPrivateProfileIntW(u"Stage", u"BuilderId", 0, CString(Utf8ToWide(app.programFolder() + "Update.ini"))),
                      5u);
            EXPECT_EQ(app.ReadFile("Item/stage5.png"), "five");
            EXPECT_EQ(main.GetUpdaterStates().StageState, 0);
            Quit(main);
        });
    }));
}

TEST(LanmoorApp, SilentServerKeepsTryingTheNextOne)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        // The silence is arranged before the client starts, so that its very first login already
        // goes unanswered.
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent);
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent, true);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            const CString trying = g_LanguageTable.GetString(u"STRINGS", u"IDS_LOGIN_TRYING");
            // The text itself is pinned first, because the search in the tray tip below would
            // prove little if the table had no such entry.
            EXPECT_EQ(WideToUtf8(trying.GetString()), "正在连接服务器...");
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetTrayIcon()->m_strTip.Find(trying.GetString()) >= 0; }))
                << WideToUtf8(main.GetTrayIcon()->m_strTip.GetString());
            // The retry timer's message is sent directly instead of waiting for the timer. It is
            // handled before SendMessage returns, so the next server's index can be read at once.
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
        const std::string program = app.programFolder(), user = app.userLayer();
        // Images as shipped and as an earlier run left it in the user's layer.
        fs::create_directories(program + "Images");
        std::ofstream(program + "Images/shipped.gif") << "gif";
        fs::create_directories(user + "Images");
        fs::create_directories(program + "kept");
        std::ofstream(program + "kept/file.txt") << "mine";
        // The link in the user's Images folder leads to a folder that must survive. Clearing
        // Images has to remove the link itself and not follow it, or kept/file.txt would be lost.
        fs::create_symlink(program + "kept", user + "Images/link");
        app.RunClient({}, [&](CMainFrameDlg& main) {
            for (const char* folder : {"Config", "Profile", "ItemRv", "Item", "Item_KTV"})
                EXPECT_TRUE(DirectoryExists(Wide(program + folder))) << folder;
            EXPECT_TRUE(fs::is_directory(user + "Profile")) << "made in the user's layer";
            // DirectoryExists gives the client's view, in which Images is gone, while fs::exists
            // below looks at the disk, where the shipped file is still in place. Both must hold:
            // the folder is hidden from the client, not deleted from the installation.
            EXPECT_FALSE(DirectoryExists(Wide(program + "Images")));
            EXPECT_TRUE(fs::exists(program + "kept/file.txt"));
            EXPECT_TRUE(fs::exists(program + "Images/shipped.gif")) << "the installed folder stays as it is";
            Quit(main);
        });
    }));
}


TEST(LanmoorApp, StartUpDownloadResumesOnlyWhenTheServerSendsThePart)
{
    const std::string whole = "0123456789";
    struct Case {
        const char* before; // nullptr: no file yet
        bool serverTakesRange;
        const char* range; // the request's Range header
    };
    // With 01234 on disk, five bytes are there and the request asks for bytes=5-. A 206 brings
    // 56789, which is appended. A 200 brings all ten bytes, and appending those would give
    // 012340123456789, so the part must be replaced.
    const Case cases[] = {
        {nullptr, true, ""},
        {"01234", true, "bytes=5-"},  // 206: the rest appended
        {"01234", false, "bytes=5-"}, // 200: the whole file replaces the part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(none)");
        SCOPED_TRACE(c.serverTakesRange);
        EXPECT_TRUE(RunInChild([&] {
            fake::HttpServer server([&](const fake::HttpRequest& request) {
                const std::string range = request.Header("Range");
                // A request without a range gets the whole file with the default status, as does
                // any request in the case where the server ignores ranges.
                if (!c.serverTakesRange || range.rfind("bytes=", 0) != 0)
                    return fake::HttpResponse::Text(whole, "application/octet-stream");
                // substr(6) skips the six characters of "bytes=", and stoul stops at the dash, so
                // bytes=5- gives 5 and the answer starts at the sixth byte.
                fake::HttpResponse part = fake::HttpResponse::Text(whole.substr(std::stoul(range.substr(6))));
                part.status = 206;
                part.reason = "Partial Content";
                return part;
            });
            AppHarness app;
            ASSERT_TRUE(app.Start());
            // The client takes the download's address and target from these settings at its start,
            // so they are written before RunClient. The server is created first because its
            // address goes in here.
            app.WriteSetting("diy.ini", u"OTHERS", u"JDLink", server.baseUrl() + "/file.bin");
            app.WriteSetting("diy.ini", u"OTHERS", u"JDPath", "file.bin");
            if (c.before)
                std::ofstream(app.programFolder() + "file.bin") << c.before;
            app.RunClient({}, [&](CMainFrameDlg& main) {
                EXPECT_TRUE(apptest::PumpUntil([&] { return app.ReadFile("file.bin") == whole; }))
                    << app.ReadFile("file.bin");
                // Exactly one request is allowed, so the result cannot come from a second try. It
                // is an ASSERT because the next line reads the first element.
                ASSERT_EQ(server.requests().size(), 1u);
                EXPECT_EQ(server.requests()[0].Header("Range"), c.range);
                Quit(main);
            });
        }));
    }
}

TEST(LanmoorApp, TheTemporaryFolderIsEmptiedAtTheEndOnlyInsideTheProgramFolder)
{
    struct Case {
        const char* folder; // below the scratch folder
        bool emptied;
    };
    // A plain comparison of path beginnings would go wrong on two of these: program/../elsewhere
    // begins with the program folder but leads out of it, and programs/x shares its first letters
    // only.
    const Case cases[] = {
        {"program/Temp2", true},
        {"elsewhere", false},
        {"program/../elsewhere", false},
        {"program", false},     // the program folder itself
        {"programs/x", false},  // a neighbour whose name starts alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_TRUE(RunInChild([&] {
            AppHarness app;
            ASSERT_TRUE(app.Start());
            // The program folder's path ends in a slash, so the first parent_path only strips
            // that: /s/program/ becomes /s/program, and the second gives /s, the scratch folder.
            const std::string scratch = fs::path(app.programFolder()).parent_path().parent_path().string() + "/";
            const std::string folder = scratch + c.folder;
            fs::create_directories(folder);
            std::ofstream(folder + "/user.txt") << "mine";
            app.WriteSetting("Config/Config.ini", u"SETTING", u"TempPath", folder);
            app.RunClient({}, [&](CMainFrameDlg& main) { Quit(main); });
            // The look comes after RunClient has returned, because the emptying belongs to the
            // client's end. The file must be gone in the first case and still there in the other
            // four.
            EXPECT_EQ(FileExists(Wide(folder + "/user.txt")), !c.emptied);
        }));
    }
}
