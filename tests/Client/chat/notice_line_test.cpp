/*
 * Checks the HTML of notice lines for the chat view and the chat bar: label, font, colour, links,
 * emoticons and the outer wrapper. A Fixture ties a fake chat to one builder; its Add sends a text
 * to a fresh pane and returns the line, which the tests compare whole or search for pieces.
 * Settings and span counters live in the fixture's chat, so they last from one Add to the next
 * within a test.
 */
#include "notice_line_builder.h"

#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

const CString kDiv = u"<div style=\" font-family:宋体; font-size:12px;\">";
const CString kSystem = u"<font class=\"strong01\" style=\" font-family:宋体; font-size:12px;\">【系统消息】：</font>";
const CString kRoomIcon =
    u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"/app/Skins\\CorvixClient\\Main\\chatview_room.gif \"/>";
// A COLORREF holds red in its low byte, so 0x002841FF reads as FF, 41, 28 and appears in a line as
// FF4128.
const COLORREF kRed = 0x002841FF;  // 255, 65, 40

CString Font(const char16_t* colour = u"FF4128;")
{
    return CString(u"<font style=\" font-family:宋体; font-size:12px; color:#") + colour + u"\">";
}

CString Say(const CString& inner)
{
    return u"<div class=\"say\">" + inner + u"</div>";
}

CString NotMe(const CString& inner)
{
    return u"<div name=\"notme\">" + inner + u"</div>";
}

struct Fixture {
    explicit Fixture(const ChatProfile& profile) : builder(profile, chat.context, chat.state) {}
    // Gives back the one line written, or an empty string when there was none; more than one line
    // per call fails the test.
    CString Add(const CString& text, int kind, DWORD userId = 0, int mode = 0, int paneId = kPrivatePaneId,
                const LOGFONTW* font = nullptr, COLORREF colour = kRed)
    {
        RecordingPane pane(paneId);
        builder.AddNoticeLine(pane, text, colour, font, 0, kind, userId, mode);
        EXPECT_LE(pane.lines.size(), 1u);
        if (pane.lines.empty())
            return CString();
        EXPECT_EQ(pane.modes[0], 0);
        return pane.lines[0];
    }
    // Must stay above builder: members are set up in declaration order, and the builder is given
    // this chat's context and state.
    FakeChat chat;
    CNoticeLineBuilder builder;
};

} // namespace

// The kind picks the label and the links, and mode 0 adds the outer notme wrapper. In kind 10 the
// words 登录 and 注册 become links only after the full-width comma, so 注册 within 注册用户 stays plain and
// the text without a comma gets no link. Kind 510 turns the whole text into one link and leaves
// the emoticon code as it is.
TEST(NoticeLines, GoldenLinesOfTheView)
{
    struct Case {
        const char* name;
        int kind;
        const char16_t* text;
        int mode;
        CString expected;
    };
    const Case cases[] = {
        {"system, mode 0", -1, u"房间已关闭", 0,
         NotMe(Say(kDiv + kSystem + Font() + u"房间已关闭</font></div>"))},
        {"system, mode 1", 11, u"x", 1, Say(kDiv + kSystem + Font() + u"x</font></div>")},
        {"congratulation", 8, u"好", 1,
         Say(kDiv + u"<strong class=\"strong01\">【恭喜】：</strong>" + Font() + u"好</font></div>")},
        {"tip with balance link", 9, u"您的账户余额不足，请及时充值!", 1,
         Say(kDiv + u"<strong class=\"strong01\">【提示】：</strong>" + Font() +
             u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" "
             u"onclick=\"window.external.VIP('8001')\">您的账户余额不足，请及时充值!</span></font></div>")},
        {"guest prompt", 10, u"该功能只对注册用户开放，请登录或注册", 1,
         Say(kDiv + kSystem + Font() + u"该功能只对注册用户开放，请" +
             u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" "
             u"onclick=\"window.external.Login()\">登录</span>或" +
             u"<span style=\"CURSOR: hand; color: #7e29be;  text-decoration:underline;\" "
             u"onclick=\"window.external.Register()\">注册</span></font></div>")},
        {"guest prompt without anchor", 10, u"请登录或注册", 1, Say(kDiv + kSystem + Font() + u"请登录或注册</font></div>")},
        {"vip prompt", 505, u"对不起，立即成为vip！", 1,
         Say(kDiv + kSystem + Font() + u"对不起，立即成为" +
             u"<span style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" "
             u"onclick=\"window.external.VIP('8001')\">vip</span>！</font></div>")},
        {"treasure box", 509, u"恭喜您开宝箱获得5点券。点击查看", 1,
         Say(kDiv + kSystem + Font() + u"恭喜您开宝箱获得5点券。" +
             u"<a style=\"color:#0099ff;\" target=\"blank\" href=\"http://win/page?sig=1\">点击查看</a></font></div>")},
        {"mobile client", 510, u"快来:0A01", 1,
         Say(kDiv + kSystem +
             u"<a style=\"color:red;text-decoration:underline;cursor:pointer;\" target=\"blank\" href=\"http://m/apk\">"
             u"快来:0A01</a></div>")},
        {"kind 511", 511, u"x", 1, Say(kDiv + kSystem + Font() + u"x</font></div>")},
    };
    for (const Case& c : cases) {
        Fixture f(ChatViewProfile());
        EXPECT_EQ(f.Add(c.text, c.kind, 0, c.mode).str(), c.expected.str()) << c.name;
    }
}

// These cases run in mode 1, where the view writes no wrapper; the bar wraps them all the same.
TEST(NoticeLines, BarDifferences)
{
    struct Case {
        const char* name;
        int kind;
        const char16_t* text;
        CString expected;
    };
    const Case cases[] = {
        {"every mode wrapped", 11, u"x", NotMe(Say(kDiv + kSystem + Font() + u"x</font></div>"))},
        {"kind 511 leaves the division open", 511, u"x", NotMe(Say(kDiv + kSystem + Font() + u"x</font>"))},
        {"purple links", 10, u"请，登录",
         NotMe(Say(kDiv + kSystem + Font() +
                   u"请，<span style=\"CURSOR: hand; color: #c807d9;\" onclick=\"window.external.Login()\">登录</span>"
                   u"</font></div>"))},
        {"mobile link without underline", 510, u"快来",
         NotMe(Say(kDiv + kSystem + u"<a style=\"color:red;cursor:pointer;\" target=\"blank\" href=\"http://m/apk\">"
                                    u"快来</a></div>"))},
    };
    for (const Case& c : cases) {
        Fixture f(ChatBarProfile());
        EXPECT_EQ(f.Add(c.text, c.kind, 0, 1).str(), c.expected.str()) << c.name;
    }
}

TEST(NoticeLines, PrivateMicRequestModes)
{
    const CString text = u"张三(12345)申请与您私麦连接，同意或拒绝，申请观看或点击观看，vip";
    // A new fixture per mode starts the span numbers at 0 again. The mode goes into the Allow,
    // Refuse and Watch calls but not into Apply.
    for (int mode = 0; mode <= 3; ++mode) {
        Fixture f(ChatViewProfile());
        CString line = f.Add(text, 503, 12345, mode);
        const CString allow = FormatText(u"onclick=\"window.external.Allow('12345', '%d')\">同意</span>", mode);
        const CString refuse = FormatText(u"onclick=\"window.external.Refuse('12345', '%d')\">拒绝</span>", mode);
        const CString watch = FormatText(u"onclick=\"window.external.Watch('12345', '%d', 'spanwatch0')\">点击观看</span>", mode);
        EXPECT_GE(line.Find(allow), 0) << mode;
        EXPECT_GE(line.Find(refuse), 0) << mode;
        EXPECT_GE(line.Find(u"<span id = \"spanapply0\""), 0) << mode;
        EXPECT_GE(line.Find(u"onclick=\"window.external.Apply('12345', 'spanapply0')\">申请观看</span>"), 0) << mode;
        EXPECT_GE(line.Find(watch), 0) << mode;
        EXPECT_GE(line.Find(u"onclick=\"window.external.VIP('8001')\">vip</span>"), 0) << mode;
        EXPECT_EQ(line.Find(u"<div name=\"notme\">") == 0, mode == 0) << mode;
    }
}

TEST(NoticeLines, SpanIdsCountUpPerView)
{
    Fixture f(ChatViewProfile());
    EXPECT_GE(f.Add(u"a，申请观看", 503, 1, 1).Find(u"spanapply0"), 0);
    EXPECT_GE(f.Add(u"a，申请观看", 503, 1, 1).Find(u"spanapply1"), 0);
    // The refuse span has a counter of its own: it starts at 0 after two apply spans.
    EXPECT_GE(f.Add(u"a，邀请与您一起斗地主，同意或拒绝", 508, 7, 0).Find(
                  u"<span id = \"spanrefuseddz0\" style=\"CURSOR: hand; color: #7e29be; text-decoration:underline;\" "
                  u"onclick=\"window.external.RefuseInviteDDZ('7', '0', 'spanrefuseddz0')\">拒绝</span>"),
              0);
    // Near the top of the 32-bit range the numbers start over: after one watch line from
    // 0xFFFFFFFE the counter stands at 1.
    f.chat.state.watchSpan = 0xFFFFFFFEu;
    f.Add(u"a，点击观看", 503, 1, 1);
    EXPECT_EQ(f.chat.state.watchSpan, 1u);
}

TEST(NoticeLines, WithoutRoomWindowVipWordsStayPlain)
{
    Fixture f(ChatViewProfile());
    // Without the room, vip and the balance notice are left as plain text; a Find below 0 means
    // that no link was written.
    f.chat.context.room = nullptr;
    EXPECT_LT(f.Add(u"a，vip", 505, 0, 1).Find(u"VIP("), 0);
    EXPECT_LT(f.Add(u"您的账户余额不足，请及时充值!", 9, 0, 1).Find(u"VIP("), 0);
}

// Empty text must leave the state as it was: the pending timed picture stays and its timer is not
// killed.
TEST(NoticeLines, EmptyTextAddsNothingAndKeepsTimedNotice)
{
    Fixture f(ChatViewProfile());
    f.chat.state.timed.picture = u"http://p/x.gif";
    EXPECT_EQ(f.Add(u"", 4), CString());
    EXPECT_EQ(f.chat.state.timed.picture, u"http://p/x.gif");
    EXPECT_EQ(f.chat.timer.kills, 0);
}

TEST(NoticeLines, PublicPaneGetsNoWrapper)
{
    Fixture view(ChatViewProfile());
    // The lengths 17 and 18 are those of the two opening tags. In the public pane the view drops
    // its wrapper even in mode 0, while the bar keeps it.
    EXPECT_EQ(view.Add(u"x", 12, 0, 0, kPublicPaneId).Left(17), u"<div class=\"say\">");
    Fixture bar(ChatBarProfile());
    EXPECT_EQ(bar.Add(u"x", 12, 0, 0, kPublicPaneId).Left(18), u"<div name=\"notme\">");
}

TEST(NoticeLines, ColourFontAndHiddenOthers)
{
    Fixture f(ChatViewProfile());
    LOGFONTW font = {};
    font.lfHeight = 0;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    // With others hidden the line is still written, but its wrapper carries a style that keeps it
    // from showing.
    f.chat.state.othersVisible = 0;
    // The text colour equals the background here and could not be read, so black is expected
    // instead. The font height of 0 gives 12px.
    CString line = f.Add(u"x", -1, 0, 0, kPrivatePaneId, &font, f.chat.settings.background);
    EXPECT_EQ(line.Find(u"<div name=\"notme\" style=\"display:none;\">"), 0);
    EXPECT_GE(line.Find(u"<font style=\" font-family:宋体; font-size:12px; color:#000000;font-weight:bold;"
                        u"text-decoration:underline;\"><em>x</em></font></div>"),
              0);
    Fixture bar(ChatBarProfile());
    EXPECT_LT(bar.Add(u"x", -1, 0, 0, kPrivatePaneId, &font).Find(u"underline"), 0);
}

TEST(NoticeLines, UnsafeFontFacesBecomeSongTi)
{
    // One such character anywhere makes 宋体 replace the whole face name, since the name is placed
    // inside a quoted style attribute.
    const char16_t* faces[] = {u"A\"B", u"A<B", u"A>B", u"A&B", u"A;B", u"A\\B", u"A\tB", u"A'B"};
    for (const char16_t* face : faces) {
        Fixture f(ChatViewProfile());
        LOGFONTW font = {};
        WideCopy(font.lfFaceName, LF_FACESIZE, face);
        EXPECT_GE(f.Add(u"x", -1, 0, 1, kPrivatePaneId, &font).Find(u"<font style=\" font-family:宋体; font-size:12px;"), 0)
            << CString(face).str().size();
    }
    Fixture f(ChatViewProfile());
    LOGFONTW font = {};
    WideCopy(font.lfFaceName, LF_FACESIZE, u"微软雅黑");
    EXPECT_GE(f.Add(u"x", -1, 0, 1, kPrivatePaneId, &font).Find(u"font-family:微软雅黑;"), 0);
}

// A code is a colon, a digit, a letter and two digits; the letter in lower case and the last two
// digits name the picture. Codes out of range stay as text, as :0Z01 and :9A01 do. After a colon
// that starts no code the scan goes on with the next character, so ::0A01 keeps one colon.
TEST(NoticeLines, FacePass)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"a:0A01b", u"a<img class=\"img\" src=\"/app/Face\\a01.gif\"/>b"},
        {u"x:0A0", u"x:0A0"},
        {u"::0A01", u":<img class=\"img\" src=\"/app/Face\\a01.gif\"/>"},
        {u":0Z01:9A01", u":0Z01:9A01"},
        {u"/wx:1B12", u"/wx<img class=\"img\" src=\"/app/Face\\b12.gif\"/>"},
    };
    for (const Case& c : cases) {
        Fixture f(ChatViewProfile());
        EXPECT_EQ(f.Add(c.text, -1, 0, 1).str(),
                  Say(kDiv + kSystem + Font() + c.expected + u"</font></div>").str());
    }
    // One code more than the 30 pictures a line may hold, so the last stays as text right behind
    // the final picture.
    CString many;
    for (int i = 0; i < 31; ++i)
        many += u":0A01";
    Fixture f(ChatViewProfile());
    CString line = f.Add(many, -1, 0, 1);
    int pictures = 0;
    for (int at = line.Find(u"<img"); at >= 0; at = line.Find(u"<img", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 30);
    EXPECT_GE(line.Find(u"/>:0A01</font>"), 0);
}

TEST(NoticeLines, UserLabelEscapesTheNick)
{
    EXPECT_EQ(NoticeUserLabel(u"<img src=x onerror=alert(1)>", 7), u"&lt;img src=x onerror=alert(1)&gt;(7)");
}
