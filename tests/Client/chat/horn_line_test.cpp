/*
 * Checks how horn messages become lines: the text loses its sender label, is cleaned, gets
 * emoticon and badge pictures and is put into the frame of its horn kind, and a sound may follow.
 * The tests send a message through a CHornLineBuilder into a RecordingPane and look at the line,
 * the recorded sounds and the result. The record layout and the sanitiser for server HTML are
 * checked on their own.
 */
#include "horn_line_builder.h"
#include "html_sanitizer.h"

#include "fake_chat_context.h"
#include "recording_pane.h"
#include "textconv.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const CString& text)
{
    return WideToUtf8(text.str());
}

const CString kHead = u"<div name=\"notme\"><div class=\"xtgb\"><span><img style=\"padding:0 2px 4px 0; "
                      u"vertical-align:middle;\" src=\"/app/Skins\\CorvixClient\\Main\\horn.gif\" width=\"16\" "
                      u"height=\"14\" />系统广播: </span>";
const CString kTail = u"</div></div>";

// In plain text each angle bracket, ampersand and double quote becomes one space, hence the three
// spaces before the c. Text between a pair of ZWHTML markers keeps its sanitised markup, while a
// lone marker is plain text. An emoticon code must end in two digits, so :0A0B stays.
TEST(HornLine, SystemBroadcastBodies)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* body;
    } cases[] = {
        {"sender label cut", u"系统:\r\n大家好", u"大家好"},
        {"markup of plain text blanked", u"a<b>&\"c", u"a b   c"},
        {"island kept, the text after it cleaned", u"x<ZWHTML><b>粗</b></ZWHTML><i", u"x<b>粗</b> i"},
        {"island script, events and links sanitised",
         u"<ZWHTML><img src=\"http://p/x.gif\" onerror=\"window.external.Link('x')\"><script>alert(1)</script>"
         u"<a href=\"javascript:window.external.Login()\">点</a><a href='https://w/'>W</a></ZWHTML>",
         u"<img src=\"http://p/x.gif\"/><a>点</a><a href=\"https://w/\">W</a>"},
        {"one marker only is plain text", u"<ZWHTML><b>", u" ZWHTML  b "},
        {"emoticon converted, letter code not", u":0A01 :0A0B", u"<img class=\"img\" src=\"/app/Face\\a01.gif\"/> :0A0B"},
        {"badge marker becomes the badge", u"看userflag=2;这里", u"看<img style = \"margin:0 5px; vertical-align:middle;\" "
                                                            u"src=\"/app/Skins\\CorvixClient\\Main\\vip1.gif\"/>这里"},
        {"zero marker removed", u"看userflag=0;这里", u"看这里"},
        {"marker at the end without semicolon stays", u"看看看userflag=12", u"看看看userflag=12"},
        {"long marker without semicolon stays", u"看userflag=123456789", u"看userflag=123456789"},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        RecordingPane pane;
        CHornLineBuilder builder(ChatViewProfile(), chat.context, chat.state);
        // True means the line was written to this pane. With source 5 the sound is played too, as
        // the option is on by default.
        EXPECT_TRUE(builder.AddHornMessage(pane, kSystemBroadcastHorn, c.text, 5)) << c.name;
        ASSERT_EQ(pane.lines.size(), 1u) << c.name;
        EXPECT_EQ(U8(pane.lines[0]), U8(kHead + c.body + kTail)) << c.name;
        ASSERT_EQ(chat.sound.played.size(), 1u);
        EXPECT_EQ(U8(chat.sound.played[0]), "/app/sound\\msg.wav");
    }
}

TEST(HornLine, ManagerHornsSoundsAndDispatch)
{
    FakeChat chat;
    RecordingPane pane;
    CHornLineBuilder builder(ChatViewProfile(), chat.context, chat.state);

    // Turning the sound off must not stop the line itself.
    chat.options.hornSound = false;
    EXPECT_TRUE(builder.AddHornMessage(pane, kManagerHorn, u"管理员:\r\n请<注意>:0A01", 5));
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_EQ(U8(pane.lines[0]),
              U8(u"<div name=\"notme\"><div class = \"head\"><img src =\"/app/Skins\\CorvixClient\\Main\\"
                 u"hornbar_manager_msg.gif\" width=\"76\" height=\"19\" /></div>请 注意 <img class=\"img\" "
                 u"src=\"/app/Face\\a01.gif\"/></div>"));
    EXPECT_TRUE(chat.sound.played.empty());

    // Source 3 never plays; NoGame sends manager horns to the horn bar; other
    // kinds are the horn bar's.
    chat.options.hornSound = true;
    builder.AddHornMessage(pane, kSystemBroadcastHorn, u"x", 3);
    EXPECT_TRUE(chat.sound.played.empty());
    chat.options.noGame = true;
    // False leaves the message to the horn bar and the pane gets nothing, so the count below stays
    // at 2: one manager line and one broadcast.
    EXPECT_FALSE(builder.AddHornMessage(pane, kManagerHorn, u"x", 5));
    EXPECT_FALSE(builder.AddHornMessage(pane, 2, u"x", 5));
    EXPECT_EQ(pane.lines.size(), 2u);

    // The chat bar keeps "&" in broadcasts.
    RecordingPane bar;
    CHornLineBuilder formatter(ChatBarProfile(), chat.context, chat.state);
    formatter.AddHornLine(bar, u"a&b", 3);
    EXPECT_GE(bar.lines[0].Find(u"系统广播: </span>a&b</div>"), 0);
}

TEST(HornNotice, KindAndTextAtTheirOffsets)
{
    HornNoticeRecord record = {};
    record.source = 5;
    record.kind = 4;
    const char16_t text[] = u"喇叭";
    // The end of the array includes the closing zero, so the copied text is terminated.
    std::copy(std::begin(text), std::end(text), record.text);
    EXPECT_EQ(HornNoticeText(record), CString(u"喇叭"));
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    // The raw bytes pin the layout: kind at offset 80, text at 180 with the low byte of its first
    // character first. A member moved or resized in the record shows here even when the accessor
    // still works.
    EXPECT_EQ(bytes[80], 4);
    EXPECT_EQ(bytes[180], static_cast<BYTE>(u'喇' & 0xFF));
}

// Tags left open are closed, stray end tags are dropped, and an end tag first closes what is open
// inside it, so closing b also closes i. Script and style go together with their content, and a
// tag that is cut off before its end becomes escaped text. Kept attributes come out in double
// quotes.
TEST(ServerHtml, AllowListSanitiser)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"<font color=red size=3 onclick=x>t</font>", u"<font color=\"red\" size=\"3\">t</font>"},
        {u"<span style=\"color:red\">a</span><span style=\"background:url(javascript:x)\">b</span>",
         u"<span style=\"color:red\">a</span><span>b</span>"},
        {u"<div>open", u"<div>open</div>"},
        {u"</div></span>x", u"x"},
        {u"<b><i>x</b>y", u"<b><i>x</i></b>y"},
        {u"<IMG SRC=JaVaScRiPt:alert(1)>", u"<img/>"},
        {u"<img src=\"http://a/b.gif\" width=\"5\">", u"<img src=\"http://a/b.gif\" width=\"5\"/>"},
        {u"<a href=\"http://x/?a=1&b='2'\" target=_blank>l</a>",
         u"<a href=\"http://x/?a=1&amp;b=&#39;2&#39;\" target=\"_blank\">l</a>"},
        {u"<SCRIPT>bad()</SCRIPT>ok<style>x{}</style>", u"ok"},
        {u"<iframe src=x></iframe><!-- c -->t", u"t"},
        {u"a < b > c", u"a &lt; b &gt; c"},
        {u"<a href=\"x\" onmouseover='y'", u"&lt;a href=\"x\" onmouseover='y'"},
        {u"<svg onload=alert(1)>", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(SanitizeServerHtml(c.in)), U8(c.out)) << U8(c.in);
}

} // namespace
