/*
 * Drives the HTML control through a fake web view and checks what its owner window is told. The
 * tests play the browser by calling the view's sink, then read the messages the owner recorded,
 * the control's stored state, or the calls that reached the view. Creating the control makes the
 * engine produce the view, so the fixture fetches it right after that.
 */
#include "fake_web_view.h"
#include "html_ctrl.h"
#include "html_messages.h"
#include "recording_window.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

class HtmlCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctrl.CreateAt(&owner, CRect(0, 0, 300, 200), 12));
        view = engine.last();
        // The title is copied while the message is being handled, which shows whether the control
        // had stored it by then. Reading it after the send could not tell the order.
        owner.onMessage = [this](UINT message, WPARAM, LPARAM) {
            if (message == WM_HALL_VIEW_NAVIGATE)
                titleWhenSent = ctrl.m_strTitle;
        };
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> out;
        for (const RecordedMessage& m : owner.got)
            out.push_back(m.message);
        return out;
    }

    FakeWebEngine engine;
    RecordingWindow owner;
    CHtmlCtrl ctrl;
    FakeWebView* view = nullptr;
    CString titleWhenSent;
};

TEST_F(HtmlCtrlTest, TitleIsStoredBeforeTheOwnerIsTold)
{
    view->sink->OnTitleChanged(u"充值中心");
    EXPECT_EQ(titleWhenSent, CString(u"充值中心"));
    ASSERT_EQ(owner.got.size(), 1u);
    EXPECT_EQ(owner.got[0], (RecordedMessage{WM_HALL_VIEW_NAVIGATE, reinterpret_cast<WPARAM>(&ctrl), 0}));
    owner.got.clear();
    view->sink->OnTitleChanged(u"");
    EXPECT_TRUE(owner.got.empty()) << "no title, no message";
}

TEST_F(HtmlCtrlTest, LoadsAndFailuresReachTheParent)
{
    struct Case {
        bool ok;
        int status;
        std::vector<UINT> expected;
    };
    // A finished load closes the popup in each case. The page event comes first, and of the
    // failures here just 400 and 404 raise it, while 405, 500 and status 0 do not.
    const Case cases[] = {
        {true, 0, {WM_WEB_POPUP_CLOSE}},
        {false, 404, {WM_WEB_PAGE_EVENT, WM_WEB_POPUP_CLOSE}},
        {false, 400, {WM_WEB_PAGE_EVENT, WM_WEB_POPUP_CLOSE}},
        {false, 405, {WM_WEB_POPUP_CLOSE}},
        {false, 500, {WM_WEB_POPUP_CLOSE}},
        {false, 0, {WM_WEB_POPUP_CLOSE}}, // unreachable: no HTTP status
    };
    for (const Case& c : cases) {
        owner.got.clear();
        view->sink->OnLoadFinished(c.ok, c.status);
        uitest::Pump();
        EXPECT_EQ(Messages(), c.expected) << c.status;
        for (const RecordedMessage& m : owner.got)
            EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(ctrl.GetSafeHwnd()));
    }
}

TEST_F(HtmlCtrlTest, NavigateRemembersTheAddressAndScrollBarsCanBeSwitchedOff)
{
    ctrl.Navigate(u"http://127.0.0.1:8080/pay.html");
    EXPECT_EQ(view->navigations.back(), u"http://127.0.0.1:8080/pay.html");
    EXPECT_EQ(ctrl.m_strUrl, CString(u"http://127.0.0.1:8080/pay.html"));
    // A navigation started by the page is allowed and replaces the remembered address too.
    EXPECT_TRUE(view->sink->OnBeforeNavigate(u"http://127.0.0.1:8080/next.html", true));
    EXPECT_EQ(ctrl.m_strUrl, CString(u"http://127.0.0.1:8080/next.html"));
    ctrl.SetNoScroll(1);
    EXPECT_FALSE(view->scrollBars);
    view->sink->OnHistoryChanged(true, false);
    EXPECT_TRUE(ctrl.m_bCanGoBack);
    EXPECT_FALSE(ctrl.m_bCanGoForward);
}

TEST_F(HtmlCtrlTest, ScriptCallsTakeTheirArgumentsAsLiterals)
{
    // The text holds a quote and a closing script tag. The quote gets a backslash and the angle
    // brackets become unicode escapes, so the text can end neither the literal nor a script block.
    // The integer stays unquoted, and a null argument list gives a call with empty brackets.
    std::vector<web::ScriptValue> args = {web::ScriptValue::String(u"a\"b</script>"), web::ScriptValue::Int(7)};
    ctrl.CallScript(u"setGame", &args);
    ctrl.CallScript(u"refresh", nullptr);
    ASSERT_EQ(view->functionCalls.size(), 2u);
    EXPECT_EQ(view->functionCalls[0],
              u"(function(){var f=window[\"setGame\"];if(typeof f==='function')f(\"a\\\"b\\u003c/script\\u003e\",7);})();");
    EXPECT_EQ(view->functionCalls[1], u"(function(){var f=window[\"refresh\"];if(typeof f==='function')f();})();");
}

} // namespace
