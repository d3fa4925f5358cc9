// Pellow through its exports, as the gift subsystem uses it.
#include "pellow.h"

#include "paths.h"
#include "temp_folder.h"
#include "textconv.h"
#include "update_site.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Records the calls and, like the gift downloaders, asks for the next file
// from OnFinished until the batch is through.
class BatchSink : public IDownloadNotify {
public:
    // Calls come from the shell's worker while the test thread reads the same list, so each entry
    // is added under the lock.
    void OnMessage(const WCHAR* text) override
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back("message:" + WideToUtf8(text));
    }
    void OnFinished(int done) override
    {
        // A unique_lock, unlike the guard in OnMessage, can be let go early, which the request
        // further down needs.
        std::unique_lock<std::mutex> g(lock);
        events.push_back("finished:" + std::to_string(done));
        changed.notify_all();
        if (next < batch.size()) {
            auto [name, path] = batch[next++];
            // The mutex is not recursive, so it is released before calling back into the shell; a
            // sink call made during DownloadProp could not take it otherwise. The name and path
            // are copies, so they stay valid without it.
            g.unlock();
            shell->DownloadProp(name.c_str(), path.c_str());
        }
    }
    // Waits until `count` requests have ended.
    bool WaitFinished(size_t count, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> g(lock);
        // The predicate counts every request ended since the sink was made, not since this call.
        // It yields false when the limit passes first.
        return changed.wait_for(g, limit, [&] { return Finished() >= count; });
    }
    // Takes no lock itself, so the caller must hold it, as WaitFinished does through its
    // predicate.
    size_t Finished()
    {
        size_t n = 0;
        // A search limited to position 0 matches only at the start of an entry, so a "message:"
        // entry is never counted as an end.
        for (const auto& e : events)
            n += e.rfind("finished:", 0) == 0;
        return n;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> g(lock);
        return events;
    }

    CDownloadShell* shell = nullptr;
    std::vector<std::pair<std::u16string, std::u16string>> batch;
    // Index of the batch entry that the next OnFinished asks for; once it reaches the batch size,
    // nothing more is requested.
    size_t next = 0;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> events;
};

// Each test calls Start itself, so the state before it can be tested too. TearDown releases the
// shell before the members are destroyed, so the sink and the site outlive the worker that uses
// them.
class PellowTest : public testing::Test {
protected:
    void SetUp() override
    {
        shell = CreateDownloadObject();
        // A fatal failure here skips the test body but not TearDown, which then passes a null
        // shell to the release.
        ASSERT_NE(shell, nullptr);
        shell->Initialize();
        shell->SetNotify(&sink);
        sink.shell = shell;
        folder = Utf8ToWide(dir.path() + "Item");
        CreateDirectoryTree(CString(folder));
    }
    void TearDown() override { ReleaseDownloadObject(shell); }

    bool Start() { return shell->Start(folder.c_str(), folder.c_str(), u"127.0.0.1", site.port()) != 0; }
    // Starts the batch with its first file; the sink asks for the rest.
    void RunBatch(std::vector<std::pair<std::u16string, std::u16string>> files)
    {
        // The batch and the index are set before the first request, because OnFinished may run on
        // the worker as soon as that request is made. The list must not be empty, since entry 0 is
        // read here and the sink continues from entry 1.
        sink.batch = std::move(files);
        sink.next = 1;
        shell->DownloadProp(sink.batch[0].first.c_str(), sink.batch[0].second.c_str());
    }

    TempFolder dir;
    fake::UpdateSite site;
    BatchSink sink;
    CDownloadShell* shell = nullptr;
    std::u16string folder;
};

} // namespace

TEST_F(PellowTest, ABatchOfGiftPicturesLandsInTheCatalogueFolder)
{
    site.Put("/pic/1.gif", "one");
    site.Put("/pic/2.gif", "two");
    site.Put("/pic/大/3.png", "three");
    // An older file of the same name is already in place, so the commit has to replace it, not
    // just add new files.
    dir.write("Item/2.gif", "old two");
    ASSERT_TRUE(Start());
    RunBatch({{u"1.gif", u"/pic/1.gif"}, {u"2.gif", u"/pic/2.gif"}, {u"big/3.png", u"/pic/大/3.png"}});
    ASSERT_TRUE(sink.WaitFinished(3));
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"finished:1", "finished:1", "finished:1"}));
    EXPECT_FALSE(FileExists(dir.wideFile("Item/1.gif"))); // nothing before the commit
    shell->CommitItems();
    EXPECT_EQ(dir.read("Item/1.gif"), "one");
    EXPECT_EQ(dir.read("Item/2.gif"), "two");
    EXPECT_EQ(dir.read("Item/big/3.png"), "three");
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
    shell->Stop();
}

TEST_F(PellowTest, AMissingFileIsTriedFiveTimesAndTheBatchGoesOn)
{
    site.Put("/pic/ok.gif", "ok");
    ASSERT_TRUE(Start());
    RunBatch({{u"gone.gif", u"/pic/gone.gif"}, {u"ok.gif", u"/pic/ok.gif"}});
    ASSERT_TRUE(sink.WaitFinished(2));
    EXPECT_EQ(sink.Events(),
              (std::vector<std::string>{"message:下载道具gone.gif失败!", "finished:1", "finished:1"}));
    // One DownloadProp makes five requests but gives a single message and a single end, and that
    // end carries the same value 1 as a success.
    EXPECT_EQ(site.Requests("/pic/gone.gif"), 5);
    shell->CommitItems();
    EXPECT_EQ(dir.read("Item/ok.gif"), "ok");
    EXPECT_FALSE(FileExists(dir.wideFile("Item/gone.gif")));
}

TEST_F(PellowTest, NamesThatLeaveTheFolderAreRefusedWithoutARequest)
{
    site.Put("/pic/x.gif", "x");
    ASSERT_TRUE(Start());
    // The first and third names are refused, yet each still ends with OnFinished; without that
    // call the sink would not ask for the next file and the wait for three would time out.
    RunBatch({{u"../../escaped.gif", u"/pic/x.gif"}, {u"/etc/x", u"/pic/x.gif"}, {u"C:\\x.gif", u"/pic/x.gif"}});
    ASSERT_TRUE(sink.WaitFinished(3));
    EXPECT_EQ(sink.Events().front(), "message:下载道具../../escaped.gif失败!");
    EXPECT_EQ(site.TotalRequests(), 1); // "/etc/x" is a name below the staging folder
    // From Item/$Temp$ the two steps up lead to the temporary folder itself, so this is where the
    // refused name would have landed.
    EXPECT_FALSE(FileExists(CString(Utf8ToWide(dir.path() + "escaped.gif"))));
}

TEST_F(PellowTest, AStoppedBatchLeavesNoPartialFiles)
{
    fake::HttpResponse slow;
    // 200000 bytes in chunks of 1000 make 200 chunks, 5 seconds apart, so the download cannot
    // complete within the test.
    slow.body = std::string(200000, 's');
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 5000;
    site.Misbehave("/pic/movie.swf", -1, slow);
    site.Put("/pic/small.gif", "small");
    ASSERT_TRUE(Start());
    RunBatch({{u"small.gif", u"/pic/small.gif"}, {u"movie.swf", u"/pic/movie.swf"}});
    ASSERT_TRUE(sink.WaitFinished(1));
    // Inside the download: its file is open in the staging folder.
    CString staged = dir.wideFile("Item/$Temp$/movie.swf");
    auto until = Clock::now() + std::chrono::seconds(30);
    // No sink call announces that a download has begun, so the staged file is polled for. The
    // assertion after the loop tells its appearance from a timeout.
    while (!FileExists(staged) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(FileExists(staged));
    auto started = Clock::now();
    shell->Stop();
    // The limit is shorter than the 5 seconds between chunks, so Stop has to cut the transfer
    // instead of waiting for the next chunk. The events are then compared without a wait, so the
    // last OnFinished must have come before Stop returned.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
    // The cut download still counts as ended.
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"finished:1", "finished:1"}));
    EXPECT_FALSE(DirectoryExists(dir.wideFile("Item/$Temp$")));
    shell->CommitItems();
    // Even small.gif, which had arrived completely, is gone: stopping drops the staged files, and
    // the later commit finds nothing to move.
    EXPECT_TRUE(ListDirectory(dir.wideFile("Item")).empty());
}

TEST_F(PellowTest, NothingHappensBeforeStart)
{
    site.Put("/pic/a.gif", "a");
    site.Put("/pic/b.gif", "b");
    // Without a running worker the request is dropped silently, with neither a message nor an end.
    shell->DownloadProp(u"a.gif", u"/pic/a.gif");
    shell->CommitItems();
    EXPECT_TRUE(sink.Events().empty());
    // A request after the start is served alone: the first one was not kept.
    ASSERT_TRUE(Start());
    shell->DownloadProp(u"b.gif", u"/pic/b.gif");
    ASSERT_TRUE(sink.WaitFinished(1));
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"finished:1"}));
    EXPECT_EQ(site.Requests("/pic/a.gif"), 0);
    EXPECT_EQ(site.TotalRequests(), 1);
    ReleaseDownloadObject(nullptr);
}

TEST_F(PellowTest, RequestsMadeTogetherAreAllServed)
{
    site.Put("/a", "A");
    site.Put("/b", "B");
    ASSERT_TRUE(Start());
    // The second request is made without waiting for the first to end. The sink's batch is empty
    // here, so it asks for nothing by itself.
    shell->DownloadProp(u"a", u"/a");
    shell->DownloadProp(u"b", u"/b");
    ASSERT_TRUE(sink.WaitFinished(2));
    shell->CommitItems();
    EXPECT_EQ(dir.read("Item/a"), "A");
    EXPECT_EQ(dir.read("Item/b"), "B");
}

// Released while its worker is held inside OnFinished and the batch keeps
// asking for more: the release waits for that call, and none starts after it.
TEST(PellowRelease, WaitsForTheSinkCallUnderWayAndNoneFollows)
{
    struct HoldingSink : IDownloadNotify {
        std::mutex lock;
        std::condition_variable changed;
        CDownloadShell* shell = nullptr;
        int finished = 0;
        bool held = false, releasing = false, released = false, releasedInsideTheHeldCall = false;
        int callsAfterRelease = 0;

        void OnMessage(const WCHAR*) override
        {
            std::lock_guard<std::mutex> g(lock);
            // Adds 1 only when the flag is already set, that is, when the call began after the
            // release had returned.
            callsAfterRelease += released;
        }
        void OnFinished(int) override
        {
            {
                std::unique_lock<std::mutex> g(lock);
                callsAfterRelease += released;
                // The third call is held, so by then the worker is in the middle of a batch that
                // feeds itself.
                if (++finished == 3) {
                    held = true;
                    changed.notify_all();
                    // Waiting gives up the mutex, which lets the test thread see `held` and the
                    // releasing thread set its flag.
                    changed.wait(g, [&] { return releasing; });
                    releasedInsideTheHeldCall = released;
                }
            }
            // Made outside the lock and, after the held call, while the release is under way, so
            // it also tries a request that comes during the release.
            shell->DownloadProp(u"next.gif", u"/pic/next.gif"); // the batch goes on
        }
    } sink; // an ordinary object of this test, gone when it ends
    TempFolder dir;
    fake::UpdateSite site;
    site.Put("/pic/next.gif", "next");
    std::u16string folder = Utf8ToWide(dir.path() + "Item");
    CDownloadShell* shell = CreateDownloadObject();
    ASSERT_NE(shell, nullptr);
    shell->Initialize();
    shell->SetNotify(&sink);
    sink.shell = shell;
    ASSERT_NE(shell->Start(folder.c_str(), folder.c_str(), u"127.0.0.1", site.port()), 0);
    shell->DownloadProp(u"next.gif", u"/pic/next.gif");
    {
        std::unique_lock<std::mutex> g(sink.lock);
        ASSERT_TRUE(sink.changed.wait_for(g, std::chrono::seconds(30), [&] { return sink.held; }));
    }
    std::thread releaser([&] {
        {
            std::lock_guard<std::mutex> g(sink.lock);
            // Set before the release starts, because the release waits for the held call and that
            // call waits for this flag; the other way round both would wait forever.
            sink.releasing = true;
        }
        sink.changed.notify_all();
        ReleaseDownloadObject(shell);
        std::lock_guard<std::mutex> g(sink.lock);
        sink.released = true;
    });
    releaser.join();
    std::lock_guard<std::mutex> g(sink.lock);
    EXPECT_FALSE(sink.releasedInsideTheHeldCall) << "the release returned while a sink call ran";
    EXPECT_EQ(sink.callsAfterRelease, 0) << "a sink call started after the release";
}
