// HttpFetch against a loopback HTTP server that misbehaves on purpose: a
// file is replaced only by a complete, checked answer, and a buffer is never
// written past its size.
#include "http_fetch.h"

#include "http_server.h"
#include "manifest_writer.h"
#include "temp_folder.h"
#include "ticks.h"
#include "window_message_sender.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <sys/stat.h>
#include <thread>

using fake::HttpResponse;

namespace {

const std::string kContent = "The file's new content, 37 bytes....";

HttpResponse Ok(std::string body = kContent)
{
    HttpResponse r;
    r.body = std::move(body);
    return r;
}

class HttpFetchTest : public ::testing::Test {
protected:
    // Runs for each request the server receives. The path is recorded under the lock before
    // waiters are woken, so a test that waits for a request finds it in the list.
    HttpFetchTest() : server([this](const fake::HttpRequest& r) {
        std::lock_guard<std::mutex> lock(m_lock);
        paths.push_back(r.target);
        m_requested.notify_all();
        return answer;
    })
    {
        dir.write("file.txt", "old");
    }

    HttpFetchRequest Request(HttpFetchMode mode = HttpFetchMode::File)
    {
        HttpFetchRequest r;
        r.host = "127.0.0.1";
        r.port = server.port();
        r.remotePath = "/file.txt";
        r.mode = mode;
        r.localFile = dir.wideFile("file.txt");
        r.connectTimeoutMs = 2000;
        // Short enough for a 3,000 ms stall to run into it, which keeps the failing cases quick.
        r.receiveTimeoutMs = 500;
        return r;
    }
    void Serve(HttpResponse r) { answer = std::move(r); }
    // A temporary file left beside file.txt would make the count 2.
    bool OnlyTheFileIsThere() { return ListDirectory(dir.wide()).size() == 1; }

    TempFolder dir;
    HttpResponse answer = Ok();
    std::mutex m_lock;
    std::condition_variable m_requested;
    std::vector<std::string> paths;
    // Declared last on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the handler's lock, list and answer exist for as long as the server does.
    fake::HttpServer server;
};

} // namespace

TEST_F(HttpFetchTest, FileModeReplacesTheFileOnlyWithACompleteCheckedAnswer)
{
    const DWORD sum = fake::ReferenceWordSum(kContent);
    HttpResponse noLength;
    // Without a length, the end of the connection is the sole sign of the end, and a cut transfer
    // would look like a whole one. Such an answer is refused.
    noLength.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kContent;
    HttpResponse truncated = Ok();
    truncated.sendOnly = 10;
    HttpResponse shortLength = Ok();
    // Ten bytes are read and count as complete, but their sum is not that of the whole content.
    // The sum is what catches this case.
    shortLength.announcedLength = 10; // the rest is never read
    HttpResponse stalled = Ok();
    stalled.stallAfterHeadersMs = 3000;
    HttpResponse reset = Ok(std::string(200000, 'r'));
    reset.sendOnly = 100000;
    reset.reset = true;
    HttpResponse garbageLength = Ok();
    garbageLength.headers.emplace_back("Content-Length", "37x");
    struct Case {
        const char* name;
        HttpResponse answer;
        // 0 means that no sum is asked for.
        DWORD sum;
        LONG result;
    };
    const Case cases[] = {
        {"complete, no sum asked", Ok(), 0, 0},
        {"complete, right sum", Ok(), sum, 0},
        {"wrong sum", Ok(), sum + 1, -1},
        {"not found", HttpResponse::Status(404, "Not Found"), 0, -1},
        {"server error", HttpResponse::Status(500, "Internal Server Error"), 0, -1},
        {"no Content-Length", noLength, 0, -1},
        {"Content-Length 0", Ok(""), 0, -1},
        {"Content-Length not a number", garbageLength, 0, -1},
        {"truncated", truncated, 0, -1},
        {"announces less than it sends, sum of the whole", shortLength, sum, -1},
        {"stalls past the receive time-out", stalled, 0, -1},
        {"connection reset", reset, 0, -1},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since a successful one leaves the new content behind.
        dir.write("file.txt", "old");
        Serve(c.answer);
        HttpFetchRequest r = Request();
        r.expectedWordSum = c.sum;
        EXPECT_EQ(HttpFetch(r), c.result) << c.name;
        // The file holds either all of the new content or the old one untouched, with no state in
        // between.
        EXPECT_EQ(dir.read("file.txt"), c.result == 0 ? kContent : "old") << c.name;
        EXPECT_TRUE(OnlyTheFileIsThere()) << c.name << ": no temporary left behind";
    }
}

TEST_F(HttpFetchTest, ContentTypeMustMatchIgnoringCase)
{
    for (auto [type, result] : {std::pair<const char*, LONG>{"APPLICATION/OCTET-STREAM", 0}, {"text/html", -1}}) {
        // A fresh answer for each type, so that headers do not pile up from one round to the next.
        HttpResponse r = Ok();
        r.headers.emplace_back("Content-Type", type);
        Serve(r);
        HttpFetchRequest request = Request();
        request.contentType = "application/octet-stream";
        EXPECT_EQ(HttpFetch(request), result) << type;
    }
}

TEST_F(HttpFetchTest, ANewFileKeepsTheOldOnesPermissionsMadeWritableAndMayMakeItsFolder)
{
    ASSERT_EQ(::chmod(dir.file("file.txt").c_str(), 0555), 0); // read-only, executable
    EXPECT_EQ(HttpFetch(Request()), 0);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("file.txt").c_str(), &st), 0);
    // 0555 with the owner's write bit 0200 added is 0755: the execute bits are kept. The mask
    // removes the file type from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    HttpFetchRequest r = Request();
    r.localFile = dir.wideFile("temp/setup.exe");
    EXPECT_EQ(HttpFetch(r), 0);
    EXPECT_EQ(dir.read("temp/setup.exe"), kContent);
}

TEST_F(HttpFetchTest, AFurtherCheckSeesTheCompleteContentBeforeItReplacesTheFile)
{
    HttpFetchRequest r = Request();
    std::string seen;
    // The path leads to the finished download while file.txt is still the old one. Returning false
    // gives up the replacement and removes the download.
    r.accept = [&](const std::string& path) {
        ReadFileBytes(path, seen);
        return false;
    };
    EXPECT_EQ(HttpFetch(r), -1);
    EXPECT_EQ(seen, kContent);
    EXPECT_EQ(dir.read("file.txt"), "old");
    EXPECT_TRUE(OnlyTheFileIsThere());
}

TEST_F(HttpFetchTest, MemoryModeNeverWritesPastTheBuffer)
{
    struct Case {
        const char* name;
        HttpResponse answer;
        // Goes in through size as the room in the buffer. On return size holds the bytes stored, 0
        // for an answer that does not fit or is cut short, and its old value when the status is
        // already an error.
        DWORD capacity;
        LONG result;
        DWORD size;
    };
    HttpResponse truncated = Ok();
    truncated.sendOnly = 5;
    const Case cases[] = {
        {"fits", Ok(), 64, 0, static_cast<DWORD>(kContent.size())},
        {"fits exactly", Ok(), static_cast<DWORD>(kContent.size()), 0, static_cast<DWORD>(kContent.size())},
        {"buffer too small", Ok(), 10, -1, 0},
        {"truncated", truncated, 64, -1, 0},
        {"not found", HttpResponse::Status(404, "Not Found"), 64, -1, 64},
    };
    for (const Case& c : cases) {
        Serve(c.answer);
        // Larger than the biggest capacity of 64, so at least 16 marker bytes lie behind the part
        // that may be written.
        std::string buffer(80, '#');
        DWORD size = c.capacity;
        HttpFetchRequest r = Request(HttpFetchMode::Memory);
        r.buffer = reinterpret_cast<BYTE*>(buffer.data());
        r.size = &size;
        EXPECT_EQ(HttpFetch(r), c.result) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(buffer.substr(c.capacity), std::string(80 - c.capacity, '#')) << c.name << ": past the buffer";
        if (c.result == 0) {
            EXPECT_EQ(buffer.substr(0, size), kContent) << c.name;
        } else if (c.capacity < kContent.size()) {
            EXPECT_EQ(buffer, std::string(80, '#')) << c.name << ": nothing is read into a buffer that is too small";
        }
    }
    // Request() names the local file in this mode too, and it must be left alone.
    EXPECT_EQ(dir.read("file.txt"), "old");
}

TEST_F(HttpFetchTest, RequestOnlyReadsNothing)
{
    Serve(Ok());
    EXPECT_EQ(HttpFetch(Request(HttpFetchMode::RequestOnly)), 0);
    // The status alone decides the result in this mode.
    Serve(HttpResponse::Status(404, "Not Found"));
    EXPECT_EQ(HttpFetch(Request(HttpFetchMode::RequestOnly)), -1);
    EXPECT_EQ(dir.read("file.txt"), "old");
}

TEST_F(HttpFetchTest, ProgressGoesToTheWindowAtMostOnceASecondThenOneHundred)
{
    std::mutex lock;
    std::vector<LPARAM> reports;
    SetWindowMessageSender([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, DWORD_PTR*) {
        EXPECT_EQ(window, reinterpret_cast<HWND>(0x1234));
        EXPECT_EQ(message, 0x500u);
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(timeoutMs, 1000u);
        std::lock_guard<std::mutex> g(lock);
        reports.push_back(lParam);
        return LRESULT(1);
    });
    HttpResponse slow = Ok(std::string(8000, 's'));
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 300; // 2.1 s in all
    Serve(slow);
    HttpFetchRequest r = Request();
    r.progressWindow = reinterpret_cast<HWND>(0x1234);
    r.progressMessage = 0x500;
    EXPECT_EQ(HttpFetch(r), 0);
    // The sender refers to locals of this test, so it is taken out before the ASSERTs below can
    // return and end their lifetime.
    SetWindowMessageSender(nullptr);
    ASSERT_GE(reports.size(), 2u);
    // About two seconds of transfer at one report a second at most, and the closing 100: between 2
    // and 4 reports allow for timing.
    ASSERT_LE(reports.size(), 4u);
    for (size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_GT(reports[i], 0);
        EXPECT_LT(reports[i], 100);
    }
    EXPECT_EQ(reports.back(), 100);
}

TEST_F(HttpFetchTest, CancelCutsAStalledTransferAndLeavesTheOldFile)
{
    HttpResponse stalled = Ok();
    stalled.stallAfterHeadersMs = 10000;
    Serve(stalled);
    HttpFetchCancel cancel;
    HttpFetchRequest r = Request();
    // Longer than the 10 s stall, so neither the time-out nor the server can end the fetch within
    // the 3 s allowed below.
    r.receiveTimeoutMs = 15000;
    r.cancel = &cancel;
    // Cut once the server has the request, so the fetch is under way.
    std::thread canceller([&] {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // The condition is tested before waiting, so a request that came in before this thread
            // got here is not missed.
            m_requested.wait(lock, [&] { return !paths.empty(); });
        }
        cancel.Cancel();
    });
    DWORD start = GetTickCount();
    EXPECT_EQ(HttpFetch(r), -1);
    // Unsigned subtraction gives the right span even if the tick count wraps around in between.
    EXPECT_LT(GetTickCount() - start, 3000u);
    canceller.join();
    EXPECT_EQ(dir.read("file.txt"), "old");
    EXPECT_TRUE(OnlyTheFileIsThere());
    EXPECT_EQ(HttpFetch(r), -1) << "a cancelled fetch stays cancelled";
}
