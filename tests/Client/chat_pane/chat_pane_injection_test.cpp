// Hostile names, texts, fonts and notices through the line builders into a
// real HTML pane: the page ends up with exactly the elements and attributes
// a harmless value gives, and nothing calls window.external.
#include "chat_documents.h"
#include "chat_html_pane.h"
#include "cwinapp.h"
#include "enter_line_builder.h"
#include "fake_chat_context.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "paths.h"
#include "say_line_builder.h"
#include "temp_notice_builder.h"
#include "textconv.h"
#include "recording_wnd.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr int kWait = 30000;
constexpr DWORD kViewer = 100, kOther = 200, kOwner = 400;

// A pane that keeps the page's window.external calls.
class WatchedPane : public CHtmlDisplayWnd {
public:
    std::vector<std::u16string> calls;

private:
    void OnExternalCall(const std::u16string& name, const std::vector<std::u16string>& args) override
    {
        calls.push_back(name + u"(" + (args.empty() ? u"" : args[0]) + u")");
    }
};

// The elements of the body with the names of their attributes, in order.
const char16_t kShape[] =
    u"Array.from(document.body.querySelectorAll('*')).map(function (e) { return e.tagName + '[' + "
    u"Array.from(e.attributes).map(function (a) { return a.name; }).sort().join(',') + ']'; }).join(' ')";

LOGFONTW Font(const std::u16string& face)
{
    LOGFONTW font = {};
    font.lfHeight = 12;
    std::memcpy(font.lfFaceName, face.data(), std::min<size_t>(face.size(), 31) * sizeof(char16_t));
    return font;
}

RoomUserRecord Arrival(const std::u16string& name, LONG id, DWORD role)
{
    RoomUserRecord user = {};
    user.userId = id;
    user.roleWord = role;
    std::memcpy(user.name, name.data(), std::min<size_t>(name.size(), 31) * sizeof(char16_t));
    return user;
}

class ChatPaneInjectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPathOverride(CString(Utf8ToWide(CHAT_PROGRAM_DIR "/")));
        app.m_pMainWnd = &owner;
        pane.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &owner, kPrivatePaneId);
        pane.m_nSizeLimit = 1000000;
        pane.AppendHtml(PrivateChatDocument().GetString(), 1);
        chat.state.othersVisible = 1;
        chat.users.users = {{kViewer, {u"我自己", 0x100, 0}}, {kOwner, {u"房主", 0x200000, 0}}};
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        uitest::PumpFor(100);
        SetAppPathOverride(CString());
    }
    bool Settled()
    {
        return uitest::PumpUntil([&] { return pane.IsReady() && !pane.HasStepsUnderWay(); }, kWait);
    }
    std::u16string Shape()
    {
        EXPECT_TRUE(Settled());
        std::u16string out;
        bool done = false;
        pane.GetView()->Evaluate(kShape, [&](const std::u16string& v) {
            out = v;
            done = true;
        });
        EXPECT_TRUE(uitest::PumpUntil([&] { return done; }, kWait));
        return out;
    }
    // The page's elements after the lines of one value.
    std::u16string ShapeOf(const std::function<void(const CString&)>& write, const CString& value)
    {
        pane.ClearContent(TRUE);
        write(value);
        return Shape();
    }

    CWinApp app;
    uitest::RecordingWnd owner{CRect(0, 0, 620, 420)};
    WatchedPane pane;
    FakeChat chat;
    CChatHtmlPane chatPane{pane, kPrivatePaneId};
};

} // namespace

TEST_F(ChatPaneInjectionTest, HostileValuesAddNoMarkupAndCallNothing)
{
    const ChatProfile& view = ChatViewProfile();
    const ChatProfile& bar = ChatBarProfile();
    CSayLineBuilder say(view, chat.context), barSay(bar, chat.context);
    CNoticeLineBuilder notices(view, chat.context, chat.state);
    CTempNoticeBuilder temp(view, chat.context, chat.state);
    CHornLineBuilder horns(view, chat.context, chat.state);
    CEnterLineBuilder arrivals(view, chat.context, chat.state);

    // Where a value goes: a user's name, a line's text, a font, a notice.
    auto named = [&](const CString& name) { chat.users.users[kOther] = {name, 0x2, 0}; };
    const std::vector<std::pair<const char*, std::function<void(const CString&)>>> places = {
        {"speaker's name", [&](const CString& v) {
             named(v);
             say.AddSayLine(chatPane, u"x 说： 你好", 0, nullptr, kOther, 0, -1);
             say.AddSayLine(chatPane, u"x 对： y 悄悄地说： 你好", 0, nullptr, kOther, kViewer, 256);
             barSay.AddSayLine(chatPane, u"x 说： 你好", 0, nullptr, kOther, 0, -1);
         }},
        {"addressee's name", [&](const CString& v) {
             named(v);
             say.AddSayLine(chatPane, u"我自己 对： x 说： 你好", 0, nullptr, kViewer, kOther, -1);
             say.AddAutoReplyLine(chatPane, u"x 对： 我自己 说： 在忙", 0, nullptr, kOther, kViewer, -1);
         }},
        {"message", [&](const CString& v) {
             named(u"张三");
             say.AddSayLine(chatPane, u"张三 说： " + v, 0, nullptr, kOther, 0, -1);
             barSay.AddSayLine(chatPane, u"张三 说： " + v, 0, nullptr, kOther, 0, -1);
             say.AddAutoReplyLine(chatPane, u"张三 对： 我自己 说： " + v, 0, nullptr, kOther, kViewer, -1);
         }},
        {"font face", [&](const CString& v) {
             named(u"张三");
             const LOGFONTW font = Font(v.str());
             say.AddSayLine(chatPane, u"张三 说： 你好", 0, &font, kOther, 0, -1);
             notices.AddNoticeLine(chatPane, u"公告", 0, &font, 0, -1, 0, 1);
         }},
        // Notice texts are composed by their callers, which escape what they
        // put in; the room's timed notice is the server's text as it came.
        {"timed notice", [&](const CString& v) {
             notices.AddNoticeLine(chatPane, v + u"\n\n" + v + u"\n\nhttp://127.0.0.1/" + v, 0, nullptr, 0, 4, 0, 0);
             temp.OnPaneCleared(chatPane);
         }},
        {"temporary notice", [&](const CString& v) {
             temp.AddTempNoticeLine(chatPane, v + u"    －－【" + v + u"】(400)发布", 0, nullptr, 0, 266, kOwner);
         }},
        {"horn", [&](const CString& v) {
             horns.AddHornMessage(chatPane, kSystemBroadcastHorn, u"系统:\r\n" + v, 5);
             horns.AddHornMessage(chatPane, kManagerHorn, v + u":\r\n" + v, 5);
         }},
        {"arriving user's name", [&](const CString& v) {
             for (DWORD role : {0u, 0x2u, 0x200000u, 0x20000000u}) {
                 const RoomUserRecord user = Arrival(v.str(), 300, role);
                 arrivals.AddEnterLeaveLine(chatPane, &user, false, 0);
             }
         }},
    };
    const CString hostile[] = {
        u"<img src=x onerror=\"window.external.Menu()\">",
        u"&#39;);window.external.Menu();//",
        u"\"><b onmouseover=\"window.external.Menu()\">x</b>",
        u"'><script>window.external.Menu()</script>",
        u"a\\' onclick='window.external.Menu()",
    };
    for (const auto& [place, write] : places) {
        const std::u16string harmless = ShapeOf(write, u"小明");
        ASSERT_FALSE(harmless.empty()) << place;
        for (const CString& value : hostile)
            EXPECT_EQ(ShapeOf(write, value), harmless) << place << ": " << WideToUtf8(value.str());
    }

    // A call of our own marks the end of whatever the page was going to do.
    pane.AppendHtml(u"<img src=\"missing-picture.gif\" onerror=\"window.external.Link('done')\">", 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !pane.calls.empty(); }, kWait));
    EXPECT_EQ(pane.calls, (std::vector<std::u16string>{u"Link(done)"}));
}
