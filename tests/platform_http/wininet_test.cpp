/*
 * Drives the HTTP client calls against a server object living in the test process. A handler
 * builds each answer, and the server records the requests, so a test can check both ends. Handles
 * form a chain from session through an optional connection to the request, and closing a parent
 * closes what was opened under it. Failures show as a null or false result, with the reason in
 * GetLastError, which has to be read before another call replaces it.
 */
#include "wininet.h"

#include "http_server.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

namespace {

using fake::HttpRequest;
using fake::HttpResponse;
using fake::HttpServer;
using Clock = std::chrono::steady_clock;

// Opens a session on construction and closes it at the end of the scope. A test that closes the
// handle itself sets it to null afterwards, so the destructor does not pass on a handle that is
// already closed.
struct Session {
    HINTERNET handle = InternetOpenW(u"test-agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ~Session() { InternetCloseHandle(handle); }
    void SetTimeouts(DWORD receiveMs)
    {
        InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
    }
};

std::u16string Url(const HttpServer& server, const std::string& path)
{
    return Utf8ToWide(server.baseUrl() + path);
}

// Reads to the end; returns false when a read failed, with its error.
bool ReadAll(HINTERNET request, std::string& body, DWORD& error, DWORD chunk = 8192)
{
    std::string buf(chunk, '\0');
    for (;;) {
        DWORD n = 0;
        if (!InternetReadFile(request, buf.data(), chunk, &n)) {
            // Read at once, before another call can change it. The body keeps what arrived before
            // the failure. On success the error is left alone, so callers set it to 0 beforehand.
            error = GetLastError();
            return false;
        }
        // A successful read of zero bytes marks the end of the body. A read may also bring less
        // than a full chunk, which is why n and not the chunk size decides how much is appended.
        if (n == 0)
            return true;
        body.append(buf.data(), n);
    }
}

bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10))
{
    // The condition is tested before the clock in each round, so one that already holds returns
    // without a sleep, and the full limit is spent only when it stays false.
    for (auto until = Clock::now() + limit; !done();) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// True when the thread sleeps in the kernel (state S): blocked in a wait.
bool IsAsleep(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The thread name stands in parentheses and may contain spaces or a ')' itself, so the search
    // runs from the end. In "12 (a) b) S 1" the state letter is two places after the last ')'. If
    // the thread has ended, the line is empty and the answer is false.
    size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'S';
}

DWORD StatusOf(HINTERNET request)
{
    DWORD status = 0;
    DWORD len = sizeof status;
    // The number flag has the status written as a DWORD instead of text. If the query fails, the
    // expectation is recorded and 0 is returned.
    EXPECT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr));
    return status;
}

} // namespace

TEST(WinInet, GetsABodyWithItsHeaders)
{
    HttpServer server([](const HttpRequest& req) {
        HttpResponse r = HttpResponse::Text("hello, world");
        // Sends the request's Range header back, so its arrival can be read from the response.
        r.headers.emplace_back("X-Echo-Range", req.Header("Range"));
        return r;
    });
    Session s;
    HINTERNET req = InternetOpenUrlW(s.handle, Url(server, "/a.txt?x=1").c_str(), u"Range: bytes=5-\r\nX-A: b\r\n",
                                     static_cast<DWORD>(-1), INTERNET_FLAG_RELOAD, 0);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(StatusOf(req), 200u);

    // Asked first for the size, then into a buffer of that size.
    DWORD len = 0;
    EXPECT_FALSE(HttpQueryInfoW(req, HTTP_QUERY_CONTENT_LENGTH, nullptr, &len, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The body has 12 bytes, so the header value is "12". The size asked for includes the
    // terminator, 3 characters or 6 bytes, while the successful call below reports 2 characters or
    // 4 bytes without it.
    EXPECT_EQ(len, 3u * sizeof(char16_t));
    char16_t text[8];
    len = sizeof text;
    ASSERT_TRUE(HttpQueryInfoW(req, HTTP_QUERY_CONTENT_LENGTH, text, &len, nullptr));
    EXPECT_EQ(std::u16string(text), u"12");
    EXPECT_EQ(len, 2u * sizeof(char16_t));

    // The buffer serves both ways: the header name goes in and its value comes out over it. The
    // length must therefore be that of the whole buffer, not of the name.
    char16_t custom[32] = u"X-Echo-Range";
    len = sizeof custom;
    ASSERT_TRUE(HttpQueryInfoW(req, HTTP_QUERY_CUSTOM, custom, &len, nullptr));
    EXPECT_EQ(std::u16string(custom), u"bytes=5-");
    char16_t missing[32] = u"X-None";
    len = sizeof missing;
    EXPECT_FALSE(HttpQueryInfoW(req, HTTP_QUERY_CUSTOM, missing, &len, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);

    std::string body;
    DWORD error = 0;
    // Pieces of 5 bytes force the 12-byte body through at least three reads before the empty one
    // that ends it.
    EXPECT_TRUE(ReadAll(req, body, error, 5));
    EXPECT_EQ(body, "hello, world");
    EXPECT_TRUE(InternetCloseHandle(req));
    EXPECT_FALSE(InternetCloseHandle(req)); // closed handles are known as such

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/a.txt?x=1");
    EXPECT_EQ(server.requests()[0].Header("X-A"), "b");
    EXPECT_EQ(server.requests()[0].Header("User-Agent"), "test-agent");
}

TEST(WinInet, PostsThroughConnectAndOpenRequest)
{
    HttpServer server([](const HttpRequest& req) { return HttpResponse::Text(req.method + ":" + req.body); });
    Session s;
    HINTERNET con = InternetConnectW(s.handle, u"127.0.0.1", server.port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    ASSERT_NE(con, nullptr);
    HINTERNET req = HttpOpenRequestW(con, u"POST", u"/service.asmx", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_NE(req, nullptr);
    // Headers are added between opening and sending the request. One string holds both, each ended
    // by CR LF, and the length -1 means it runs to its terminator.
    ASSERT_TRUE(HttpAddRequestHeadersW(req, u"SOAPAction: \"urn:x/Op\"\r\nContent-Type: text/xml\r\n",
                                       static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    const char body[] = "<x>中</x>";
    // The length counts bytes, and the array's terminating zero must not be sent, hence the 1
    // taken off.
    ASSERT_TRUE(HttpSendRequestW(req, nullptr, 0, body, sizeof body - 1));
    std::string got;
    DWORD error = 0;
    EXPECT_TRUE(ReadAll(req, got, error));
    EXPECT_EQ(got, std::string("POST:") + body);
    EXPECT_EQ(server.requests().at(0).Header("SOAPAction"), "\"urn:x/Op\"");
    EXPECT_EQ(server.requests().at(0).target, "/service.asmx");
    InternetCloseHandle(s.handle); // closes the connection and the request with it
    EXPECT_FALSE(InternetCloseHandle(req));
    s.handle = nullptr;
}

TEST(WinInet, ServerFailuresBecomeWinInetErrors)
{
    struct Case {
        const char* name;
        HttpResponse response;
        bool opens;       // InternetOpenUrlW succeeds
        DWORD openStatus; // when it opens
        bool readOk;      // reading to the end succeeds
        DWORD error;      // the error of the failing call
    };
    HttpResponse shortBody = HttpResponse::Text(std::string(1000, 'x'));
    // The response announces 1000 bytes and stops after 400. The gap must come out as an error, or
    // a cut download would pass for a complete one.
    shortBody.sendOnly = 400;
    HttpResponse resetBody = HttpResponse::Text(std::string(1000, 'x'));
    resetBody.sendOnly = 10;
    resetBody.reset = true;
    HttpResponse stallBody = HttpResponse::Text("abc");
    // The headers arrive and the body does not, so the open succeeds and the read times out; with
    // stallHead the open itself fails. Both delays exceed the 3 second limit checked below, so a
    // pass means the time-out ended the call and not a late answer.
    stallBody.stallAfterHeadersMs = 5000;
    HttpResponse stallHead = HttpResponse::Text("abc");
    stallHead.delayBeforeHeadersMs = 5000;
    HttpResponse garbage;
    garbage.raw = "\x01\x02 this is no HTTP\r\n\r\n";
    // A 404 is an ordinary answer here: the open succeeds, the body can be read, and just the
    // status tells it apart.
    const Case cases[] = {
        {"not found", HttpResponse::Status(404, "Not Found"), true, 404, true, 0},
        {"less than announced", shortBody, true, 200, false, ERROR_INTERNET_CONNECTION_RESET},
        {"reset", resetBody, true, 200, false, ERROR_INTERNET_CONNECTION_RESET},
        {"silent body", stallBody, true, 200, false, ERROR_INTERNET_TIMEOUT},
        {"silent server", stallHead, false, 0, false, ERROR_INTERNET_TIMEOUT},
        {"garbage", garbage, false, 0, false, ERROR_HTTP_INVALID_SERVER_RESPONSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server([&](const HttpRequest&) { return c.response; });
        Session s;
        // Short only where the time-out is what is tested: a busy machine may
        // hold back an answer that does come for longer than that.
        s.SetTimeouts(c.error == ERROR_INTERNET_TIMEOUT ? 300 : 10000);
        auto start = Clock::now();
        HINTERNET req = InternetOpenUrlW(s.handle, Url(server, "/f").c_str(), nullptr, 0, 0, 0);
        if (!c.opens) {
            EXPECT_EQ(req, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
            continue;
        }
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(StatusOf(req), c.openStatus);
        std::string body;
        DWORD error = 0;
        EXPECT_EQ(ReadAll(req, body, error), c.readOk);
        EXPECT_EQ(error, c.error);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
        InternetCloseHandle(req);
    }
}

TEST(WinInet, RefusedConnectionAndBadUrls)
{
    // A server is started and destroyed merely to obtain a port where nothing listens any longer,
    // so the connection is refused.
    int port;
    {
        HttpServer gone([](const HttpRequest&) { return HttpResponse::Text(""); });
        port = gone.port();
    }
    Session s;
    std::u16string url = Utf8ToWide("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(InternetOpenUrlW(s.handle, url.c_str(), nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(InternetOpenUrlW(s.handle, u"ftp://127.0.0.1/x", nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
    // The same URL gave a connection error above. With a null session the handle error is reported
    // instead.
    EXPECT_EQ(InternetOpenUrlW(nullptr, url.c_str(), nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(WinInet, ClosingFromAnotherThreadEndsABlockedCall)
{
    HttpResponse silent = HttpResponse::Text("x");
    // Far longer than the 5 second limits below, so a call that returns in time was ended by the
    // close and not by the server's answer.
    silent.delayBeforeHeadersMs = 20000;
    HttpResponse slowBody = HttpResponse::Text("abc");
    slowBody.stallAfterHeadersMs = 20000;
    HttpServer server([&](const HttpRequest& req) { return req.target == "/open" ? silent : slowBody; });

    // Closing the session makes a pending open return: once the server has
    // the request, the open waits for headers that do not come.
    Session s;
    auto start = Clock::now();
    auto opening = std::async(std::launch::async, [&] {
        return InternetOpenUrlW(s.handle, Url(server, "/open").c_str(), nullptr, 0, 0, 0);
    });
    // The wait also orders the two threads: the other one reads s.handle, which is set to null
    // below, so it must have used the handle by then.
    ASSERT_TRUE(Eventually([&] { return !server.requests().empty(); }));
    InternetCloseHandle(s.handle);
    s.handle = nullptr;
    EXPECT_EQ(opening.get(), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    // Closing the request makes a pending read fail: the reader is asleep
    // inside the read, as the body does not come.
    Session s2;
    HINTERNET req = InternetOpenUrlW(s2.handle, Url(server, "/read").c_str(), nullptr, 0, 0, 0);
    ASSERT_NE(req, nullptr);
    start = Clock::now();
    std::atomic<pid_t> reader{0};
    auto reading = std::async(std::launch::async, [&] {
        char buf[16];
        DWORD n = 0;
        // Published just before the read. While it is still 0 the thread has not come this far,
        // and the wait below goes on.
        reader = gettid();
        return InternetReadFile(req, buf, sizeof buf, &n);
    });
    ASSERT_TRUE(Eventually([&] { return reader != 0 && IsAsleep(reader); }));
    InternetCloseHandle(req);
    EXPECT_FALSE(reading.get());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(WinInet, ALargeBodyReachesASlowReaderWhole)
{
    // Five MiB of a pattern that changes with the position: the product repeats every 256 bytes,
    // and the shifted part adds one every 2048. The whole repeats only after 512 KiB, so a lost or
    // swapped 8 KiB piece shows up.
    std::string big(5 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 131 + (i >> 11));
    HttpServer server([&](const HttpRequest&) { return HttpResponse::Text(big, "application/octet-stream"); });
    Session s;
    s.SetTimeouts(2000);
    HINTERNET req = InternetOpenUrlW(s.handle, Url(server, "/big").c_str(), nullptr, 0, 0, 0);
    ASSERT_NE(req, nullptr);
    std::string got;
    std::string buf(8192, '\0');
    int reads = 0;
    for (;;) {
        DWORD n = 0;
        ASSERT_TRUE(InternetReadFile(req, buf.data(), 8192, &n));
        if (n == 0)
            break;
        got.append(buf.data(), n);
        // With full reads, 5 MiB takes 640 of them and so ten pauses; shorter reads give more.
        if (++reads % 64 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let the buffer fill up
    }
    EXPECT_EQ(got.size(), big.size());
    // Compared as a plain bool, so a mismatch does not print two strings of 5 MiB.
    EXPECT_TRUE(got == big);
    InternetCloseHandle(req);
}
