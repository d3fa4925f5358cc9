#include "http_download_manager.h"
#include "fake_timers.h"
#include "http_server.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using fake::HttpRequest;
using fake::HttpResponse;
using fake::HttpServer;
using Clock = std::chrono::steady_clock;

// What the owner saw of one task.
struct Seen {
    int taskId = 0;
    std::vector<int> events; // 0 opened, 1 done, in order
    int status = -1;
    int contentLength = -1;
    CString lastModified;
    CString server;
    int readResult = -1;
    int capacity = 0;
    std::string body;
    bool secondTakeEmpty = false;
};

class FakeOwner : public IHttpDownloadOwner {
public:
    std::vector<Seen> seen;
    std::function<void(CHttpDownloadTask*)> onOpened;

    Seen& Of(int taskId)
    {
        for (auto& s : seen)
            if (s.taskId == taskId)
                return s;
        seen.push_back(Seen{taskId});
        return seen.back();
    }
    int EventCount() const
    {
        size_t n = 0;
        for (const auto& s : seen)
            n += s.events.size();
        return static_cast<int>(n);
    }

    void OnUrlDownloadOpened(CHttpDownloadTask* task) override
    {
        Seen& s = Of(task->GetId());
        s.events.push_back(0);
        const HttpResponseInfo& r = task->GetResponse();
        s.status = r.StatusCode;
        s.contentLength = r.ContentLength;
        s.lastModified = r.LastModified;
        s.server = r.Server;
        if (onOpened)
            onOpened(task);
    }
    void OnUrlDownloadDone(CHttpDownloadTask* task) override
    {
        Seen& s = Of(task->GetId());
        s.events.push_back(1);
        s.readResult = task->GetResponse().ReadResult;
        s.capacity = task->GetBufferCapacity();
        std::unique_ptr<BYTE[]> data;
        int length = -1;
        task->TakeReceivedData(data, length);
        if (data) {
            s.body.assign(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(length));
            EXPECT_EQ(data[length], 0);
            EXPECT_EQ(data[length + 1], 0);
        }
        std::unique_ptr<BYTE[]> again;
        int againLength = -1;
        task->TakeReceivedData(again, againLength);
        s.secondTakeEmpty = !again && againLength == 0;
    }
};

HttpRequestInfo RequestFor(const std::string& url)
{
    HttpRequestInfo request;
    request.Url = CString(Utf8ToWide(url));
    return request;
}

std::string Pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Runs the loop until the task was reported done, as a watchdog would.
bool PumpUntilDone(FakeOwner& owner, int taskId, int timeoutMs = 10000)
{
    return uitest::PumpUntil([&] { return owner.Of(taskId).events.size() >= 2; }, timeoutMs);
}

TEST(HttpDownload, ReportsOpenedThenDoneWithTheWholeBody)
{
    struct Case {
        size_t size;
        int capacity;
    } cases[] = {
        {0, 0x20000},
        {5, 0x20000},
        {0x20000, 0x20000}, // fits the first buffer exactly
        {0x20001, 0x40000}, // one more byte grows it by one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string body = Pattern(c.size);
        HttpServer server([&](const HttpRequest&) {
            HttpResponse r = HttpResponse::Text(body);
            r.headers.emplace_back("Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT");
            r.headers.emplace_back("Server", "fake/1.0");
            return r;
        });
        FakeOwner owner;
        CHttpDownloadManager manager(&owner);
        int id = manager.NewTask(RequestFor(server.baseUrl() + "/file.txt"));
        EXPECT_EQ(id, 1);
        ASSERT_TRUE(PumpUntilDone(owner, id));
        const Seen& s = owner.Of(id);
        EXPECT_EQ(s.events, (std::vector<int>{0, 1}));
        EXPECT_EQ(s.status, 200);
        EXPECT_EQ(s.contentLength, static_cast<int>(c.size));
        EXPECT_EQ(s.lastModified, CString(u"Wed, 21 Oct 2015 07:28:00 GMT"));
        EXPECT_EQ(s.server, CString(u"fake/1.0"));
        EXPECT_NE(s.readResult, 0);
        EXPECT_EQ(s.body, body);
        EXPECT_EQ(s.capacity, c.capacity);
        EXPECT_TRUE(s.secondTakeEmpty);
        EXPECT_EQ(manager.GetTaskCount(), 0); // deleted after its done event
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_TRUE(server.requests()[0].Header("User-Agent").find("Mozilla/5.0") == 0);
    }
}

TEST(HttpDownload, ResumeAsksForTheRestWithRangeBeforeTheExtraHeaders)
{
    TempFolder folder;
    std::string content = Pattern(3000);
    std::ofstream(folder.path() + "data.bin", std::ios::binary) << content;
    HttpServer server(fake::ServeFolder(folder.path()));
    struct Case {
        int offset;
        const char* range;
        int status;
    } cases[] = {{0, "", 200}, {1000, "bytes=1000-", 206}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        FakeOwner owner;
        CHttpDownloadManager manager(&owner);
        HttpRequestInfo request = RequestFor(server.baseUrl() + "/data.bin");
        request.ResumeOffset = c.offset;
        request.Headers = u"X-Extra: one\r\n";
        int id = manager.NewTask(request);
        ASSERT_TRUE(PumpUntilDone(owner, id));
        const Seen& s = owner.Of(id);
        EXPECT_EQ(s.status, c.status);
        EXPECT_NE(s.readResult, 0);
        EXPECT_EQ(s.body, content.substr(static_cast<size_t>(c.offset)));
        HttpRequest sent = server.requests().back();
        EXPECT_EQ(sent.Header("Range"), c.range);
        EXPECT_EQ(sent.Header("X-Extra"), "one");
        auto position = [&](const char* name) {
            for (size_t i = 0; i < sent.headers.size(); ++i)
                if (sent.headers[i].first == name)
                    return static_cast<int>(i);
            return -1;
        };
        if (c.offset != 0) {
            EXPECT_LT(position("Range"), position("X-Extra"));
        }
    }
}

TEST(HttpDownload, BrokenServersEndWithAFailedReadAndKeepWhatCame)
{
    HttpResponse reset = HttpResponse::Text(Pattern(20000));
    reset.sendOnly = 5000;
    reset.reset = true;
    HttpResponse shortBody = HttpResponse::Text(Pattern(20000));
    shortBody.sendOnly = 7000;
    HttpResponse overAnnounced = HttpResponse::Text(Pattern(100));
    overAnnounced.announcedLength = 500;
    struct Case {
        const char* name;
        HttpResponse response;
        size_t kept;
    } cases[] = {
        {"reset in the body", reset, 5000},
        {"closed before the announced length", shortBody, 7000},
        {"fewer bytes than announced", overAnnounced, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server([&](const HttpRequest&) { return c.response; });
        FakeOwner owner;
        CHttpDownloadManager manager(&owner);
        int id = manager.NewTask(RequestFor(server.baseUrl() + "/x"));
        ASSERT_TRUE(PumpUntilDone(owner, id));
        const Seen& s = owner.Of(id);
        EXPECT_EQ(s.events, (std::vector<int>{0, 1}));
        EXPECT_EQ(s.status, 200);
        EXPECT_EQ(s.readResult, 0);
        EXPECT_EQ(s.body, Pattern(20000).substr(0, c.kept));
    }
}

TEST(HttpDownload, AnUnopenableRequestReportsStatusZeroThenAFailedRead)
{
    std::string url;
    {
        HttpServer gone([](const HttpRequest&) { return HttpResponse::Text("x"); });
        url = gone.baseUrl() + "/x"; // nobody listens there any more
    }
    for (const std::string& target : {url, std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(target);
        FakeOwner owner;
        CHttpDownloadManager manager(&owner);
        int id = manager.NewTask(RequestFor(target));
        ASSERT_TRUE(PumpUntilDone(owner, id));
        const Seen& s = owner.Of(id);
        EXPECT_EQ(s.events, (std::vector<int>{0, 1}));
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(s.readResult, 0);
        EXPECT_TRUE(s.body.empty());
    }
}

// The platform's receive time-out (30 s, as WinINet has it) ends the read.
TEST(HttpDownload, AServerThatFallsSilentEndsWithAFailedRead)
{
    HttpResponse stall = HttpResponse::Text("body");
    stall.stallAfterHeadersMs = 60000;
    HttpServer server([&](const HttpRequest&) { return stall; });
    FakeOwner owner;
    CHttpDownloadManager manager(&owner);
    int id = manager.NewTask(RequestFor(server.baseUrl() + "/x"));
    ASSERT_TRUE(PumpUntilDone(owner, id, 50000));
    EXPECT_EQ(owner.Of(id).status, 200);
    EXPECT_EQ(owner.Of(id).readResult, 0);
}

TEST(HttpDownload, DestroyingWhileOpeningOrReadingNeitherHangsNorReports)
{
    HttpResponse silentServer = HttpResponse::Text("body");
    silentServer.delayBeforeHeadersMs = 20000;
    HttpResponse silentBody = HttpResponse::Text("body");
    silentBody.stallAfterHeadersMs = 20000;
    enum How { DeleteManagerWhileOpening, DeleteTaskWhileReading, DeleteManagerWhileReading };
    struct Case {
        const char* name;
        HttpResponse response;
        How how;
    } cases[] = {
        {"manager deleted while opening", silentServer, DeleteManagerWhileOpening},
        {"task deleted at its opened event", silentBody, DeleteTaskWhileReading},
        {"manager deleted while reading", silentBody, DeleteManagerWhileReading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server([&](const HttpRequest&) { return c.response; });
        FakeOwner owner;
        auto manager = std::make_unique<CHttpDownloadManager>(&owner);
        if (c.how == DeleteTaskWhileReading)
            owner.onOpened = [&](CHttpDownloadTask* task) { manager->RemoveByKey(task->GetId()); };
        int id = manager->NewTask(RequestFor(server.baseUrl() + "/x"));
        ASSERT_TRUE(uitest::PumpUntil([&] { return !server.requests().empty(); }));
        if (c.how == DeleteManagerWhileReading) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return owner.EventCount() == 1; }));
        }
        auto started = Clock::now();
        if (c.how == DeleteTaskWhileReading) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return manager->GetTaskCount() == 0; }));
        } else {
            manager.reset();
        }
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        int events = owner.EventCount();
        {
            uitest::FakeTimers timers; // the timers left run on it: their periods pass for sure
            timers.Advance(500);
        }
        EXPECT_EQ(owner.EventCount(), events);
        EXPECT_TRUE(owner.Of(id).readResult == -1); // never done
        EXPECT_EQ(CThreadlessTimer::LiveCount(), c.how == DeleteTaskWhileReading ? 1 : 0);
    }
}

TEST(HttpDownload, OwnerDeletingTheManagerInAHandlerStopsDelivery)
{
    HttpServer server([](const HttpRequest&) { return HttpResponse::Text("abc"); });
    FakeOwner owner;
    auto manager = std::make_unique<CHttpDownloadManager>(&owner);
    owner.onOpened = [&](CHttpDownloadTask*) { manager.reset(); };
    manager->NewTask(RequestFor(server.baseUrl() + "/a"));
    manager->NewTask(RequestFor(server.baseUrl() + "/b"));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !manager; }));
    {
        uitest::FakeTimers timers;
        timers.Advance(500);
    }
    EXPECT_EQ(owner.EventCount(), 1);
}

TEST(HttpDownload, TasksAreNumberedAndEachReportsInOrder)
{
    HttpServer server([](const HttpRequest& r) { return HttpResponse::Text(r.target); });
    FakeOwner owner;
    CHttpDownloadManager manager(&owner);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(manager.NewTask(RequestFor(server.baseUrl() + "/" + std::to_string(i))));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(manager.GetTask(2)->GetRequest().Url, CString(Utf8ToWide(server.baseUrl() + "/1")));
    ASSERT_TRUE(uitest::PumpUntil([&] { return manager.GetTaskCount() == 0; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owner.Of(ids[i]).events, (std::vector<int>{0, 1}));
        EXPECT_EQ(owner.Of(ids[i]).body, "/" + std::to_string(i));
    }
    // Numbering goes on after the tasks are gone.
    EXPECT_EQ(manager.NewTask(RequestFor(server.baseUrl() + "/3")), 4);
}

TEST(HttpDownload, AProxyGetsTheAbsoluteUrlAndTheProxyCredentials)
{
    HttpServer proxy([](const HttpRequest&) { return HttpResponse::Text("via proxy"); });
    FakeOwner owner;
    CHttpDownloadManager manager(&owner);
    HttpRequestInfo request = RequestFor("http://downloads.example.test/file.txt");
    request.ProxyHost = u"127.0.0.1";
    request.ProxyPort = proxy.port();
    request.ProxyUser = u"proxyuser";
    request.ProxyPassword = u"secret";
    int id = manager.NewTask(request);
    ASSERT_TRUE(PumpUntilDone(owner, id));
    EXPECT_EQ(owner.Of(id).body, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].target, "http://downloads.example.test/file.txt");
    // Basic credentials: base64 of "proxyuser:secret".
    EXPECT_EQ(proxy.requests()[0].Header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnNlY3JldA==");
}

} // namespace
