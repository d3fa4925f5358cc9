// The web views on the real engine, all in one process (the engine starts
// once): what the page really does with the pane's steps, the shim and the
// request filter, and what a browser view reports.
#include "cwinapp.h"
#include "html_ctrl.h"
#include "html_display_wnd.h"
#include "html_messages.h"
#include "http_server.h"
#include "recording_window.h"
#include "temp_folder.h"
#include "ui_testing.h"
#include "ui_testing_keys.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <fstream>

// From process.h, whose show commands the window layer defines too.
void SetDocumentOpener(std::function<bool(const std::string& target)> opener);

namespace {

constexpr int kWait = 30000;

// A 1x1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                       "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       43);

// Evaluate answers through a callback, so this pumps messages until the callback has set done. On
// a timeout the test is marked failed but goes on, with an empty string as the result.
std::u16string Eval(web::IWebView* view, const std::u16string& expression)
{
    std::u16string out;
    bool done = false;
    view->Evaluate(expression, [&](const std::u16string& v) {
        out = v;
        done = true;
    });
    EXPECT_TRUE(uitest::PumpUntil([&] { return done; }, kWait)) << "no answer from the page";
    return out;
}

// The pane's steps have run, then the expression.
std::u16string Eval(CHtmlDisplayWnd& pane, const std::u16string& expression)
{
    // Without this wait the expression could run before text handed to AppendHtml is in the page,
    // and would read an older state.
    EXPECT_TRUE(uitest::PumpUntil([&] { return pane.IsReady() && !pane.HasStepsUnderWay(); }, kWait));
    return Eval(pane.GetView(), expression);
}

// Matches message, wParam and lParam exactly, anywhere in the list, so it says nothing about order
// or about how often the message came.
bool Has(const std::vector<RecordedMessage>& got, const RecordedMessage& m)
{
    return std::find(got.begin(), got.end(), m) != got.end();
}

// A chat pane in a main window, in a program folder of its own with a face
// picture; a file outside it that no page may read.
class WebEngineTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the folders are static and every test sees the same files.
    // Tests must not change them.
    static void SetUpTestSuite()
    {
        folder = new TempFolder;
        outsideFolder = new TempFolder;
        ::mkdir(folder->file("bin").c_str(), 0755);
        ::mkdir(folder->file("bin/Face").c_str(), 0755);
        // kGif is made with an explicit length of 43 because it holds NUL bytes, which would
        // otherwise cut it short. Binary mode writes those bytes unchanged.
        std::ofstream(folder->file("bin/Face/01.gif"), std::ios::binary) << kGif;
        std::ofstream(outsideFolder->file("secret.gif"), std::ios::binary) << kGif;
        SetAppPathOverride(CString(Utf8ToWide(folder->file("bin/"))));
    }
    static void TearDownTestSuite()
    {
        // The override outlives a single test, so it is taken back before the folder it names is
        // deleted.
        SetAppPathOverride(CString());
        delete folder;
        delete outsideFolder;
    }
    void SetUp() override
    {
        app.m_pMainWnd = &main;
        // Takes the place of the real opener: it notes the target and reports success. The lambda
        // holds this, so TearDown installs an empty function before the fixture is destroyed.
        SetDocumentOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override { SetDocumentOpener({}); }

    // A pane with the chat skeleton written.
    void MakePane(CHtmlDisplayWnd& pane, int limit = 10000)
    {
        // A failed ASSERT here leaves only MakePane, not the calling test, which would go on with
        // a pane that was not created.
        ASSERT_TRUE(pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &main, 3));
        pane.m_nSizeLimit = limit;
        // The body tag is left open on purpose, so later lines land inside it. The margins are set
        // to zero so that tests can count heights in exact pixels. The skeleton is written with 1
        // as its second argument, the lines after it with 0.
        pane.AppendHtml(u"<html><head><style>body{margin:0}p{margin:0}</style><script>"
                        u"function WatchTest(id){var e=document.getElementById(id);if(e)e.style.color='gray';}"
                        u"</script></head><body>",
                        1);
    }

    static TempFolder* folder;
    static TempFolder* outsideFolder;
    // The panes are locals of the test bodies, so they are destroyed before main, their parent
    // window, and before app.
    CWinApp app;
    RecordingWindow main;
    std::vector<std::string> opened;
};
TempFolder* WebEngineTest::folder = nullptr;
TempFolder* WebEngineTest::outsideFolder = nullptr;

TEST_F(WebEngineTest, SkeletonAndChineseLinesReadBackAsTheBody)
{
    CHtmlDisplayWnd pane;
    MakePane(pane);
    pane.AppendHtml(u"<p class=\"l\">[21:02] <a>星光主播</a>：欢迎新朋友！</p>", 0);
    pane.AppendHtml(u"<p>小明同学：主播唱得真好听</p>", 0);
    // Only the two lines come back: the skeleton's style and script went into the head and are no
    // part of the body.
    EXPECT_EQ(Eval(pane, u"document.body.innerHTML"),
              u"<p class=\"l\">[21:02] <a>星光主播</a>：欢迎新朋友！</p><p>小明同学：主播唱得真好听</p>");
    // The document's address is the program folder, which is what lets a relative path such as
    // Face\01.gif find its picture.
    EXPECT_EQ(Eval(pane, u"location.href"), web::ProgramFolderUrl());
}

TEST_F(WebEngineTest, APanePastItsLimitEmptiesBeforeTheNextLine)
{
    CHtmlDisplayWnd pane;
    // The limit is compared with the height before a line is added. The second line finds 5000,
    // which is not above 5000, and is added, making 5001. The third finds 5001, so the pane is
    // emptied first and then holds that line alone.
    MakePane(pane, 5000);
    pane.AppendHtml(u"<div style=\"height:5000px\"></div>", 0);
    pane.AppendHtml(u"<p id=\"a\" style=\"height:1px\"></p>", 0); // 5000 is not full
    ASSERT_EQ(Eval(pane, u"document.body.scrollHeight"), u"5001");
    // The message carries the pane's address in lParam, so a match also tells which pane was
    // cleared. At 5001 pixels none may have come yet, as no line has followed.
    EXPECT_FALSE(Has(main.got, {WM_HTML_PANE_CLEARED, 0, reinterpret_cast<LPARAM>(&pane)}));
    pane.AppendHtml(u"<p>新的一行</p>", 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Has(main.got, {WM_HTML_PANE_CLEARED, 0, reinterpret_cast<LPARAM>(&pane)}); }, kWait));
    EXPECT_EQ(Eval(pane, u"document.body.innerHTML"), u"<p>新的一行</p>");
}

// A line left open (the chat bar keeps its last one so) must not swallow
// every line after a clear: writing goes on in the body, under the same head.
TEST_F(WebEngineTest, AClearedPaneWritesAtItsBodyWhateverWasLeftOpen)
{
    CHtmlDisplayWnd pane;
    MakePane(pane);
    // Each fragment leaves the parser in a different state. An open textarea, for example, takes
    // the tags that follow as plain text, and an open table cell keeps the next paragraph inside
    // it.
    const char16_t* openLines[] = {
        u"<div class=\"bar\"><span>未完的一行",
        u"<b><font color=\"red\"><div>嵌套",
        u"<table><tr><td>格子",
        u"<select><option>选项",
        u"<textarea>原样文字",
    };
    for (size_t i = 0; i < std::size(openLines); ++i) {
        pane.AppendHtml(openLines[i], 0);
        pane.ClearContent(TRUE);
        pane.AppendHtml(u"<p>新的一行</p>", 0);
        EXPECT_EQ(Eval(pane, u"document.body.innerHTML"), u"<p>新的一行</p>") << "open line " << i;
        // The expression joins two checks: "function" shows that the skeleton's script still works
        // after the clear, and "1" that its style element is there exactly once.
        EXPECT_EQ(Eval(pane, u"typeof WatchTest + document.getElementsByTagName('style').length"), u"function1") << "open line " << i;
        // Empties the same pane again, so that the next round's open line starts from an empty
        // body.
        pane.ClearContent(TRUE);
    }
}

TEST_F(WebEngineTest, ExternalCallsOfThePageReachTheMainWindow)
{
    CHtmlDisplayWnd pane;
    MakePane(pane);
    pane.AppendHtml(u"<a id=\"e\" href=\"javascript:void(0)\" onclick=\"window.external.EnterRoom('12345')\">进入</a>"
                    u"<span id=\"spanwatch1\">观看</span>",
                    0);
    Eval(pane, u"document.getElementById('e').click()");
    // The page passes the room as the string '12345', and it arrives as the number 12345 in
    // wParam.
    EXPECT_TRUE(uitest::PumpUntil([&] { return Has(main.got, {WM_EXTERNAL_ENTER_ROOM, 12345, 0}); }, kWait));

    std::u16string colourAtWatch;
    bool watched = false;
    // The hook only raises a flag. The contents of the message are checked afterwards in main.got,
    // which is filled before the hook runs.
    main.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_EXTERNAL_WATCH)
            watched = true;
    };
    Eval(pane, u"window.external.Watch('5','9','spanwatch1')");
    ASSERT_TRUE(uitest::PumpUntil([&] { return watched; }, kWait));
    EXPECT_TRUE(Has(main.got, {WM_EXTERNAL_WATCH, 5, 9}));
    // Gray is the colour that the skeleton's WatchTest gives to the element with the id it
    // receives, here the third argument of Watch.
    EXPECT_EQ(Eval(pane, u"document.getElementById('spanwatch1').style.color"), u"gray");
    // The && yields its right side only if Menu() returned exactly true, so the single answer
    // "function" covers both the immediate return value and the presence of SelectUser.
    EXPECT_EQ(Eval(pane, u"window.external.Menu() === true && typeof window.external.SelectUser"),
              u"function");
}

TEST_F(WebEngineTest, PanesKeepTheirDocumentAndReachOnlyPictures)
{
    fake::WebSite web;
    web.Put("/pic.gif", kGif, "image/gif");
    // This server answers whatever it is asked and keeps a list of requests. The script, frame,
    // style sheet, fetch, form and link below all point to it, so an empty list at the end shows
    // that none of them got out.
    fake::HttpServer outside([](const fake::HttpRequest&) { return fake::HttpResponse::Text("x"); });
    const std::string out = outside.baseUrl();
    const std::u16string o(out.begin(), out.end());
    const std::string webUrl = web.baseUrl();
    const std::u16string w(webUrl.begin(), webUrl.end());
    // The file exists and is a valid picture, so if it does not load, the reason is its place and
    // not a missing file.
    const std::string secret = "file://" + outsideFolder->file("secret.gif");

    CHtmlDisplayWnd pane;
    MakePane(pane);
    const std::u16string fragment = u"<img id=\"face\" src=\"Face\\01.gif\"><img id=\"web\" src=\"" + w + u"/pic.gif\">"
                    u"<img id=\"secret\" src=\"" + std::u16string(secret.begin(), secret.end()) + u"\">"
                    u"<script src=\"" + o + u"/s.js\"></script><iframe src=\"" + o + u"/frame\"></iframe>"
                    u"<link rel=\"stylesheet\" href=\"" + o + u"/c.css\">"
                    u"<img src=\"file:///etc/passwd\">"
                    u"<script>try{fetch('" + o + u"/fetch')}catch(e){}</script>"
                    u"<form id=\"f\" method=\"post\" action=\"" + o + u"/form\"><input name=\"p\" value=\"1\"></form>"
                    u"<a id=\"l\" href=\"" + o + u"/link\">链接</a>";
    pane.AppendHtml(fragment.c_str(), 0);
    // The engine serves its requests through the UI thread: wait pumping it.
    EXPECT_TRUE(uitest::PumpUntil([&] { return web.Requests("/pic.gif") == 1; }, kWait)) << "pictures from the web";
    // A picture that failed also counts as complete, so the width is checked as well: it stays 0
    // unless a picture was decoded.
    auto loaded = [&](const char16_t* id) {
        return Eval(pane, u"(function(){var i=document.getElementById('" + std::u16string(id) +
                                        u"');return i.complete&&i.naturalWidth>0;})()");
    };
    // Each poll calls Eval, which pumps messages itself, so loading goes on between the checks.
    EXPECT_TRUE(uitest::PumpUntil([&] { return loaded(u"face") == u"true"; }, kWait)) << "pictures of the program folder";
    EXPECT_EQ(loaded(u"secret"), u"false") << "no file outside the program folder";

    // The form is submitted before the link is clicked, and the first opened target must still be
    // the link: a clicked link goes to the opener, a posted form does not get there ahead of it.
    Eval(pane, u"document.getElementById('f').submit()");
    Eval(pane, u"document.getElementById('l').click()");
    ASSERT_TRUE(uitest::PumpUntil([&] { return !opened.empty(); }, kWait));
    EXPECT_EQ(opened[0], out + "/link");
    EXPECT_EQ(Eval(pane, u"location.href"), web::ProgramFolderUrl()) << "the pane stays in place";
    EXPECT_EQ(Eval(pane, u"document.getElementById('l').textContent"), u"链接");
    // Nothing signals that a request did not happen, so late ones get some time to arrive before
    // the list is checked.
    uitest::PumpFor(300);
    // The message after << is evaluated only on failure, when the list has a first entry, so
    // indexing it is fine in the passing case.
    EXPECT_TRUE(outside.requests().empty()) << outside.requests()[0].target;
}

TEST_F(WebEngineTest, BrowserViewReportsTitlesLoadsAndFailures)
{
    fake::WebSite web;
    web.Put("/page.html", "<html><head><title>充值中心</title></head><body>ok</body></html>", "text/html; charset=utf-8");
    web.Misbehave("/gone.html", -1, fake::HttpResponse::Status(404, "Not Found"));
    web.Misbehave("/broken.html", -1, fake::HttpResponse::Status(500, "Internal Server Error"));
    const std::string base = web.baseUrl();
    auto url = [&](const char* path) {
        std::string u = base + path;
        return CString(std::u16string(u.begin(), u.end()));
    };

    // Declared before the control, so the owner is destroyed after its child.
    RecordingWindow owner;
    CHtmlCtrl ctrl;
    CString titleWhenSent;
    // Reads the control's title at the moment the message is handled, because a receiver looks
    // there for it: the title must be stored before the message goes out.
    owner.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_HALL_VIEW_NAVIGATE)
            titleWhenSent = ctrl.m_strTitle;
    };
    ASSERT_TRUE(ctrl.CreateAt(&owner, CRect(0, 0, 400, 300), 9));
    auto count = [&](UINT message) {
        return std::count_if(owner.got.begin(), owner.got.end(), [&](const RecordedMessage& m) { return m.message == message; });
    };
    // WM_WEB_POPUP_CLOSE serves as the sign that a load has ended, whether it worked or not. The
    // count is taken before Navigate so that messages of earlier loads do not satisfy the wait,
    // and the extra pumping lets trailing messages in before a test counts them.
    auto loadAndWait = [&](const char* path) {
        const auto before = count(WM_WEB_POPUP_CLOSE);
        ctrl.Navigate(url(path));
        EXPECT_TRUE(uitest::PumpUntil([&] { return count(WM_WEB_POPUP_CLOSE) > before; }, kWait)) << path;
        uitest::PumpFor(100);
    };

    loadAndWait("/page.html");
    EXPECT_TRUE(uitest::PumpUntil([&] { return titleWhenSent == CString(u"充值中心"); }, kWait));
    EXPECT_EQ(count(WM_WEB_PAGE_EVENT), 0);

    loadAndWait("/gone.html");
    // The counts run over the whole test and are not reset: the 404 brings the total to 1, and it
    // must still be 1 after the 500 and after the unreachable host.
    EXPECT_EQ(count(WM_WEB_PAGE_EVENT), 1) << "404 is reported";
    loadAndWait("/broken.html");
    EXPECT_EQ(count(WM_WEB_PAGE_EVENT), 1) << "500 is not";
    // Started only to get an address and then stopped, so that nothing is listening there when the
    // control navigates to it.
    fake::HttpServer closed([](const fake::HttpRequest&) { return fake::HttpResponse::Text(""); });
    std::string unreachable = closed.baseUrl() + "/x";
    closed.Stop();
    ctrl.Navigate(CString(std::u16string(unreachable.begin(), unreachable.end())));
    const auto before = count(WM_WEB_POPUP_CLOSE);
    EXPECT_TRUE(uitest::PumpUntil([&] { return count(WM_WEB_POPUP_CLOSE) > before; }, kWait));
    EXPECT_EQ(count(WM_WEB_PAGE_EVENT), 1) << "nor is an unreachable host";

    loadAndWait("/page.html");
    const int requests = web.Requests("/page.html");
    // With forwarding on, F5 sends WM_WEB_PAGE_LOADED to the owner instead of reloading. Waiting
    // for a count of exactly 1 also shows that none of the ordinary loads sent it.
    ctrl.SetForwardRefreshKey(1);
    uitest::KeyCombo(&ctrl, VK_F5);
    EXPECT_TRUE(uitest::PumpUntil([&] { return count(WM_WEB_PAGE_LOADED) == 1; }, kWait));
    // Gives a wrongly started reload time to reach the server before the request count is
    // compared.
    uitest::PumpFor(300);
    EXPECT_EQ(web.Requests("/page.html"), requests) << "a forwarded F5 does not reload";
    ctrl.SetForwardRefreshKey(0);
    uitest::KeyCombo(&ctrl, VK_F5);
    EXPECT_TRUE(uitest::PumpUntil([&] { return web.Requests("/page.html") == requests + 1; }, kWait))
        << "otherwise F5 reloads";
    // The real reload must not send the forwarding message as well.
    EXPECT_EQ(count(WM_WEB_PAGE_LOADED), 1);
}

} // namespace
