/*
 * Checks what a page can reach through window.external and where its links go. A call enters by
 * the fake view's sink, is turned into a message to the application's main window, and is seen
 * there once the queue has been pumped. Some calls first run a function in the page, others go to
 * the user panel or open an address through the document opener. The application object, the
 * opener, the panel finder and the user data are shared by the process, so the fixture sets them
 * up and puts the shared settings back.
 */
#include "cwinapp.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "html_display_wnd.h"
#include "html_messages.h"
#include "recording_window.h"
#include "ui_services.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// From process.h, whose show commands the window layer defines too.
void SetDocumentOpener(std::function<bool(const std::string& target)> opener);

namespace {

// Stands in for the skinned main window's services. The answer that matters here is that such a
// window exists.
class MainWindowUp : public IUiServices {
public:
    void SetDefaultTheme() override {}
    void SetThemeColor(COLORREF) override {}
    COLORREF GetThemeColor() override { return 0; }
    COLORREF GetLineColor() override { return 0; }
    SIZE GetScreenSize() override { return {1920, 1080}; }
    bool HasSkinnedMainWindow() override { return true; }
};

// A pane in a main window, its page loaded, links caught before the desktop.
class HtmlExternalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.m_pMainWnd = &main;
        pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &main, 5);
        view = engine.last();
        // The document must have loaded before page functions can run. What the pane sent while
        // starting is pumped through and dropped, so each test begins with an empty record.
        view->FinishLoad();
        uitest::Pump();
        main.got.clear();
        // The opener records the target and answers true, so no link reaches the desktop.
        SetDocumentOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        savedUser = g_GlobalData.CurrentUser;
        savedBuy = g_GlobalData.BuyDotmoney;
        g_GlobalData.BuyDotmoney = u"http://127.0.0.1:8080/user/kscz/index.aspx";
    }
    void TearDown() override
    {
        // The opener captures this fixture and the panel finder may capture a test's local window.
        // Both must be cleared, or a later call would use objects that are gone.
        SetDocumentOpener({});
        SetUiServices(nullptr);
        g_GlobalData.CurrentUser = savedUser;
        g_GlobalData.BuyDotmoney = savedBuy;
        CHtmlExternal::s_findUserPanel = nullptr;
    }
    // window.external.<name>(args) from the page.
    void PageCalls(const std::u16string& name, std::vector<std::u16string> args)
    {
        view->sink->OnExternalCall(name, args);
        uitest::Pump();
    }

    CWinApp app;
    FakeWebEngine engine;
    RecordingWindow main;
    CHtmlDisplayWnd pane;
    FakeWebView* view = nullptr;
    std::vector<std::string> opened;
    HallUserRecord savedUser;
    CString savedBuy;
};

TEST_F(HtmlExternalTest, PageCallsBecomeMessagesToTheMainWindow)
{
    struct Case {
        const char16_t* name;
        std::vector<std::u16string> args;
        std::vector<RecordedMessage> expected;
    };
    // Numbers are read from the leading digits after spaces, so "  77abc" gives 77. EnterRoom
    // posts nothing for 0 or for text without a number, while SelectUser does pass 0 on. Calls
    // with too few arguments post nothing.
    const Case cases[] = {
        {u"EnterRoom", {u"12345"}, {{WM_EXTERNAL_ENTER_ROOM, 12345, 0}}},
        {u"EnterRoom", {u"0"}, {}},
        {u"EnterRoom", {u"room"}, {}},
        {u"SelectUser", {u"0"}, {{WM_EXTERNAL_SELECT_USER, 0, 0}}},
        {u"ShowMenu", {u"  77abc"}, {{WM_EXTERNAL_SHOW_MENU, 77, 0}}},
        {u"Allow", {u"17", u"3"}, {{WM_EXTERNAL_ALLOW, 17, 3}}},
        {u"Allow", {u"17"}, {}},
        {u"Refuse", {u"x", u"17", u"4"}, {{WM_EXTERNAL_REFUSE, 17, 4}}}, // counted from the end
        {u"Refuse", {u"0", u"4"}, {}},
        {u"ForbitAuto", {u"9"}, {{WM_EXTERNAL_FORBID_AUTO, 9, 0}}},
        {u"AllowInviteDDZ", {u"8", u"2"}, {{WM_EXTERNAL_ACCEPT_INVITE, 8, 2}}},
        {u"Menu", {}, {}},
        {u"selectuser", {u"5"}, {}}, // names are case-sensitive
        {u"Unknown", {u"5"}, {}},
    };
    for (const Case& c : cases) {
        main.got.clear();
        PageCalls(c.name, c.args);
        EXPECT_EQ(main.got, c.expected) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
}

TEST_F(HtmlExternalTest, PageFunctionRunsBeforeTheMessageGoesOut)
{
    // A snapshot of the page calls taken when the message arrives. If the message overtook the
    // page function, the expected call would be missing from it.
    std::vector<std::u16string> callsWhenPosted;
    main.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_EXTERNAL_WATCH || message == WM_EXTERNAL_APPLY || message == WM_EXTERNAL_REFUSE_INVITE)
            callsWhenPosted = view->functionCalls;
    };
    // The first two arguments become wParam and lParam, and the last goes to the page function. A
    // number is passed as a number, giving WatchTest(2), and other text as a quoted string.
    PageCalls(u"Watch", {u"5", u"9", u"2"});
    EXPECT_EQ(main.got, (std::vector<RecordedMessage>{{WM_EXTERNAL_WATCH, 5, 9}}));
    EXPECT_EQ(callsWhenPosted, std::vector<std::u16string>{u"WatchTest(2)"});

    main.got.clear();
    PageCalls(u"Apply", {u"6", u"spanapply6"});
    EXPECT_EQ(main.got, (std::vector<RecordedMessage>{{WM_EXTERNAL_APPLY, 6, 0}}));
    EXPECT_EQ(callsWhenPosted.back(), u"ApplyTest(\"spanapply6\")");

    main.got.clear();
    PageCalls(u"RefuseInviteDDZ", {u"4", u"1", u"t"});
    EXPECT_EQ(main.got, (std::vector<RecordedMessage>{{WM_EXTERNAL_REFUSE_INVITE, 4, 1}}));
    EXPECT_EQ(callsWhenPosted.back(), u"WatchTest(\"t\")");
}

TEST_F(HtmlExternalTest, TempHornTextIsHandedOverDuringTheSend)
{
    std::u16string seen;
    main.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        // The text is copied inside the handler because lParam points to a string that is good
        // just for the length of the send.
        if (message == WM_EXTERNAL_TEMP_HORN)
            seen = reinterpret_cast<const char16_t*>(lParam);
    };
    PageCalls(u"ShowTempHornDlg", {u"喇叭：你好"});
    EXPECT_EQ(seen, u"喇叭：你好");
}

TEST_F(HtmlExternalTest, DispatchAnswers)
{
    CHtmlExternal& ext = pane.GetExternal();
    LPCWSTR names[] = {u"SelectUser", u"Nope", u"EnterRoom"};
    DISPID ids[3] = {};
    // One unknown name makes the whole lookup fail, yet the names around it still receive their
    // ids. A caller has to look at the ids as well as the result.
    EXPECT_EQ(ext.GetIDsOfNames(names, 3, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 101);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(ids[2], 115);

    bool value = false;
    EXPECT_EQ(ext.Invoke(101, DISPATCH_PROPERTYGET, {u"5"}, &value), S_OK);
    EXPECT_TRUE(value) << "a property read answers true";
    // Id 100 answers S_FALSE to a property read without arguments but runs as a method.
    EXPECT_EQ(ext.Invoke(100, DISPATCH_PROPERTYGET, {}, &value), S_FALSE);
    EXPECT_EQ(ext.Invoke(100, DISPATCH_METHOD, {}, nullptr), S_OK);
    // 99 and 116 lie just outside the ids 100 to 115 and are refused as invalid. Known ids with
    // too few arguments, as in the two calls after these, give S_FALSE instead.
    EXPECT_EQ(ext.Invoke(99, DISPATCH_METHOD, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(ext.Invoke(116, DISPATCH_METHOD, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(ext.Invoke(106, DISPATCH_METHOD, {u"17"}, nullptr), S_FALSE);
    EXPECT_EQ(ext.Invoke(109, DISPATCH_METHOD, {u"1", u"2"}, nullptr), S_FALSE);
    uitest::Pump();
    EXPECT_TRUE(main.got.empty()) << "reads and short calls post nothing";
}

TEST_F(HtmlExternalTest, LoginAndRegisterGoToTheUserPanel)
{
    RecordingWindow panel;
    // The panel is looked up through this function when a call comes in, so replacing it takes
    // effect at once.
    CHtmlExternal::s_findUserPanel = [&] { return &panel; };
    PageCalls(u"Login", {});
    PageCalls(u"Register", {u"ignored"});
    EXPECT_EQ(panel.got, (std::vector<RecordedMessage>{{WM_COMMAND, ID_LOGIN_COMMAND, 0}, {WM_COMMAND, ID_REGISTER_COMMAND, 0}}));
    CHtmlExternal::s_findUserPanel = nullptr;
    PageCalls(u"Login", {}); // no panel: nothing, no crash
}

TEST_F(HtmlExternalTest, VipOpensTheRechargeLinkWithTheRoomEscaped)
{
    PageCalls(u"VIP", {u"888"});
    // Characters with a meaning in a query are escaped, so the room cannot add a parameter or cut
    // the address short. The Chinese character goes out as its three UTF-8 bytes, E6 88 BF.
    PageCalls(u"VIP", {u"8 8&a=1#房"});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "http://127.0.0.1:8080/user/kscz/index.aspx?roomid=888");
    EXPECT_EQ(opened[1], "http://127.0.0.1:8080/user/kscz/index.aspx?roomid=8%208%26a%3D1%23%E6%88%BF");
}

TEST_F(HtmlExternalTest, LinksOfThePageOpenOutsideSignedUnlessAlreadySigned)
{
    MainWindowUp services;
    SetUiServices(&services);
    g_GlobalData.CurrentUser.userId = 4321;
    std::strcpy(g_GlobalData.CurrentUser.signText, "abc123");
    const std::string home = "http://127.0.0.1:8080/user/kscz/index.aspx";

    // This address already has a sign parameter and must be opened unchanged. The next one has
    // none and gets the user's sign and a rannum value.
    view->sink->OnNewWindow(u"http://127.0.0.1:8080/page?sign=zz");
    view->sink->OnNewWindow(u"http://127.0.0.1:8080/page");
    EXPECT_FALSE(view->sink->OnBeforeNavigate(u"http://127.0.0.1:8080/link", true)) << "the pane keeps its document";
    // The second argument false means that the user did not follow this link. The navigation is
    // refused just the same, but nothing is opened outside.
    EXPECT_FALSE(view->sink->OnBeforeNavigate(u"http://127.0.0.1:8080/moved", false));
    ASSERT_EQ(opened.size(), 3u) << "only links the user followed open";
    EXPECT_EQ(opened[0], "http://127.0.0.1:8080/page?sign=zz");
    // The value after rannum is not known to the test, so only the beginning of the address is
    // compared.
    EXPECT_EQ(opened[1].rfind("http://127.0.0.1:8080/page?sign=abc123&rannum=", 0), 0u) << opened[1];
    EXPECT_EQ(opened[2].rfind("http://127.0.0.1:8080/link?sign=abc123&rannum=", 0), 0u) << opened[2];
}

} // namespace
