/*
 * Tests the update dialog's logic without a screen. A command line and an Update.ini describe the
 * run, OnInitDialog starts it, and the fake window queues what is posted until Pump hands it back
 * to the dialog's WindowProc. The fake window also records what the user would see and answers the
 * retry question. A second window plays the program that called the updater and collects the
 * answer it is sent. Update.ini and the site must be set up before OnInitDialog, because the
 * download can start there.
 */
#include "update_dlg_model.h"

#include "cross_process_window.h"
#include "named_mutex.h"
#include "scoped_runtime_folder.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "update_messages.h"
#include "update_site.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

// A window that records what the dialog shows and runs its queue in the test.
class FakeWindow : public IUpdateWindow {
public:
    void SetStatusText(const CString& text) override { status.push_back(text); }
    void SetFileProgress(int percent) override { filePercent = percent; }
    void SetTotalRange(int files) override { totalRange = files; }
    void SetTotalProgress(int files) override { totalDone = files; }
    void EnableOK(bool enable) override { okEnabled = enable; }
    void EnableCancel(bool enable) override { cancelEnabled = enable; }
    // Gives the prepared answers in order and then no, so a test that prepares too few ends with a
    // cancel and does not retry forever.
    bool AskRetry(const CString& text) override
    {
        asked.push_back(text);
        bool retry = !retryAnswers.empty() && retryAnswers.front();
        if (!retryAnswers.empty())
            retryAnswers.pop_front();
        return retry;
    }
    // Posts can come from another thread while the test waits in Pump, so the queue is touched
    // only under the lock.
    void Post(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard<std::mutex> g(lock);
        queue.push_back({message, wParam, lParam});
        posted.notify_one();
    }
    void SetTimer(UINT_PTR id, UINT) override { timers.push_back(id); }
    void KillTimer(UINT_PTR id) override { killed.push_back(id); }
    void Quit() override { quit = true; }

    // Hands queued messages to the dialog until it quits; false on the watchdog.
    bool Pump(CUpdateDlgModel& dialog, std::chrono::seconds limit = std::chrono::seconds(30),
              const std::function<void()>& idle = {})
    {
        auto deadline = Clock::now() + limit;
        while (!quit) {
            std::unique_lock<std::mutex> g(lock);
            // Waits at most 50 milliseconds at a time, so that the idle function runs regularly
            // and the deadline is noticed even when nothing is posted.
            if (!posted.wait_until(g, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)),
                                   [&] { return !queue.empty(); })) {
                // The lock is released before idle runs, as idle may cause a post, and locking the
                // same mutex twice would hang.
                g.unlock();
                if (Clock::now() >= deadline)
                    return false;
                if (idle)
                    idle();
                continue;
            }
            // The message is copied out before it is removed, and the lock is given up before the
            // dialog handles it, because a handler may post the next message.
            auto [m, w, l] = queue.front();
            queue.pop_front();
            g.unlock();
            dialog.WindowProc(m, w, l);
        }
        return true;
    }

    std::vector<CString> status, asked;
    std::deque<bool> retryAnswers;
    // The -1 means never set. Both buttons start enabled, so finding one disabled proves that the
    // dialog did it.
    int filePercent = -1, totalRange = -1, totalDone = -1;
    bool okEnabled = true, cancelEnabled = true, quit = false;
    std::vector<UINT_PTR> timers, killed;
    std::mutex lock;
    std::condition_variable posted;
    std::deque<std::tuple<UINT, WPARAM, LPARAM>> queue;
};

class UpdateDlgModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(dir.wide());
        WriteIni("");
    }
    void TearDown() override
    {
        SetAppPathOverride(u"");
    }
    // Writes the file from its first line again. The extra lines follow the server's and so belong
    // to the same section.
    void WriteIni(const std::string& more)
    {
        dir.write("Update.ini", "[UpdateSrv]\nFtpAddr=127.0.0.1\nPort=" + std::to_string(site.port()) + "\n" + more);
    }
    // Adds the caller's window number to the line, which is how the dialog's answer finds its way
    // to callerWindow.
    UpdateOptions Options(const std::string& line)
    {
        return ParseCommandLine(CString(Utf8ToWide(line + " hwnd=" + std::to_string(WindowHandleNumber(caller)))));
    }

    ScopedRuntimeFolder runtime; // first: what follows registers there
    ScratchProgramFolder dir;
    fake::UpdateSite site;
    HWND caller = AllocateWindowHandle();
    // Declared before the window whose handler fills it, so that it still exists for as long as a
    // message can arrive.
    std::vector<std::pair<UINT, LPARAM>> answers;
    CCrossProcessWindow callerWindow{caller, u"CZWPeldraFrame", [this](UINT m, WPARAM, LPARAM l) -> LRESULT {
                                         answers.emplace_back(m, l);
                                         return 0;
                                     }};
    FakeWindow window;
};

} // namespace

TEST_F(UpdateDlgModelTest, AVisibleFailureAsksRetryAndCancelAnswersZero)
{
    site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}}}}, "/stage");
    site.Refuse("/stage/a.png", -1);
    // One retry and then a cancel: two rounds of five attempts, which gives the two questions and
    // the 10 requests below.
    window.retryAnswers = {true, false};
    CUpdateDlgModel dialog(Options("type=1 message=1725"), window);
    dialog.OnInitDialog();
    EXPECT_FALSE(window.okEnabled);
    ASSERT_TRUE(window.Pump(dialog));
    EXPECT_EQ(window.asked, (std::vector<CString>{u"下载文件：'/a.png' 失败\n", u"下载文件：'/a.png' 失败\n"}));
    EXPECT_EQ(site.Requests("/stage/a.png"), 10);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1725, 0}}));
    // Cancelling also clears the staging folder away, so nothing of the failed run remains.
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
    EXPECT_FALSE(FileExists(dir.wideFile("Item/a.png")));
    EXPECT_EQ(dialog.Result(), 0);
}

// A package manager keeps the programs of a packaged install: the updater
// says so and changes nothing there, while gift resources still come, into
// the user's layer.
TEST_F(UpdateDlgModelTest, APackagedInstallLeavesTheProgramsToThePackageManager)
{
    dir.write("packaged", "");
    // An update is on offer, so the zero requests below show that the dialog did not even ask for
    // it.
    site.Publish("/1.0.0.1/update.xml", {{2, "", "", {{"/readme.txt", "new"}}}});
    CUpdateDlgModel programs(Options("type=0 message=1725"), window);
    programs.OnInitDialog();
    ASSERT_TRUE(window.Pump(programs));
    EXPECT_EQ(window.status.back(), u"本程序由系统的软件包管理器升级。");
    EXPECT_EQ(site.TotalRequests(), 0);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1725, 0}}));
    EXPECT_FALSE(FileExists(dir.wideFile("readme.txt")));

    site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}}}}, "/stage");
    // The first window has already quit, and Pump would return at once with it.
    FakeWindow stage;
    CUpdateDlgModel gifts(Options("type=1 message=1726"), stage);
    gifts.OnInitDialog();
    ASSERT_TRUE(stage.Pump(gifts));
    // The folder helper finds the file while the plain path on disk does not have it, which shows
    // that it went to the user's layer.
    EXPECT_EQ(dir.read("Item/a.png"), "A");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Item/a.png"))) << "the installed folder stays as it was";
}

TEST_F(UpdateDlgModelTest, AVisibleManifestFailureSaysSo)
{
    // Nothing is published and no answer is prepared, so the manifest fails and the question is
    // answered with no.
    CUpdateDlgModel dialog(Options("type=2 message=1726"), window);
    dialog.OnInitDialog();
    ASSERT_TRUE(window.Pump(dialog));
    EXPECT_EQ(window.asked, (std::vector<CString>{u"下载版本信息失败，可能网络有问题！"}));
    EXPECT_EQ(window.status.front(), u"正在下载版本信息...");
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1726, 0}}));
}

TEST_F(UpdateDlgModelTest, AVisibleClientUpdateRecordsTheBuilderAndStartsTheClientAgain)
{
    std::string marker = dir.file("started");
    // The script stands in for the client and leaves a marker file, the only trace of its start
    // that the test can see.
    dir.write("Again.sh", "#!/bin/sh\necho yes > '" + marker + "'\n");
    ::chmod(dir.file("Again.sh").c_str(), 0755);
    // 50397185 is 0x03010001, one byte for each part of the version: 3.1.0.1. That is why the
    // manifest is published below /3.1.0.1. The file is made read-only right after this.
    WriteIni("AppName=Again.sh\nVersion=50397185\n");
    ::chmod(dir.file("Update.ini").c_str(), 0444);
    site.Publish("/3.1.0.1/update.xml", {{2, "/3.1.0.2", "", {{"/readme.txt", "new"}}}});
    CUpdateDlgModel dialog(Options("builderid=42"), window);
    dialog.OnInitDialog();
    ASSERT_TRUE(window.Pump(dialog));
    EXPECT_EQ(dialog.Result(), 1);
    // At the end only OK is left to press, as an installed update can no longer be cancelled.
    EXPECT_TRUE(window.okEnabled);
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_EQ(window.status, (std::vector<CString>{u"正在下载版本信息...", u"下载版本信息成功", u"/readme.txt",
                                                   u"/readme.txt"}));
    EXPECT_EQ(window.totalRange, 1);
    EXPECT_EQ(window.totalDone, 1);
    EXPECT_EQ(window.filePercent, 100);
    EXPECT_EQ(dir.read("readme.txt"), "new");
    // Both entries have to arrive although Update.ini was read-only when the run began.
    EXPECT_NE(dir.read("Update.ini").find("BuilderID=42"), std::string::npos);
    // The client started next shows the notes of what was installed.
    EXPECT_NE(dir.read("Update.ini").find("ShowUpdateContents=1"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.wideFile("update.xml"))); // the installed manifest copy is cleaned up
    // The client started runs on its own: wait for what it writes, not only for its file.
    for (auto until = Clock::now() + std::chrono::seconds(10); dir.read("started") != "yes\n" && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dir.read("started"), "yes\n");
    EXPECT_TRUE(answers.empty()); // no message was named
}

// The new client would give way to the old one that still ends.
TEST_F(UpdateDlgModelTest, AVisibleClientUpdateStartsLanmoorOnlyOnceTheOldOneHasEnded)
{
    class Window : public FakeWindow {
    public:
        // Called on the test's thread and read by the other one, so the flag is atomic.
        void EnableCancel(bool enable) override { waiting = !enable; }
        std::atomic<bool> waiting{false}; // cancel goes off just before the wait for the client
    } watched;
    const std::string marker = dir.file("started");
    dir.write("Lanmoor", "#!/bin/sh\necho yes > '" + marker + "'\n");
    ::chmod(dir.file("Lanmoor").c_str(), 0755);
    WriteIni("AppName=Lanmoor\nVersion=50397185\n");
    site.Publish("/3.1.0.1/update.xml", {{2, "/3.1.0.2", "", {{"/readme.txt", "new"}}}});
    // The named mutex plays the old client that is still running. It has to exist before the
    // dialog starts, or there would be nothing to wait for.
    HANDLE oldClient = CreateMutexW(nullptr, TRUE, u"LanmoorMutex");
    // The old client needs a thread of its own, because the dialog's wait for it blocks the test's
    // thread inside Pump.
    std::thread oldClientEnds([&] {
        while (!watched.waiting)
            std::this_thread::yield();
        EXPECT_FALSE(FileExists(dir.wideFile("started"))) << "started while the old client ran";
        CloseMutexHandle(oldClient);
    });
    CUpdateDlgModel dialog(Options(""), watched);
    dialog.OnInitDialog();
    // Not an ASSERT: returning here would destroy a thread that was not joined, and that ends the
    // whole test program.
    EXPECT_TRUE(watched.Pump(dialog, std::chrono::seconds(60)));
    oldClientEnds.join();
    for (auto until = Clock::now() + std::chrono::seconds(10); dir.read("started") != "yes\n" && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(dir.read("started"), "yes\n");
}

TEST_F(UpdateDlgModelTest, ClosingTheWindowAnswersZero)
{
    fake::HttpResponse stall;
    stall.delayBeforeHeadersMs = 20000;
    // The manifest request hangs for 20 seconds, so the close arrives in the middle of a download.
    // Nothing is pumped: the quit and the answer must both have happened when WindowProc returns.
    site.Misbehave("/stage/update.xml", -1, stall);
    CUpdateDlgModel dialog(Options("hide type=1 message=1725"), window);
    dialog.OnInitDialog();
    dialog.WindowProc(WM_CLOSE, 0, 0);
    EXPECT_TRUE(window.quit);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1725, 0}}));
}

TEST_F(UpdateDlgModelTest, AnUnknownTypeAnswersZeroAndTouchesNothing)
{
    CUpdateDlgModel unknown(Options("hide type=7 message=1700"), window);
    // The run ends inside OnInitDialog, before a download starts. The caller still gets its zero
    // and is not left waiting.
    unknown.OnInitDialog();
    EXPECT_TRUE(window.quit);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1700, 0}}));
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item")));
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Game")));
}

TEST_F(UpdateDlgModelTest, AHiddenRunForTheOtherClientEndsWhenThatClientEnds)
{
    WriteIni("AppName=corvexclient.exe\n");
    fake::HttpResponse stall;
    stall.delayBeforeHeadersMs = 20000;
    site.Misbehave("/update.xml", -1, stall);

    // The mutex is created without an owner, so what keeps the run alive is that it exists, not
    // that someone holds it.
    HANDLE client = CreateMutexW(nullptr, FALSE, u"CorvinaMutex0");
    CUpdateDlgModel dialog(Options("hide message=1727"), window);
    dialog.OnInitDialog();
    ASSERT_EQ(window.timers, (std::vector<UINT_PTR>{CUpdateDlgModel::kClientWatchTimer}));
    // The fake window only records timers and never fires them, so the test delivers the ticks
    // itself. The first finds the client still there and changes nothing.
    dialog.WindowProc(WM_TIMER, CUpdateDlgModel::kClientWatchTimer, 0);
    EXPECT_FALSE(window.quit);
    CloseMutexHandle(client);
    // The second tick finds the mutex gone: the dialog stops its timer, answers zero and quits,
    // although the manifest request is still stalled.
    dialog.WindowProc(WM_TIMER, CUpdateDlgModel::kClientWatchTimer, 0);
    EXPECT_TRUE(window.quit);
    EXPECT_EQ(window.killed, window.timers);
    EXPECT_EQ(answers, (std::vector<std::pair<UINT, LPARAM>>{{1727, 0}}));
}
