/*
 * Runs CDownload against a local web server and a scratch program folder, with real sockets and
 * files. The fixture points the engine at both; a test then puts a body or a fault on the server,
 * downloads, and compares the return code with what is on disk. Failures return -1 and leave no
 * file, while a cancelled download returns 0 and may leave a partial one. The cancel tests use a
 * second thread and time limits, since the call under test blocks.
 */
#include "download.h"

#include "file_word_sum.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "update_site.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using fake::HttpResponse;

// Members are destroyed in reverse order, so the engine goes before the folder and the server it
// uses. TearDown runs earlier still, while the folder exists.
class DownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(dir.wide());
        engine.SetServer(u"127.0.0.1", site.port());
    }
    void TearDown() override { SetAppPathOverride(u""); }

    fake::UpdateSite site;
    ScratchProgramFolder dir;
    CDownload engine;
};

// The letters repeat every 23 bytes, which does not divide the usual block sizes: a 4096-byte
// block lost or doubled shifts the text by 2 letters and shows in a comparison.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 23);
    return s;
}

// Collects the progress reports. Record is static so that it fits a plain callback; the object
// comes back through the user pointer.
struct Progress {
    std::vector<std::pair<int, int>> calls;
    static void Record(int total, int done, void* user)
    {
        static_cast<Progress*>(user)->calls.emplace_back(total, done);
    }
};

} // namespace

TEST_F(DownloadTest, TypesChooseTheFolders)
{
    // Installs go to the user's layer.
    const CString app = CString(Utf8ToWide(dir.userLayer().substr(0, dir.userLayer().size() - 1)));
    // The app path above has lost its last character, the slash, so each subfolder brings its own.
    const std::pair<int, const char16_t*> cases[] = {{0, u""}, {1, u"/Item"}, {2, u"/Game"}};
    for (const auto& [type, sub] : cases) {
        engine.SetType(type);
        EXPECT_EQ(engine.TargetFolder(), app + sub);
        EXPECT_EQ(engine.StagingFolder(), app + sub + u"/$Temp$");
    }
    // An unknown type gives empty folders, and Install refuses to run with them.
    engine.SetType(3);
    EXPECT_TRUE(engine.TargetFolder().IsEmpty());
    EXPECT_TRUE(engine.StagingFolder().IsEmpty());
    EXPECT_FALSE(engine.Install());

    CDownload pellow(kResourceProfile);
    EXPECT_EQ(pellow.TargetFolder(), app + u"/Item");
    pellow.SetTargetFolder(u"/x/y");
    // The staging folder is this base plus the fixed $Temp$ name. The overlong base on the next
    // line leaves /x/z in force.
    pellow.SetStagingBase(u"/x/z");
    pellow.SetStagingBase(CString(u'a', MAX_PATH)); // ignored
    EXPECT_EQ(pellow.TargetFolder(), u"/x/y");
    EXPECT_EQ(pellow.StagingFolder(), u"/x/z/$Temp$");
}

TEST_F(DownloadTest, DownloadsAFileInChunksWithProgress)
{
    std::string body = Pattern(50000);
    // The path holds a space and Chinese characters; they must come through the request intact, as
    // the server looks the body up by this same path.
    site.Put("/3.1/a b/礼物.png", body);
    Progress progress;
    engine.SetProgressCallback(Progress::Record, &progress);
    ASSERT_EQ(engine.DownloadFile(u"/3.1/a b/礼物.png", dir.wideFile("out"), 4096), 0);
    EXPECT_EQ(dir.read("out"), body);
    ASSERT_FALSE(progress.calls.empty());
    // The total reported is the size the caller passed, 4096, and not the 50000 bytes served; only
    // the second number follows the transfer.
    EXPECT_EQ(progress.calls.back(), std::make_pair(4096, 50000));
    for (const auto& [total, done] : progress.calls)
        EXPECT_LE(done, 50000);

    // The connection is kept and reused; a second file replaces an old local copy.
    site.Put("/b", "short");
    // The old copy has 50000 bytes and the new one 5, so a file that was not truncated would show
    // its old tail.
    ASSERT_EQ(engine.DownloadFile(u"/b", dir.wideFile("out"), 5), 0);
    EXPECT_EQ(dir.read("out"), "short");
}

TEST_F(DownloadTest, FailuresGiveMinusOneAndLeaveNoLocalFile)
{
    site.Put("/cut", Pattern(100000));
    HttpResponse cut;
    cut.body = Pattern(100000);
    cut.sendOnly = 30000;
    // The count of 1 spends the fault on the first request; a later one for the same path gets the
    // whole body stored above.
    site.Misbehave("/cut", 1, cut);
    site.Misbehave("/reset", -1, [] {
        HttpResponse r;
        r.body = Pattern(60000);
        r.sendOnly = 25000;
        r.reset = true;
        return r;
    }());

    EXPECT_EQ(engine.DownloadFile(u"/missing", dir.wideFile("m"), 0), -1);
    EXPECT_FALSE(FileExists(dir.wideFile("m")));
    EXPECT_EQ(engine.DownloadFile(u"/cut", dir.wideFile("c"), 0), -1);
    EXPECT_FALSE(FileExists(dir.wideFile("c")));
    EXPECT_EQ(engine.DownloadFile(u"/reset", dir.wideFile("r"), 0), -1);
    EXPECT_FALSE(FileExists(dir.wideFile("r")));
    // The next attempt starts afresh and works.
    EXPECT_EQ(engine.DownloadFile(u"/cut", dir.wideFile("c"), 0), 0);
    EXPECT_EQ(dir.read("c"), Pattern(100000));
    // A local file that cannot be created.
    EXPECT_EQ(engine.DownloadFile(u"/cut", dir.wideFile("no/such/folder"), 0), -1);
}

TEST_F(DownloadTest, ServerProblemsBeforeAnyRequest)
{
    CDownload noServer;
    EXPECT_EQ(noServer.DownloadFile(u"/a", dir.wideFile("a"), 0), -1);
    CDownload tooLong;
    // One character over the limit. The request count below shows that neither this engine nor the
    // one without a server reached the site.
    tooLong.SetServer(CString(u'h', CDownload::kMaxServerLength + 1), site.port());
    EXPECT_EQ(tooLong.DownloadFile(u"/a", dir.wideFile("a"), 0), -1);
    EXPECT_EQ(site.TotalRequests(), 0);

    fake::HttpServer gone([](const fake::HttpRequest&) { return HttpResponse::Text("x"); });
    CDownload refused;
    // The port is read while the server still runs. After Stop nobody listens there, so the
    // connection is refused.
    refused.SetServer(u"127.0.0.1", gone.port());
    gone.Stop();
    EXPECT_EQ(refused.DownloadFile(u"/a", dir.wideFile("a"), 0), -1);
}

TEST_F(DownloadTest, ACancelledEngineStopsAfterOneChunk)
{
    site.Put("/big", Pattern(100000));
    engine.Cancel();
    // Zero means no error here, not a complete file: cancelling keeps what was read, where a
    // broken transfer deletes it.
    EXPECT_EQ(engine.DownloadFile(u"/big", dir.wideFile("big"), 0), 0);
    // One read: whatever had arrived, at most one chunk.
    std::string got = dir.read("big");
    EXPECT_FALSE(got.empty());
    EXPECT_LE(got.size(), CDownload::kChunkBytes);
    EXPECT_EQ(got, Pattern(100000).substr(0, got.size()));
}

TEST_F(DownloadTest, CancelFromAnotherThreadCutsAStalledRead)
{
    HttpResponse slow;
    slow.body = Pattern(30000);
    // With 10 seconds between pieces of 1000 bytes the whole body would take minutes, so ending
    // within 5 seconds takes a cut in the middle of a read.
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 10000;
    site.Misbehave("/slow", -1, slow);
    // The first piece reported, the next read waits on the stalled answer.
    std::atomic<bool> firstPiece{false};
    engine.SetProgressCallback([](int, int, void* user) { *static_cast<std::atomic<bool>*>(user) = true; },
                               &firstPiece);
    auto started = std::chrono::steady_clock::now();
    std::thread canceller([&] {
        // The 4-second bound lets the thread cancel even if no piece is ever reported, still
        // inside the 5 seconds allowed below.
        while (!firstPiece && std::chrono::steady_clock::now() - started < std::chrono::seconds(4))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Cancel();
    });
    EXPECT_EQ(engine.DownloadFile(u"/slow", dir.wideFile("slow"), 0), 0);
    // The thread uses locals by reference and must be joined before they go; destroying a joinable
    // std::thread ends the program.
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    std::string got = dir.read("slow"); // what had come before the stall, if anything
    EXPECT_LE(got.size(), 1000u);
    EXPECT_EQ(got, Pattern(1000).substr(0, got.size()));
}

TEST_F(DownloadTest, ChecksumAndCleanupWorkOnTheTargetFolder)
{
    engine.SetType(1);
    CreateDirectoryTree(engine.StagingFolder() + u"/sub");
    CreateDirectoryTree(engine.TargetFolder() + u"/sub");
    // What earlier runs left in the user's layer.
    dir.own("Item/sub/a.bin", "\x01\x02\x03\x04\x05");
    dir.own("Item/update.xml", "<x/>");
    dir.own("Item/$Temp$/sub/f", "staged");
    // The sum of 0x04030201 and 0x04030205: the lone fifth byte replaces only the low byte of the
    // previous word, and the other three stay in place.
    EXPECT_EQ(engine.GetFileChecksum(u"/sub/a.bin"), 0x08060406u);
    EXPECT_EQ(engine.GetFileChecksum(u"/sub/none"), 0u);
    // The path leads to the same existing file, but a name with ".." is refused and gives 0, just
    // like a missing file.
    EXPECT_EQ(engine.GetFileChecksum(u"/../Item/sub/a.bin"), 0u);

    engine.Cleanup();
    EXPECT_FALSE(FileExists(dir.wideFile("Item/update.xml")));
    EXPECT_FALSE(DirectoryExists(engine.StagingFolder()));
    EXPECT_TRUE(FileExists(dir.wideFile("Item/sub/a.bin")));

    // Pellow's engine keeps a manifest of that name.
    CDownload pellow(kResourceProfile);
    // Written again because the Cleanup above deleted it.
    dir.own("Item/update.xml", "<x/>");
    pellow.Cleanup();
    EXPECT_TRUE(FileExists(dir.wideFile("Item/update.xml")));
}

TEST_F(DownloadTest, CancelJustAsARequestStartsStillEndsIt)
{
    HttpResponse silent;
    silent.delayBeforeHeadersMs = 20000;
    site.Misbehave("/silent", -1, silent);
    // The delays move the cancel across the start of the request. One that got lost between the
    // start and the blocking read would leave the call waiting 20 seconds for headers.
    for (int delayUs : {0, 50, 200, 1000, 5000}) {
        // A new engine each round, since a cancelled one stays cancelled.
        CDownload one;
        one.SetServer(u"127.0.0.1", site.port());
        auto started = std::chrono::steady_clock::now();
        std::thread canceller([&] {
            // A cancel before the download begins has nothing to cut.
            while (!one.IsDownloading() && std::chrono::steady_clock::now() - started < std::chrono::seconds(2))
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            one.Cancel();
        });
        one.DownloadFile(u"/silent", dir.wideFile("s"), 0);
        canceller.join();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << delayUs;
    }
}
