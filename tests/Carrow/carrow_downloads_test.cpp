// The worker's downloads and HTTP reports against the fake hall, the fake
// update server and the fake web host, in a program folder of the test's own.
#include "carrow_test_support.h"
#include "codec/client_report.h"
#include "http_url.h"
#include "manifest_writer.h"
#include "process.h"
#include "scratch_program_folder.h"
#include "textconv.h"
#include "update_site.h"
#include "web_site.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using fake::HttpResponse;

namespace {

constexpr LONG kClientVersion = 0x01000001; // "1.0.0.1"
// An updater that says it ran.
const std::string kUpdater = "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started\"\n";

// Polls done every 20 ms and asks once more after the last sleep, so a change that arrives during
// it still counts. The timeout adds up the sleeps alone, not the time done itself takes.
bool Eventually(const std::function<bool()>& done, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done())
            return true;
        Sleep(20);
    }
    return done();
}

class CarrowDownloads : public CarrowAgainstFakeHall {
protected:
    // The override has to stand before LogIn starts the worker, or the worker would look for its
    // files outside the scratch folder.
    void SetUp() override
    {
        CarrowAgainstFakeHall::SetUp();
        SetAppPathOverride(dir.wide());
    }
    // The base class is torn down first, while the override still stands, so nothing it ends is
    // switched to another program folder halfway.
    void TearDown() override
    {
        CarrowAgainstFakeHall::TearDown();
        SetAppPathOverride(CString());
    }

    CarrowSettings Settings()
    {
        CarrowSettings s = QuickSettings(server);
        s.updatePort = site.port();
        s.programUrlHost = web.baseUrl();
        s.httpReceiveTimeoutMs = 1000;
        return s;
    }
    // May be called several times in a test, with Uninit between. The sink's counts go on across
    // those restarts, so each login waits for one result more than the last; waiting for 1 again
    // would return at once on the old result.
    void LogIn(const fake::ClientLoginScript& script, LONG clientVersion = kClientVersion)
    {
        server.SetClientLogin(script);
        StartCarrow(Settings());
        carrow.Login(clientVersion, 0, 0, 0, 0);
        ASSERT_TRUE(sink.WaitFor("OnLoginResult", ++logins));
    }
    // Returns once the worker handled everything posted before.
    void Settle()
    {
        // Counted before the query is posted. Counted afterwards, the number could already include
        // this query, and the wait would be for one that never comes.
        size_t queries = server.CountOf(8191);
        carrow.QueryValue();
        ASSERT_TRUE(server.WaitFor(8191, queries + 1));
    }

    ScratchProgramFolder dir;
    fake::UpdateSite site;
    fake::WebSite web;
    // Login results expected so far. Each test gets a fresh fixture, so this starts at 0 together
    // with the sink's count.
    size_t logins = 0;
};

} // namespace

// The fetched updater is a program the client runs: it is kept only with the
// publisher's signature of its name and a version not older than the
// program folder's, and then it is the one the client's launch starts.
TEST_F(CarrowDownloads, TheUpdaterIsKeptOnlyWhenItsChecksPassAndThenStarts)
{
    using fake::Signature;
    // Hides the fixture's Settings() inside this test body; LogIn is a member and still calls the
    // method. kNoKey leaves Publisher.ini out of the folder.
    enum Settings { kNoKey, kShipped };
    // A genuine signature over the same bytes, but made for another file name.
    const std::string otherName =
        "version=1\nsignature=" + site.signer().SignFileHex("/Lanmoor", 1, kUpdater) + "\n";
    // Right name, right signer, but version 4 is below the 5 written to $Installed$ for each case.
    const std::string olderVersion =
        "version=4\nsignature=" + site.signer().SignFileHex("/update.exe", 4, kUpdater) + "\n";
    struct Case {
        const char* name;
        Settings settings;
        // False makes the login announce a sum one too high for the served file.
        bool rightSum;
        Signature signature;
        const char* signatureFile; // served at "/update.exe.sig" in place of the right one
        bool kept;
    };
    const Case cases[] = {
        {"no key", kNoKey, true, Signature::Publisher, nullptr, false},
        {"the publisher's signature", kShipped, true, Signature::Publisher, nullptr, true},
        {"no signature", kShipped, true, Signature::None, nullptr, false},
        {"someone else's signature", kShipped, true, Signature::Stranger, nullptr, false},
        {"the publisher's signature, wrong sum", kShipped, false, Signature::Publisher, nullptr, false},
        {"the signature of another file", kShipped, true, Signature::Publisher, otherName.c_str(), false},
        {"an older version than the folder's", kShipped, true, Signature::Publisher, olderVersion.c_str(), false},
    };
    for (const Case& c : cases) {
        dir.forgetUser();
        // Each case begins with an empty folder. An updater kept by an earlier case, or the
        // "started" file it wrote, would otherwise satisfy the checks of this one and upset the
        // file count.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(entry.path());
        dir.write("update.exe", "old updater");
        dir.write("$Installed$", "5\n");
        std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Update.ini", dir.file("Update.ini"));
        if (c.settings == kShipped)
            std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Publisher.ini", dir.file("Publisher.ini"));
        site.Put("/update.exe", kUpdater, c.signature, 6);
        // A signature page put by hand stands in for the one made with the updater. The other
        // cases make sure that no such page is in the way.
        if (c.signatureFile)
            site.Put("/update.exe.sig", c.signatureFile);
        else
            site.Remove("/update.exe.sig");
        // The site counts requests over all cases, so the checks below compare with the numbers
        // from before this login.
        const int before = site.Requests("/update.exe.sig");
        const int asked = before + site.Requests("/update.exe");
        fake::ClientLoginScript script;
        // The literal does not fit a signed 32-bit value, hence the cast; just the top bit is set.
        // No case here calls DownloadUpdater: the login alone has to lead to the fetch.
        script.loginFlags = static_cast<int32_t>(0x80000000u);
        script.updaterWordSum = fake::ReferenceWordSum(kUpdater) + (c.rightSum ? 0 : 1);
        LogIn(script);
        if (c.kept) {
            EXPECT_TRUE(Eventually([&] { return dir.read("update.exe") == kUpdater; })) << c.name;
        } else if (c.settings == kShipped) {
            // A refused updater changes nothing that could be waited for. The request for its
            // signature shows that the download had begun; without this wait, an untouched file
            // could merely mean that Uninit came too early.
            ASSERT_TRUE(Eventually([&] { return site.Requests("/update.exe.sig") > before; })) << c.name;
        }
        carrow.Uninit(); // waits for the download
        // Read after Uninit, when no download can still replace the file.
        EXPECT_EQ(dir.read("update.exe"), c.kept ? kUpdater : "old updater") << c.name;
        if (c.settings == kNoKey) {
            EXPECT_EQ(site.Requests("/update.exe.sig") + site.Requests("/update.exe"), asked) << "not even asked for";
        }
        // With the key there are four files: update.exe, $Installed$, Update.ini and
        // Publisher.ini; without it, three. This must come before the updater runs, since its
        // script adds "started" to the folder.
        EXPECT_EQ(ListDirectory(dir.wide()).size(), c.settings == kShipped ? 4u : 3u) << c.name << ": no temporary left";
        if (!c.kept)
            continue;
        // Started as the client starts the updater.
        EXPECT_GT(ShellExecuteW(nullptr, u"open", GetAppPath() + u"Update.exe", u"HIDE", nullptr, SW_HIDE), 32);
        // The script writes its arguments with echo, which adds the line end. It runs as a process
        // of its own, so the file may appear a little after the launch returns.
        EXPECT_TRUE(Eventually([&] { return dir.read("started") == "HIDE\n"; })) << c.name;
    }
}

// The client login names the updater the folder has by its word sum, 0 for none.
TEST_F(CarrowDownloads, TheClientLoginCarriesTheUpdatersWordSum)
{
    struct Case {
        const char* name;
        std::optional<std::string> updater;
    };
    const Case cases[] = {{"no updater", std::nullopt}, {"an updater", kUpdater}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("update.exe"));
        if (c.updater)
            dir.write("update.exe", *c.updater);
        LogIn(fake::ClientLoginScript{});
        // Stays -1 if no login request is found, so a missing request cannot pass for the 0
        // expected without an updater.
        int32_t sent = -1;
        // Runs through to the last match, because the list may still hold the login of the case
        // before. Word 5 of command 8192 carries the sum.
        for (const fake::ReceivedRequest& r : server.Requests())
            if (r.message.command() == 8192)
                sent = r.message.word[5];
        EXPECT_EQ(sent, c.updater ? static_cast<int32_t>(fake::ReferenceWordSum(*c.updater)) : 0) << c.name;
        carrow.Uninit();
    }
}

TEST_F(CarrowDownloads, DownloadUpdaterFetchesOnRequestButNeverWithoutASum)
{
    // Without the publisher's key the updater is not asked for at all, as the first test shows.
    // The key has to be there so that the missing sum is the one reason for the 0 requests below.
    std::filesystem::copy_file(OSTREL_PROGRAMDATA_DIR "/Publisher.ini", dir.file("Publisher.ini"));
    site.Put("/update.exe", kUpdater);
    fake::ClientLoginScript script;
    LogIn(script); // no sum announced
    carrow.DownloadUpdater();
    // Lets the worker take up the call first; a count of 0 read straight away would prove nothing.
    Settle();
    EXPECT_EQ(site.Requests("/update.exe"), 0);
    carrow.Uninit();

    script.updaterWordSum = fake::ReferenceWordSum(kUpdater);
    LogIn(script);
    carrow.DownloadUpdater();
    EXPECT_TRUE(Eventually([&] { return dir.read("update.exe") == kUpdater; }));
}

TEST_F(CarrowDownloads, SettingsFilesAreFetchedWhenTheirSumsDiffer)
{
    const std::string fresh = "[FRAME]\nFrameName=New\n";
    struct Case {
        const char* name;
        std::string local;
        std::string served;
        // The sum the login gives for both files; 0 announces nothing, and then even a differing
        // local file is left alone.
        uint32_t announced;
        bool requested;
        std::string after;
    };
    // The second case shows that the sum is checked twice: the local "old" differs, so the file is
    // requested, but "tampered" does not have the announced sum either and is thrown away.
    const Case cases[] = {
        {"differs", "[FRAME]\nFrameName=Old\n", fresh, fake::ReferenceWordSum(fresh), true, fresh},
        {"differs, served file has another sum", "old", "tampered", fake::ReferenceWordSum(fresh), true, "old"},
        {"already the same", fresh, "unused", fake::ReferenceWordSum(fresh), false, fresh},
        {"nothing announced", "old", fresh, 0, false, "old"},
    };
    for (const Case& c : cases) {
        dir.forgetUser();
        for (const char* name : {"diy.ini", "stream.ini"})
            dir.write(name, c.local);
        // The folder on the site is the client's version, one byte for each part from the top:
        // 0x01000001 gives 1.0.0.1.
        site.Put("/1.0.0.1/diy.ini", c.served);
        site.Put("/1.0.0.1/stream.ini", c.served);
        int before = site.Requests("/1.0.0.1/diy.ini");
        fake::ClientLoginScript script;
        script.diyWordSum = c.announced;
        script.streamWordSum = c.announced;
        LogIn(script);
        // The files are read right after this without polling, so the test counts on the worker
        // finishing these fetches before it sends the query.
        Settle();
        EXPECT_EQ(site.Requests("/1.0.0.1/diy.ini") - before, c.requested ? 1 : 0) << c.name;
        EXPECT_EQ(dir.read("diy.ini"), c.after) << c.name;
        EXPECT_EQ(dir.read("stream.ini"), c.after) << c.name;
        carrow.Uninit();
    }
}

TEST_F(CarrowDownloads, TheReadmeOfANewServerVersionIsFetchedAndReported)
{
    // Unlike the settings files, the readme lies under the server's version: 0x02000000 gives
    // 2.0.0.0.
    site.Put("/2.0.0.0/readme.txt", "new things");
    fake::ClientLoginScript script;
    script.serverVersion = 0x02000000;
    LogIn(script);
    ASSERT_TRUE(sink.WaitFor("OnReadme"));
    EXPECT_EQ(sink.LastResult("OnReadme"), 0);
    EXPECT_EQ(dir.read("readme.txt"), "new things");
    carrow.Uninit();

    // The second login finds no readme. The failure is still reported, with -1, and the copy
    // fetched before stays.
    site.Remove("/2.0.0.0/readme.txt");
    LogIn(script);
    ASSERT_TRUE(sink.WaitFor("OnReadme", 2));
    EXPECT_EQ(sink.LastResult("OnReadme"), -1);
    EXPECT_EQ(dir.read("readme.txt"), "new things");
}

TEST_F(CarrowDownloads, FilesAskedForStayInTheProgramFolder)
{
    web.Put("/files/setup.exe", "installer");
    site.Put("/skins/a.bmp", "bitmap");
    // Served under its escaped name, so that a request spelled this way would be answered and
    // could leave a file outside.
    site.Put("/..%2Foutside.txt", "x");
    LogIn({});
    struct Case {
        const char* name;
        std::string text;
        std::string local; // empty: nothing is fetched
    };
    // A full URL goes to the web host instead of the update site, and its file lands in temp under
    // the last part of the path.
    const std::string url = web.baseUrl() + "/files/setup.exe";
    const Case cases[] = {
        {"a name below the program folder", "skins\\a.bmp", "skins/a.bmp"},
        {"a URL with a port and a path", url, "temp/setup.exe"},
        {"a URL without a path", web.baseUrl(), ""},
        {"a name that climbs out", "../outside.txt", ""},
        {"a name that climbs out further down", "skins/../../outside.txt", ""},
        {"a drive-letter name", "C:\\outside.txt", ""},
    };
    for (const Case& c : cases) {
        carrow.DownloadFile(c.text.c_str());
        // Refused names give no sign to wait for. They are judged together after Settle and
        // Uninit, when nothing is left to run.
        if (!c.local.empty()) {
            EXPECT_TRUE(Eventually([&] { return !dir.read(c.local).empty(); })) << c.name;
        }
    }
    Settle();
    carrow.Uninit();
    EXPECT_EQ(dir.read("skins/a.bmp"), "bitmap");
    EXPECT_EQ(dir.read("temp/setup.exe"), "installer");
    // A URL without a path would show up as a request for "/".
    EXPECT_EQ(web.Requests("/"), 0);
    // Both spellings of the climbing name are counted, plain and escaped, so neither may even
    // reach the site.
    EXPECT_EQ(site.Requests("/../outside.txt") + site.Requests("/..%2Foutside.txt"), 0);
    struct stat st;
    EXPECT_NE(::stat((dir.path() + "../outside.txt").c_str(), &st), 0);
}

TEST_F(CarrowDownloads, CancelDownloadCutsTheFileDownloadAndKeepsTheOldFile)
{
    HttpResponse stalled;
    stalled.body = "new";
    // The headers go out at once and the body is held back for 10 seconds, which leaves the
    // download open in the middle.
    stalled.stallAfterHeadersMs = 10000;
    site.Misbehave("/big.bin", -1, stalled);
    dir.write("big.bin", "old");
    LogIn({});
    carrow.DownloadFile("big.bin");
    // Cancelling before the request has arrived would test a download that had not begun.
    ASSERT_TRUE(Eventually([&] { return site.Requests("/big.bin") == 1; }));
    DWORD start = GetTickCount();
    carrow.CancelDownload();
    carrow.Uninit();
    // Uninit waits for the download, so finishing within 3 seconds means the 10-second stall was
    // not sat out. The unsigned difference stays right even if the tick count wraps in between.
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_EQ(dir.read("big.bin"), "old");
}

TEST_F(CarrowDownloads, ProgramUrlComesBackTerminated)
{
    web.SetProgramUrl(7, 2, "http://play.example/7");
    LogIn({});
    carrow.QueryProgramUrl(7, 2);
    ASSERT_TRUE(sink.WaitFor("OnProgramUrl"));
    EXPECT_EQ(sink.programUrl, "http://play.example/7");
    EXPECT_EQ(sink.LastResult("OnProgramUrl"), 2);
    carrow.QueryProgramUrl(8, 2); // the page does not know it
    // An unknown program brings no callback. The test waits for the second request to reach the
    // host, lets the worker go on with Settle, and then checks that the count is still 1.
    ASSERT_TRUE(web.WaitForRequests("/ws/geturl.aspx", 2));
    Settle();
    EXPECT_EQ(sink.CountOf("OnProgramUrl"), 1u);
}

TEST_F(CarrowDownloads, UpdateIniNamesTheUpdateServerForTheUpdater)
{
    // The file is made read-only next; the worker has to get its own keys in all the same.
    dir.write("Update.ini", "[UpdateSrv]\nPublisherKey=abc\nBuilderId=3\n");
    ::chmod(dir.file("Update.ini").c_str(), 0444);
    fake::ClientLoginScript script;
    script.serverVersion = 0x01020304;
    LogIn(script);
    Settle();
    std::string ini = dir.read("Update.ini");
    EXPECT_NE(ini.find("FtpAddr=127.0.0.1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("AppName=carrow_tests"), std::string::npos) << ini;
    // The version is written as one decimal number: 0x01020304 is 1*16777216 + 2*65536 + 3*256 + 4
    // = 16909060.
    EXPECT_NE(ini.find("Version=16909060"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PublisherKey=abc"), std::string::npos) << "other keys stay";
    carrow.Uninit();

    // A program folder without one gets a UTF-16 file.
    DeleteFilePath(dir.wideFile("Update.ini"));
    LogIn(script);
    Settle();
    std::string made = dir.read("Update.ini");
    // Checked first because the size minus 2 below is unsigned and would wrap for a shorter file.
    ASSERT_GE(made.size(), 2u);
    // The little-endian byte order mark of UTF-16. The text starts after these two bytes, and the
    // rest is halved to get its length in characters.
    EXPECT_EQ(made.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(WideToUtf8(std::u16string(reinterpret_cast<const char16_t*>(made.data() + 2), (made.size() - 2) / 2))
                  .find("FtpAddr=127.0.0.1"),
              std::string::npos);
}

TEST_F(CarrowDownloads, AClientVersionOfZeroIsReportedWithTheSettingsSum)
{
    const std::string diy = "[FRAME]\nFrameName=x\n";
    dir.write("diy.ini", diy);
    // LogIn always uses the plain Settings(), so this test starts the worker itself to add the
    // report host and port.
    CarrowSettings s = Settings();
    s.reportHost = "127.0.0.1";
    s.reportPort = web.port();
    server.SetClientLogin({});
    StartCarrow(s);
    carrow.Login(0, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    ASSERT_TRUE(web.WaitForRequests("/default.aspx", 1));
    std::vector<std::string> reports = web.Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& info = reports[0];
    // With a client version of 0, nVer carries the sum of diy.ini in place of a version. The
    // comparison stops at SystemVer=, because what follows depends on the machine; the end is
    // compared separately.
    std::string head = "ClientId=555,LocalIp=127.0.0.1,nVer=IniCRC=" + std::to_string(fake::ReferenceWordSum(diy)) +
                       ",AuSrvIp=" + std::to_string(static_cast<int32_t>(server.address())) +
                       ",Port=" + std::to_string(server.loginUdpPort()) + ",SystemVer=";
    EXPECT_EQ(info.substr(0, head.size()), head) << info;
    const std::string tail = "&ClientId=555&Version=0.0.0.0";
    // Guards the subtraction below: for a text shorter than the tail it would wrap and substr
    // would throw.
    ASSERT_GE(info.size(), tail.size());
    EXPECT_EQ(info.substr(info.size() - tail.size()), tail) << info;
}

TEST(ClientReport, SpacesAreEscapedAndTheVersionKeptInItsLastField)
{
    ClientInfoReport r;
    r.userId = -5;
    r.localAddress = fake::Loopback(2);
    r.clientVersion = 0x03020100;
    // Addresses of the login server are printed as signed numbers, so all bits set comes out as
    // -1.
    r.loginServer = 0xFFFFFFFF;
    r.port = 1511;
    r.os.major = 6;
    r.os.minor = 1;
    r.os.build = 7601;
    r.os.servicePack = u"Service Pack 1";
    EXPECT_EQ(ClientInfoPath(r), "/default.aspx?info=ClientId=-5,LocalIp=127.0.0.2,nVer=3.2.1.0,AuSrvIp=-1,"
                                 "Port=1511,SystemVer=7601-6-1-2-Service%20Pack%201&ClientId=-5&Version=3.2.1.0");
}

TEST(HttpUrlSplit, HostPortAndPath)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        WORD port;
        const char* path;
    };
    // The scheme matches in either case, a missing port means 80, and the query stays part of the
    // path. Refused are a missing path, an empty port or host, another scheme, and 99999, which
    // would wrap to 34463 in a 16-bit port. Refused rows leave the other fields zero.
    const Case cases[] = {
        {"http://web.example:8080/a/setup.exe?x=1", true, "web.example", 8080, "/a/setup.exe?x=1"},
        {"HTTP://web.example/ws/geturl.aspx", true, "web.example", 80, "/ws/geturl.aspx"},
        {"http://web.example", false},
        {"http://web.example:/a", false},
        {"http://web.example:99999/a", false},
        {"http://:80/a", false},
        {"ftp://web.example/a", false},
    };
    for (const Case& c : cases) {
        auto url = SplitHttpUrl(c.url);
        // Ends the test on a mismatch, so an empty result is never dereferenced below.
        ASSERT_EQ(url.has_value(), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
        EXPECT_EQ(url->path, c.path) << c.url;
    }
}
