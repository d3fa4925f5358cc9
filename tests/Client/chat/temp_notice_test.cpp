/*
 * Checks the markup that the notice builders hand to a recording pane, for temporary notices with
 * a signature and for timed notices made of a text, a second line and a picture. Tests that draw
 * set up a fresh FakeChat, whose context and state are passed to each builder, so a notice stored
 * by one builder can be drawn again by another. The text is split and its markup characters
 * replaced on the way to the pane, and the tests compare whole lines or look for fragments. The
 * profile decides how markup is treated and where a timed picture is kept.
 */
#include "notice_line_builder.h"
#include "temp_notice_builder.h"
#include "timed_notice.h"

#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

const CString kClock =
    u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"/app/Skins\\CorvixClient\\Main\\chatview_moment.gif \"/>";
const CString kBody = u"<font style=\" font-family:宋体; font-size:12px; color:#112233;\">";
const CString kOther = u"<font style=\" font-family:宋体; font-size:12px; color:#0072FF;\">";
const CString kOwn = u"<font style=\" font-family:宋体; font-size:12px; color:#FF007E;\">";

// The signature's font element is written even around an empty signature, so a case without one
// still expects an empty pair of tags after the body.
CString Line(const CString& body, const CString& signFont, const CString& signature)
{
    return u"<div name=\"notme\"><div style = \" padding:2px 0;\">" + kClock + kBody + body + u"</font>" + signFont +
           signature + u"</font></div></div>";
}

} // namespace

TEST(TempNotices, SignatureSplit)
{
    struct Case {
        const char* name;
        const char16_t* text;
        // Zero means there is no sender: a 777 in the text is then ordinary text and stays in the
        // body.
        DWORD sender;
        bool inRoom;
        CString expected;
    };
    // If the listed name occurs in the text, the cut lies four characters before it, so one space
    // moves to the signature. Otherwise it lies three before the id: 李】( precedes 777 in the stale
    // case. In (777)发布 the id starts at position 1, too early for that cut, and an id that ends
    // the text starts no signature. A sender outside the room gets a signature made from the id
    // alone.
    const Case cases[] = {
        {"named", u"开会了    －－【老王】(777)发布", 777, true,
         Line(u"开会了   ", kOther, u" －－【老王】(777)发布")},
        {"id only", u"开会了    －－(777)发布", 777, true, Line(u"开会了    ", kOther, u"－－(777)发布")},
        {"stale name", u"开会了    －－【老李】(777)发布", 777, true,
         Line(u"开会了    －－【老", kOther, u"李】(777)发布")},
        {"no id in text", u"开会了", 777, true, Line(u"开会了", kOther, u"")},
        {"ends with the id", u"开会了777", 777, true, Line(u"开会了777", kOther, u"")},
        {"signature alone", u"－－(777)发布", 777, true, Line(u"", kOther, u"－－(777)发布")},
        {"too short for a signature", u"(777)发布", 777, true, Line(u"(777)发布", kOther, u"")},
        {"sender gone", u"开会了    －－【老王】(777)发布", 777, false,
         Line(u"开会了    －－【老王】(777)发布", kOther, u"    －－(777)发布")},
        {"no sender", u"开会了 777", 0, true, Line(u"开会了 777", kOther, u"")},
        {"own notice", u"好    －－(100)发布", 100, true, Line(u"好    ", kOwn, u"－－(100)发布")},
        {"markup blanked", u"<b>\"a&b\"\n</b>", 0, true, Line(u" b  a b   /b ", kOther, u"")},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        if (c.inRoom) {
            chat.users.users[777] = {u"老王", 0, 0};
            chat.users.users[100] = {u"我自己", 0, 0};
        }
        CTempNoticeBuilder builder(ChatViewProfile(), chat.context, chat.state);
        RecordingPane pane;
        // The low byte of a colour is red, so 0x00332211 has to come out as #112233, the colour in
        // kBody.
        builder.AddTempNoticeLine(pane, c.text, 0x00332211, nullptr, 0, 266, c.sender);
        // ASSERT leaves the whole test, which keeps the index below within bounds; a failed EXPECT
        // lets the remaining cases run.
        ASSERT_EQ(pane.lines.size(), 1u) << c.name;
        EXPECT_EQ(pane.lines[0].str(), c.expected.str()) << c.name;
    }
}

// The view profile turns each markup character into one space, keeping the length. The bar profile
// writes entities for the angle brackets and the double quote, passes the ampersand through and
// drops the apostrophe.
TEST(TempNotices, BarShowsMarkupAsTyped)
{
    FakeChat chat;
    CTempNoticeBuilder builder(ChatBarProfile(), chat.context, chat.state);
    RecordingPane pane;
    builder.AddTempNoticeLine(pane, u"<b>&'x\"", 0x00332211, nullptr, 0, 266, 0);
    EXPECT_GE(pane.lines[0].Find(kBody + u"&lt;b&gt;&x&quot;</font>"), 0);
}

TEST(TimedNotices, SectionsStoredAndShown)
{
    FakeChat chat;
    CNoticeLineBuilder notices(ChatViewProfile(), chat.context, chat.state);
    RecordingPane pane;
    notices.AddNoticeLine(pane, u"欢迎<b>\n\n第二段\n\nhttp://pic/a.gif", 0x002841FF, nullptr, 0, 4, 0, 0);
    ASSERT_EQ(pane.lines.size(), 1u);
    // The state holds the text already escaped, and the redraw after a clear shows the same
    // &lt;b&gt;, not a doubly escaped one.
    EXPECT_EQ(chat.state.timed.text, u"欢迎&lt;b&gt;");
    EXPECT_EQ(chat.state.timed.second, u"第二段");
    EXPECT_EQ(chat.state.timed.picture, u"http://pic/a.gif");
    EXPECT_EQ(chat.timer.starts, 1);
    const CString& line = pane.lines[0];
    EXPECT_GE(line.Find(u"欢迎&lt;b&gt;</font></div>"), 0);
    EXPECT_GE(line.Find(u"第二段</font></div>"), 0);
    EXPECT_GE(line.Find(u"<div><a style=\"color:#FFFF00;\" href=\"http://buy/pay?parterid=3&amp;roomid=8001&amp;"
                        u"managerid=55&amp;sig=1\" target=\"_blank\"><img style=\"border:0;\" src=\"http://pic/a.gif\" "
                        u"/></a></div>"),
              0);

    // After the pane emptied itself: two red lines and the link.
    CTempNoticeBuilder timed(ChatViewProfile(), chat.context, chat.state);
    RecordingPane cleared(kPrivatePaneId);
    timed.OnPaneCleared(cleared);
    ASSERT_EQ(cleared.lines.size(), 3u);
    EXPECT_EQ(cleared.lines[0].str(),
              CString(u"<div><img style = \"margin:1 5px; vertical-align:middle;\" "
                      u"src=\"/app/Skins\\CorvixClient\\Main\\chatview_room.gif\"/><font style=\" font-family:宋体; "
                      u"font-size:12px; color:#FF4128;\">欢迎&lt;b&gt;</font></div>")
                  .str());
    EXPECT_GE(cleared.lines[2].Find(u"src=\"http://pic/a.gif\""), 0);
    // With the view profile only the private pane gets the notice back; clearing the public one
    // adds nothing.
    RecordingPane upper(kPublicPaneId);
    timed.OnPaneCleared(upper);
    EXPECT_TRUE(upper.lines.empty());

    // A one-line notice empties the picture and stops the timer.
    notices.AddNoticeLine(pane, u"只有一行", 0x002841FF, nullptr, 0, 4, 0, 0);
    EXPECT_TRUE(chat.state.timed.picture.IsEmpty());
    EXPECT_FALSE(chat.timer.running);
    // An empty stored picture makes this call a no-op, so the pane stays as empty as it was.
    timed.AddTimedNoticePicture(upper);
    EXPECT_TRUE(upper.lines.empty());
}

// The scheme is compared without regard to case, and an address that fails the test gives neither
// an image nor a timer start.
TEST(TimedNotices, PictureOnlyForWebAddresses)
{
    struct Case {
        const char16_t* address;
        bool shown;
    };
    const Case cases[] = {
        {u"http://a/b.gif", true},
        {u"HTTPS://a/b.gif", true},
        {u"javascript:alert(1)", false},
        {u"x\" onerror=\"alert(1)", false},
        {u"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        CNoticeLineBuilder notices(ChatViewProfile(), chat.context, chat.state);
        RecordingPane pane;
        // Two blank-line breaks put the address into the third section, the one taken as the
        // picture.
        notices.AddNoticeLine(pane, CString(u"a\n\nb\n\n") + c.address, 0, nullptr, 0, 4, 0, 0);
        EXPECT_EQ(pane.lines[0].Find(u"<img style=\"border:0;\"") >= 0, c.shown) << CString(c.address).str().size();
        EXPECT_EQ(chat.timer.starts, c.shown ? 1 : 0);
    }
}

TEST(TimedNotices, NoTimerInRoomKindsWithoutIt)
{
    // For these kinds the picture is still stored; only the timer start is left out.
    for (int kind : {4, 6, 11}) {
        FakeChat chat;
        chat.room.kind = kind;
        CNoticeLineBuilder notices(ChatViewProfile(), chat.context, chat.state);
        RecordingPane pane;
        notices.AddNoticeLine(pane, u"a\n\nb\n\nhttp://p/x.gif", 0, nullptr, 0, 4, 0, 0);
        EXPECT_EQ(chat.timer.starts, 0) << kind;
        EXPECT_EQ(chat.state.timed.picture, u"http://p/x.gif");
    }
}

TEST(TimedNotices, SplitRules)
{
    struct Case {
        const char16_t* text;
        const char16_t* first;
        const char16_t* second;
        const char16_t* third;
    };
    // The second section counts only if another break closes it, so a\n\nb keeps just a. A single
    // line break does not split, and four in a row give an empty second section.
    const Case cases[] = {
        {u"a\n\nb\n\nc", u"a", u"b", u"c"},
        {u"a\n\nb", u"a", u"", u""},
        {u"a\nb", u"a\nb", u"", u""},
        {u"a\n\n\n\nc", u"a", u"", u"c"},
    };
    for (const Case& c : cases) {
        TimedNotice t = SplitTimedNotice(c.text);
        EXPECT_EQ(t.text, c.first);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.picture, c.third);
    }
    // A break that comes 600 characters in is not taken as one, and the whole text stays in the
    // first section.
    CString late(std::u16string(600, u'x'));
    late += u"\n\nb";
    EXPECT_EQ(SplitTimedNotice(late).text, late);
}

TEST(TimedNotices, BarKeepsItsOwnPicture)
{
    FakeChat chat;
    CTempNoticeBuilder bar(ChatBarProfile(), chat.context, chat.state);
    bar.PrepareTimedNotice(u"a\n\nb\n\nhttp://p/1.gif");
    EXPECT_EQ(chat.state.formatterPicture, u"http://p/1.gif");
    EXPECT_EQ(chat.timer.starts, 1);
    // Unlike the view's stored picture, the bar's survives a notice without sections, so the
    // address of the first notice is still there to draw.
    bar.PrepareTimedNotice(u"only");
    EXPECT_EQ(chat.state.formatterPicture, u"http://p/1.gif");
    RecordingPane pane(kPublicPaneId);
    bar.AddTimedNoticePicture(pane);
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_EQ(pane.lines[0].Find(u"<div name=\"notme\"><div><a "), 0);
}
