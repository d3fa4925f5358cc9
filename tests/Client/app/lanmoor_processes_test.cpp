// Lanmoor as separate processes sharing one runtime folder: one client per
// user unless MultiClient, the uninstall run, and the crash report a fatal
// signal leaves.
#include "app_harness.h"

#include "cross_process_send.h"
#include "named_mutex.h"
#include "zw_tray_icon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using apptest::AppHarness;
using apptest::LanmoorProcess;
using apptest::RunInChild;
using apptest::RunningClients;

namespace {

// The default timeout is worked out at each call, so it is the time the scenario has left at that
// moment. The condition is tested before the deadline, so it gets at least one try even with a
// timeout of 0. The steady clock keeps the wait free of changes to the system time.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = apptest::ScenarioTimeLeftMs())
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool MutexExists()
{
    // Opening, not creating, keeps the probe from making the name exist. The handle is closed
    // before returning, because an open handle would itself keep the mutex alive and spoil a later
    // check.
    HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, TRUE, u"LanmoorMutex");
    if (mutex)
        CloseMutexHandle(mutex);
    return mutex != nullptr;
}

bool Quit(HWND window)
{
    DWORD_PTR result = 0;
    // The return value says whether the message was handled in time. What the window answered goes
    // into result and is not looked at.
    return SendCrossProcessMessageTimeout(window, WM_COMMAND, ID_MAIN_QUIT, 0, SMTO_BLOCK, apptest::ScenarioTimeLeftMs(),
                                          &result) != 0;
}

// Counts line ends, so a last line without one is not counted: "a\nb" gives 1.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

TEST(LanmoorProcesses, ASecondClientEndsAtOnceUnlessMultiClientAndHoldsNoMutex)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        const std::string program = app.InstallProgram();
        LanmoorProcess first(program, {});
        // The second process starts only after the first shows up as running, or the two could
        // race for the mutex. With exactly one client listed, entry 0 is certain to be the first
        // one's window.
        ASSERT_TRUE(WaitUntil([] { return RunningClients().size() == 1; }));
        const HWND firstWindow = RunningClients()[0];
        EXPECT_TRUE(MutexExists());

        LanmoorProcess refused(program, {});
        EXPECT_TRUE(refused.WaitExit(apptest::ScenarioTimeLeftMs()));
        EXPECT_EQ(RunningClients().size(), 1u);

        // The same program and folder were refused a moment ago, so this setting is the only thing
        // that lets the next client stay.
        app.WriteSetting("diy.ini", u"FRAME", u"MultiClient", "1");
        LanmoorProcess second(program, {});
        ASSERT_TRUE(WaitUntil([] { return RunningClients().size() == 2; }));
        // With the first gone the name is free: the second made no mutex.
        EXPECT_TRUE(Quit(firstWindow));
        EXPECT_TRUE(first.WaitExit(apptest::ScenarioTimeLeftMs()));
        // A client that quits ends its window layer and returns from main.
        EXPECT_TRUE(WIFEXITED(first.status()) && WEXITSTATUS(first.status()) == 0) << first.status();
        // The second client must still be alive here. Otherwise the missing mutex would only show
        // that every client had ended, not that this one holds none.
        EXPECT_TRUE(second.Running());
        EXPECT_FALSE(MutexExists());
        // An ASSERT, because the next line reads entry 0 and needs the list to have one.
        ASSERT_EQ(RunningClients().size(), 1u);
        EXPECT_TRUE(Quit(RunningClients()[0]));
        EXPECT_TRUE(second.WaitExit(apptest::ScenarioTimeLeftMs()));
        EXPECT_TRUE(WIFEXITED(second.status()) && WEXITSTATUS(second.status()) == 0) << second.status();
    }));
}

TEST(LanmoorProcesses, UninstallClosesTheClientRemovesItsTracesAndOpensTheSurveyOnce)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        const std::string program = app.InstallProgram();
        // Recording starts before any uninstall run, so the first page opened is already caught.
        app.RecordOpenedPages();
        fs::create_directories(app.AutostartFolder());
        std::ofstream(app.AutostartFolder() + "Lanmoor.desktop") << "[Desktop Entry]\n";
        // The folder is found by two parent_path steps. On a path that ends in a slash the first
        // step drops only the slash, so /a/b/ would give /a/ZWCache.
        const fs::path cache = fs::path(app.programFolder()).parent_path().parent_path() / "ZWCache";
        // The file sits in a subfolder, so the cache can only disappear if it is removed with
        // everything below it.
        fs::create_directories(cache / "sub");
        std::ofstream(cache / "sub" / "file") << "cached";

        LanmoorProcess running(program, {});
        ASSERT_TRUE(WaitUntil([] { return RunningClients().size() == 1; }));
        LanmoorProcess uninstall(program, {"uninstall"});
        // The checks below look at files and opened pages, so they wait for the uninstall process
        // and for the children it started as well.
        EXPECT_TRUE(uninstall.WaitExitWithItsChildren(apptest::ScenarioTimeLeftMs()));
        EXPECT_TRUE(running.WaitExit(apptest::ScenarioTimeLeftMs()));
        EXPECT_TRUE(RunningClients().empty());
        EXPECT_FALSE(fs::exists(app.AutostartFolder() + "Lanmoor.desktop"));
        EXPECT_FALSE(fs::exists(cache));
        const std::string pages = app.OpenedPages();
        EXPECT_EQ(LineCount(pages), 1) << pages;
        // A position of 0 means the recorded text begins with this address. The value after
        // clientid= is left open.
        EXPECT_EQ(pages.find("http://127.0.0.1:8080/uninstall/survey.aspx?clientid="), 0u) << pages;

        // Again: the survey was answered once, the entry stays removed.
        std::ofstream(app.AutostartFolder() + "Lanmoor.desktop") << "[Desktop Entry]\n";
        LanmoorProcess again(program, {"uninstall"});
        EXPECT_TRUE(again.WaitExitWithItsChildren(apptest::ScenarioTimeLeftMs()));
        // Comparing with the whole text of the first run shows that the second run opened no page
        // at all.
        EXPECT_EQ(app.OpenedPages(), pages);
        EXPECT_FALSE(fs::exists(app.AutostartFolder() + "Lanmoor.desktop"));
    }));
}

TEST(LanmoorProcesses, AFatalSignalLeavesTheErrorLog)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        LanmoorProcess client(app.InstallProgram(), {});
        ASSERT_TRUE(WaitUntil([] { return RunningClients().size() == 1; }));
        ::kill(client.pid(), SIGSEGV);
        ASSERT_TRUE(client.WaitExit(apptest::ScenarioTimeLeftMs()));
        // The client must still die of the signal itself. A handler that wrote the log and then
        // exited normally would fail here.
        EXPECT_TRUE(WIFSIGNALED(client.status()) && WTERMSIG(client.status()) == SIGSEGV) << client.status();
        // UTF-16 text; its ASCII read with the zero bytes left out. Written whole:
        // it has its last line.
        std::string log = app.ReadFile("ERRORLOG.TXT");
        std::erase(log, '\0');
        EXPECT_NE(log.find("[end of ERRORLOG.TXT]"), std::string::npos) << log;
    }));
}

// After a silent update replaced its files the client quits, and once it has
// gone the program starts again: the client that runs is the new one.
TEST(LanmoorProcesses, AClientASilentUpdateReplacedGivesWayToTheNewOne)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.clientLogin().loginFlags = 1;
        app.clientLogin().serverVersion = 0x01010001;
        ASSERT_TRUE(app.Start());
        fake::UpdateSite& site = app.StartUpdateSite();
        site.Publish("/1.1.0.1/update.xml", {{0x01010001, "/1.1.0.1", "", {{"/Web/notes.txt", "1.1 notes"}}}});
        const std::string program = app.InstallProgram();
        LanmoorProcess old(program, {});
        ASSERT_TRUE(WaitUntil([] { return RunningClients().size() == 1; }));
        // The old window is kept so that the new client can be told from the old one, which is
        // also a list of one.
        const HWND oldWindow = RunningClients()[0];
        EXPECT_TRUE(old.WaitExit(apptest::ScenarioTimeLeftMs())) << "the replaced client quits";
        EXPECT_EQ(app.ReadFile("Web/notes.txt"), "1.1 notes");
        // From here on the hall answers with a default client login in place of the flags and
        // version set at the top.
        app.hall().SetClientLogin({});
        // The size is tested first, so entry 0 is read only when there is one. The list may be
        // empty for a while between the old client's end and the new one's start.
        ASSERT_TRUE(WaitUntil([&] { return RunningClients().size() == 1 && RunningClients()[0] != oldWindow; }))
            << "the new client runs";
        EXPECT_TRUE(Quit(RunningClients()[0]));
        // The old client itself ended earlier. This second wait is for its children, so that
        // nothing it started is still running when the test ends.
        EXPECT_TRUE(old.WaitExitWithItsChildren(apptest::ScenarioTimeLeftMs()));
    }));
}
