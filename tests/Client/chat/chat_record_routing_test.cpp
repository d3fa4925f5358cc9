/*
 * Follows a system message record from its kind number to the line in a pane. A pure routing step
 * first turns the kind into pane, colour, notice kind, user and mode; the view and the bar then
 * each hand the result to a notice line builder, which writes into a pane. The tests check the
 * route alone, then the lines written by both users of it, then the bar's timed notice. Fakes
 * stand in for the context, the timer and the panes, and each case starts with a new FakeChat
 * because the builders change its state.
 */
#include "chat_record_routing.h"

#include "notice_line_builder.h"
#include "temp_notice_builder.h"

#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

TEST(ChatRecordRouting, RouteByKind)
{
    struct Case {
        int kind;
        bool publicPane;
        COLORREF colour;
        int noticeKind;
        DWORD userId;
        int mode;
    };
    // Kind 0 is shown as notice kind 4. Kinds 506 and 507 become notice kind 503 and differ from
    // it in the mode: 0, 2 and 3. Those three rows keep the record's user id 77, while the others
    // report 0. Unlisted kinds, even a negative one, keep their number and get the soft red.
    const Case cases[] = {
        {0, false, kNoticeRed, 4, 0, 0},     {4, false, kNoticeRed, 4, 0, 0},
        {1, false, kNoticeRed, 1, 0, 0},     {9, false, kNoticeRed, 9, 0, 0},
        {10, false, kNoticeRed, 10, 0, 0},   {11, false, kNoticeRed, 11, 0, 0},
        {12, true, kNoticeRed, 12, 0, 0},    {503, false, kNoticeRed, 503, 77, 0},
        {506, false, kNoticeRed, 503, 77, 2}, {507, false, kNoticeRed, 503, 77, 3},
        {505, false, kSoftRed, 505, 0, 0},   {510, false, kSoftRed, 510, 0, 0},
        {777, false, kSoftRed, 777, 0, 0},   {-1, false, kSoftRed, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const ChatNoticeRoute route = RouteChatMsgRecord(MakeChatMsgRecord(c.kind, 77, u"x"));
        EXPECT_EQ(route.publicPane, c.publicPane) << c.kind;
        EXPECT_EQ(route.colour, c.colour) << c.kind;
        EXPECT_EQ(route.noticeKind, c.noticeKind) << c.kind;
        EXPECT_EQ(route.userId, c.userId) << c.kind;
        EXPECT_EQ(route.mode, c.mode) << c.kind;
    }
    // A COLORREF holds its bytes as 0x00BBGGRR, so red is the lowest byte: 0x006464FF is written
    // as #FF6464 in the page.
    EXPECT_EQ(kNoticeRed, 0x002841FFu);
    EXPECT_EQ(kSoftRed, 0x006464FFu);
}

TEST(ChatRecordRouting, ViewPanesAndShowingTheLowerPane)
{
    struct Case {
        int kind;
        bool withLowerPane;
        size_t upperLines;
        size_t lowerLines;
        bool show;
    };
    // The result tells the caller to show the lower pane. Kind 12 goes to the upper pane and gives
    // false. Kind 11 asks for the lower pane even when there is none yet, whereas kind 4 asks only
    // after its line was written there.
    const Case cases[] = {
        {12, true, 1, 0, false},
        {11, true, 0, 1, true},
        {4, true, 0, 1, true},
        {0, false, 0, 0, false},
        {4, false, 0, 0, false},
        {11, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        CNoticeLineBuilder view(ChatViewProfile(), chat.context, chat.state);
        RecordingPane upper(kPublicPaneId);
        RecordingPane lower(kPrivatePaneId);
        const ChatMsgRecord record = MakeChatMsgRecord(c.kind, 0, u"通知");
        EXPECT_EQ(AddViewMsgRecord(view, &upper, c.withLowerPane ? &lower : nullptr, &record), c.show) << c.kind;
        EXPECT_EQ(upper.lines.size(), c.upperLines) << c.kind;
        EXPECT_EQ(lower.lines.size(), c.lowerLines) << c.kind;
    }
    FakeChat chat;
    CNoticeLineBuilder view(ChatViewProfile(), chat.context, chat.state);
    RecordingPane upper(kPublicPaneId);
    RecordingPane lower(kPrivatePaneId);
    // A null record is accepted: nothing is written and no pane is asked for.
    EXPECT_FALSE(AddViewMsgRecord(view, &upper, &lower, nullptr));
    EXPECT_TRUE(upper.lines.empty() && lower.lines.empty());
}

TEST(ChatRecordRouting, LineCarriesColourAndUserNotice)
{
    FakeChat chat;
    CNoticeLineBuilder view(ChatViewProfile(), chat.context, chat.state);
    RecordingPane upper(kPublicPaneId);
    RecordingPane lower(kPrivatePaneId);
    const ChatMsgRecord soft = MakeChatMsgRecord(777, 0, u"软");
    // Kind 507 gives mode 3, which reappears with the user id 4321 as an argument of Watch. The
    // words 点击观看 within the text become the clickable span.
    const ChatMsgRecord watch = MakeChatMsgRecord(507, 4321, u"张三，点击观看");
    AddViewMsgRecord(view, &upper, &lower, &soft);
    AddViewMsgRecord(view, &upper, &lower, &watch);
    ASSERT_EQ(lower.lines.size(), 2u);
    EXPECT_GE(lower.lines[0].Find(u"color:#FF6464;\">软</font>"), 0);
    EXPECT_GE(lower.lines[1].Find(u"onclick=\"window.external.Watch('4321', '3', 'spanwatch0')\">点击观看</span>"), 0);
}

TEST(ChatRecordRouting, BarWritesEveryKindIntoItsPane)
{
    FakeChat chat;
    CNoticeLineBuilder formatter(ChatBarProfile(), chat.context, chat.state);
    RecordingPane pane(kPublicPaneId);
    for (int kind : {0, 4, 12, 506, 777}) {
        const ChatMsgRecord record = MakeChatMsgRecord(kind, 9, u"x");
        // The bar's version returns 0 for each kind and for null, so its result can't tell whether
        // a line was written; the line count below does, with five records giving five lines.
        EXPECT_EQ(AddBarMsgRecord(formatter, pane, &record), 0) << kind;
    }
    EXPECT_EQ(AddBarMsgRecord(formatter, pane, nullptr), 0);
    ASSERT_EQ(pane.lines.size(), 5u);
    EXPECT_GE(pane.lines[2].Find(u"【系统消息】"), 0);  // kind 12 keeps its own notice kind

    const ChatMsgRecord promotion = MakePromotionRecord();
    AddBarMsgRecord(formatter, pane, &promotion);
    EXPECT_GE(pane.lines.back().Find(u"href=\"http://m/apk\">快来体验『Ostrel社区』移动版吧!</a>"), 0);
    EXPECT_GE(pane.lines.back().Find(u"color:red;"), 0);
}

TEST(ChatRecordRouting, BarTimedNotice)
{
    // Blank lines divide the text: the first part is the notice, and the address in the last part
    // becomes the picture.
    const ChatMsgRecord timed = MakeChatMsgRecord(4, 0, u"公告\n\n第二段\n\nhttp://p/a.gif");
    const ChatMsgRecord other = MakeChatMsgRecord(11, 0, u"别的");
    struct Case {
        const char* name;
        const ChatMsgRecord* record;
        bool secondary;
        size_t lines;
        int timerStarts;
        const char16_t* picture;
    };
    // Only kind 4 in the main bar starts the timer. A secondary bar writes the same record as a
    // plain line and sets no picture, and a record of another kind is left unwritten here.
    const Case cases[] = {
        {"timed notice", &timed, false, 1, 1, u"http://p/a.gif"},
        {"secondary bar: a plain line", &timed, true, 1, 0, u""},
        {"other kinds are not timed notices", &other, false, 0, 0, u""},
        {"other kinds in a secondary bar", &other, true, 0, 0, u""},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        CNoticeLineBuilder formatter(ChatBarProfile(), chat.context, chat.state);
        CTempNoticeBuilder notices(ChatBarProfile(), chat.context, chat.state);
        RecordingPane pane(kPublicPaneId);
        AddBarTimedNotice(formatter, notices, pane, c.record, c.secondary);
        EXPECT_EQ(pane.lines.size(), c.lines) << c.name;
        EXPECT_EQ(chat.timer.starts, c.timerStarts) << c.name;
        EXPECT_EQ(chat.state.formatterPicture, c.picture) << c.name;
        if (c.lines) {
            EXPECT_EQ(chat.state.timed.text, u"公告") << c.name;  // kept for an emptied pane
        }
    }
    FakeChat chat;
    CNoticeLineBuilder formatter(ChatBarProfile(), chat.context, chat.state);
    RecordingPane pane(kPublicPaneId);
    // The result says whether the record was handled. Of the two calls only the kind 4 record adds
    // a line, and this path starts no timer.
    EXPECT_FALSE(AddBarKind4Record(formatter, pane, &other));
    EXPECT_TRUE(AddBarKind4Record(formatter, pane, &timed));
    EXPECT_EQ(pane.lines.size(), 1u);
    EXPECT_EQ(chat.timer.starts, 0);
}

TEST(ChatMsgRecord, TextCutAndRead)
{
    // The field holds 256 units and the last one is kept for the zero, so 300 characters are cut
    // to 255.
    const CString longText(std::u16string(300, u'字'));
    ChatMsgRecord record = MakeChatMsgRecord(11, 5, longText);
    EXPECT_EQ(GetChatMsgText(record), longText.Left(255));
    EXPECT_EQ(record.text[255], 0);
    // 254 letters and a surrogate pair make 256 units. A cut at 255 would keep half of the pair,
    // so the whole pair goes and 254 remain.
    std::u16string pair(254, u'a');
    pair += u"\xD83D\xDE00";
    EXPECT_EQ(GetChatMsgText(MakeChatMsgRecord(11, 0, CString(pair))).GetLength(), 254);
    // A record from the server without its zero stays within the record.
    for (WCHAR& ch : record.text)
        ch = u'b';
    EXPECT_EQ(GetChatMsgText(record).GetLength(), 256);
}

TEST(ChatRecordRouting, RoomServerTextsCannotAddMarkup)
{
    // Holds a tag, a double quote and an entity for an apostrophe, so it tries both the element
    // text and the attribute quoting.
    const char16_t kHostile[] = u"<img src=x onerror=alert(1)>\"&#39;);";
    for (int kind : {0, 1, 4}) {
        // These kinds are routed to the lower pane, which is why the view can be called with no
        // upper pane. The expected text stops at &quot; so that one check fits the view's and the
        // bar's escaping.
        for (bool bar : {false, true}) {
            FakeChat chat;
            CNoticeLineBuilder builder(bar ? ChatBarProfile() : ChatViewProfile(), chat.context, chat.state);
            RecordingPane pane(kPrivatePaneId);
            const ChatMsgRecord record = MakeChatMsgRecord(kind, 0, kHostile);
            if (bar)
                AddBarMsgRecord(builder, pane, &record);
            else
                AddViewMsgRecord(builder, nullptr, &pane, &record);
            ASSERT_EQ(pane.lines.size(), 1u) << kind;
            EXPECT_EQ(pane.lines[0].Find(u"<img src=x"), -1) << kind << " " << bar;
            EXPECT_NE(pane.lines[0].Find(u"&lt;img src=x onerror=alert(1)&gt;&quot;"), -1) << kind << " " << bar;
        }
    }
}
