/*
 * Checks the HTML of enter and leave lines by running CEnterLineBuilder on fake room data and
 * reading what it hands to a recording pane. A test sets the viewer, options, partner or lists in
 * its Fixture, calls Lines with a profile and a user record, and compares the lines that come
 * back, either whole or by searching for a piece. Lines makes a fresh pane and builder for each
 * call, but the fake data stays, so a later call in the same test sees earlier changes. Two
 * functions that turn picture addresses into names and paths are tested directly.
 */
#include "enter_line_builder.h"

#include "cstring_print.h"
#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

const CString kPurple = u"<font style=\" font-family:宋体; font-size:12px; color:#8C0596;\">";
// Opens two divs and closes neither, so whole-line expectations built on it end with two closing
// div tags. It reads kPurple, which has to stay above it because globals of one file are
// initialised in order.
const CString kHead = u"<div class=\"say\"><div>" + kPurple + u"【系统消息】：</font>";
// Stops inside the open quote of the script argument; expectations append the relay text and then
// close quote, bracket and span. The chat bar's link has no underline and is written out where it
// is needed.
const CString kRelay = u"<span style=\"CURSOR: hand; color: #008200; text-decoration:underline;\" "
                       u"onclick=\"window.external.ShowTempHornDlg('";

// Gives the opening tag only, so the expectation adds the name and the matching closing tag. The
// colour argument brings its own semicolon.
CString Link(const char16_t* tag, const char16_t* style, const char16_t* colour, int id)
{
    return FormatText(u"<%s style=\"%s%s\" title=%d onclick=\"window.external.SelectUser('%d')\" "
                      u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                      tag, style, colour, id, id, id);
}
// The view and the chat bar order and space the same style properties differently. The markup is
// compared character by character, so they cannot share one string.
const char16_t kViewStyle[] = u"text-decoration:underline; CURSOR: hand; font-size:12px; color:#";
const char16_t kBarSpaced[] = u" CURSOR: hand; text-decoration:underline;font-size:12px; color:#";
const char16_t kBarTight[] = u" CURSOR: hand;text-decoration:underline; font-size:12px; color:#";

// Zeroing the record first leaves the bits a test does not set at 0 and ends a short name with a
// null. At most 31 characters are copied.
RoomUserRecord User(const char16_t* name, LONG id, DWORD role)
{
    RoomUserRecord user = {};
    user.userId = id;
    user.roleWord = role;
    for (int i = 0; name[i] && i < 31; ++i)
        user.name[i] = name[i];
    return user;
}

struct Fixture {
    // Star lines are put together from these item names: 玫瑰 of item 2003 becomes 玫瑰之星 or 玫瑰天使.
    Fixture() { chat.props.props = {{2003, {u"玫瑰", u"Item\\2003.gif", u"朵"}}, {2022, {u"酒", u"Item\\2022.gif", u"杯"}}}; }
    // Returns a copy of the recorded lines, since the pane ends with the call. An empty result
    // means the builder wrote nothing. With fromUserList at 1 the relay link is left out.
    std::vector<CString> Lines(const ChatProfile& profile, const RoomUserRecord& user, bool leaving = false,
                               int fromUserList = 0)
    {
        RecordingPane pane(kPublicPaneId);
        CEnterLineBuilder builder(profile, chat.context, chat.state);
        builder.AddEnterLeaveLine(pane, &user, leaving, fromUserList);
        return pane.lines;
    }
    FakeChat chat;
};

TEST(EnterLine, GrandGeneralWhoIsVip7GetsTwoLinesAndTheRelayLinks)
{
    Fixture f;
    // This role makes the relay link appear; a viewer left at role 0, as in the rank table test,
    // gets the lines without it.
    f.chat.viewer.role = 0x8; // room manager
    // Two role bits give two lines: 0x80000 the general's welcome, 0x400000 the VIP 7 rank line.
    const RoomUserRecord user = User(u"将", 999, 0x80000 | 0x400000);
    const std::vector<CString> lines = f.Lines(ChatViewProfile(), user);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kHead + u"<img src=\"/app/Skins\\CorvixClient\\Main\\fightwinner.gif\"/>" + kPurple +
                            u"热烈欢迎大将军 " + Link(u"font", kViewStyle, u"8C0596;", 999) +
                            u"将</font>(999)凯旋归来</font> " + kRelay +
                            u"热烈欢迎大将军 将(999)凯旋归来')\">转播</span></div></div>");
    // The relay text is no plain copy of the visible line: it drops the tags and puts 热烈欢迎 in
    // front of the title.
    EXPECT_EQ(lines[1], kHead + u"<img src=\"/app/Skins\\CorvixClient\\Main\\vip7userPlus.gif\"/>" + kPurple +
                            u"王者VIP " + Link(u"span", kViewStyle, u"8C0596;", 999) + u"将</span>(999) 进入房间</font> " +
                            kRelay + u"热烈欢迎王者VIP 将(999) 进入房间')\">转播</span></div></div>");

    // From a complete user list: the same lines without links.
    const std::vector<CString> listed = f.Lines(ChatViewProfile(), user, false, 1);
    ASSERT_EQ(listed.size(), 2u);
    // Only the relay span is gone. The name keeps its select and menu handlers, and the blank
    // after the closing font tag stays.
    EXPECT_EQ(listed[1], kHead + u"<img src=\"/app/Skins\\CorvixClient\\Main\\vip7userPlus.gif\"/>" + kPurple +
                             u"王者VIP " + Link(u"span", kViewStyle, u"8C0596;", 999) +
                             u"将</span>(999) 进入房间</font> </div></div>");

    // The chat bar: its own link styles, a blank behind the rank picture.
    const std::vector<CString> bar = f.Lines(ChatBarProfile(), User(u"将", 1000, 0x80000 | 0x400000));
    ASSERT_EQ(bar.size(), 2u);
    // Find gives a position or a negative number, so a result of 0 or more means the piece is
    // somewhere in the line.
    EXPECT_GE(bar[0].Find(Link(u"font", kBarSpaced, u"8C0596;", 1000)), 0);
    EXPECT_EQ(bar[1], kHead + u"<img src=\"/app/Skins\\CorvixClient\\Main\\vip7user.gif\"/> " + kPurple + u"王者VIP " +
                          Link(u"span", kBarSpaced, u"8C0596;", 1000) +
                          u"将</span>(1000) 进入房间</font> <span style=\"CURSOR: hand; color: #008200; \" "
                          u"onclick=\"window.external.ShowTempHornDlg('热烈欢迎王者VIP 将(1000) 进入房间')\">转播</span></div></div>");
}

TEST(EnterLine, DeparturesOnlyWhileShownAndWithoutPicturesOrLinks)
{
    Fixture f;
    f.chat.viewer.role = 0x4;
    // The general's bit does not replace the rank line: a second, grey line follows for the plain
    // member row, which the view writes without the title 普通会员.
    const RoomUserRecord general = User(u"将", 5, 0x80000);
    f.chat.options.departures = false;
    EXPECT_TRUE(f.Lines(ChatViewProfile(), general, true).empty());

    f.chat.options.departures = true;
    const std::vector<CString> lines = f.Lines(ChatViewProfile(), general, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], kHead + kPurple + u"大将军 将(5)离开房间</font></div></div>");
    const CString grey = u"<font style=\" font-family:宋体; font-size:12px; color:#888888;\">";
    EXPECT_EQ(lines[1], u"<div class=\"say\"><div>" + grey + u"【系统消息】：</font>" + grey +
                            u"将 离开房间</font> </div></div>");
    // The chat bar names the member row on departures too.
    const std::vector<CString> bar = f.Lines(ChatBarProfile(), general, true);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_GE(bar[1].Find(u"color:#888888\">普通会员 将 离开房间</font> </div>"), 0);
}

// Blanks are part of the expected text: the level 1 host has none before the name, the super host
// none after the closing font tag. The member row shows no id behind the name, the other written
// rows do.
TEST(EnterLine, RankTableRows)
{
    struct Case {
        const char* name;
        DWORD role;
        // Bit 0x8 silences the plain member row; the event test below uses it to see event lines
        // alone.
        LONG state;
        const char16_t* expected; // the line after the say and div openings, empty for none
    } cases[] = {
        {"member", 0, 0,
         u"<font style=\" font-family:宋体; font-size:12px; color:#6F0F67;\">【系统消息】：</font>"
         u"<font style=\" font-family:宋体; font-size:12px; color:#6F0F67;\">普通会员 "
         u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#6F0F67;\" title=7 "
         u"onclick=\"window.external.SelectUser('7')\" oncontextmenu=\"window.external.ShowMenu('7')\">"
         u"u</span> 进入房间</font> </div></div>"},
        {"member with state 0x8", 0, 0x8, u""},
        {"seller", 0x20, 0,
         u"<font style=\" font-family:宋体; font-size:12px; color:#235ABE;\">【系统消息】：</font>"
         u"<font style=\" font-family:宋体; font-size:12px; color:#235ABE;\">销售 "
         u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#235ABE;\" title=7 "
         u"onclick=\"window.external.SelectUser('7')\" oncontextmenu=\"window.external.ShowMenu('7')\">"
         u"u</span>(7) 进入房间</font> </div></div>"},
        {"red VIP", 0x100, 0,
         u"<font style=\" font-family:宋体; font-size:12px; color:#888888\">【系统消息】：</font>"
         u"<img src=\"/app/Skins\\CorvixClient\\Main\\RedVIP.gif\"/>"
         u"<font style=\" font-family:宋体; font-size:12px; color:#888888\">红VIP "
         u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#888888\" title=7 "
         u"onclick=\"window.external.SelectUser('7')\" oncontextmenu=\"window.external.ShowMenu('7')\">"
         u"u</span>(7) 进入房间</font> </div></div>"},
        {"host level 1", 1u << 24, 0,
         u"<font style=\" font-family:宋体; font-size:12px; color:#FF5A00;\">【系统消息】：</font>"
         u"<font style=\" font-family:宋体; font-size:12px; color:#FF5A00;\">一星主播"
         u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#FF5A00;\" title=7 "
         u"onclick=\"window.external.SelectUser('7')\" oncontextmenu=\"window.external.ShowMenu('7')\">"
         u"u</span>(7) 进入房间</font> </div></div>"},
        {"super host: group B only", 0x20000000, 0,
         u"<font style=\" font-family:宋体; font-size:12px; color:#8C0596;\">【系统消息】：</font>"
         u"<img src=\"/app/Skins\\CorvixClient\\Main\\starsuperex.gif\"/>"
         u"<font style=\" font-family:宋体; font-size:12px; color:#8C0596;\">超级主持 "
         u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#8C0596;\" title=7 "
         u"onclick=\"window.external.SelectUser('7')\" oncontextmenu=\"window.external.ShowMenu('7')\">"
         u"u</span>(7) 进入房间</font></div></div>"},
    };
    for (const Case& c : cases) {
        Fixture f;
        RoomUserRecord user = User(u"u", 7, c.role);
        user.stateBits = c.state;
        const std::vector<CString> lines = f.Lines(ChatViewProfile(), user);
        // An empty expectation stands for no line at all, not for a line without text.
        if (CString(c.expected).IsEmpty()) {
            EXPECT_TRUE(lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], u"<div class=\"say\"><div>" + CString(c.expected)) << c.name;
    }
}

// Role 0x1000 alone puts a blank between title and name; with 0x2000 added another row applies and
// the blank goes.
TEST(EnterLine, RelayTextOfRankRowsAndTheWelcomeOfUntitledVip6)
{
    struct Case {
        DWORD role;
        const char16_t* relay; // null: no link
    } cases[] = {
        {0x1000, u"热烈欢迎至尊VIP u(7) 进入房间"},
        {0x40000000, u"热烈欢迎金话筒 u(7) 进入房间"},
        {0x2000 | 0x1000, u"热烈欢迎至尊VIPu(7) 进入房间"}, // area manager row: no title
        {0x20, nullptr},                                    // seller: no link in group F
        {0x800, nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.role = 0x4;
        const std::vector<CString> lines = f.Lines(ChatViewProfile(), User(u"u", 7, c.role));
        ASSERT_EQ(lines.size(), 1u);
        const int at = lines[0].Find(u"ShowTempHornDlg('");
        if (!c.relay) {
            EXPECT_LT(at, 0) << c.role;
            continue;
        }
        // Searching from the opening to the closing quote pins the whole argument, so extra text
        // at either end fails.
        EXPECT_GE(lines[0].Find(CString(u"ShowTempHornDlg('") + c.relay + u"')"), 0) << c.role;
    }
}

TEST(EnterLine, StarListBitsWriteStarLinesInsteadOfTheRankLine)
{
    Fixture f;
    f.chat.state.partner = 3; // the deployment's own partner
    // Item 2022 stands only under {1, 3}, so the 酒 line can come from that entry alone, while 2003
    // serves both 玫瑰 lines.
    f.chat.lists.stars = {{{1, 2}, 2003}, {{1, 3}, 2022}, {{2, 0}, 2003}};
    RoomUserRecord user = User(u"星", 8, 0);
    // Three set bits give three lines in the order month star, month master, week star. A fourth
    // would mean that the rank line was written as well.
    user.pairValue2 = 0x8000 | 0x0800; // month star 1, month master 1
    user.pairValue1 = 0x4000;          // week star 2
    const std::vector<CString> lines = f.Lines(ChatViewProfile(), user);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GE(lines[0].Find(u"(8) 玫瑰之星进入房间"), 0);
    EXPECT_GE(lines[1].Find(u"color:#FF007E;\">"), 0);
    EXPECT_GE(lines[1].Find(u"(8) 风云榜主 晕晕酒仙进入房间"), 0);
    EXPECT_GE(lines[2].Find(u"(8) 玫瑰天使进入房间"), 0);

    // Leaving: the star lists are skipped and the rank line is written.
    const std::vector<CString> leaving = f.Lines(ChatViewProfile(), user, true);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_GE(leaving[0].Find(u"星 离开房间"), 0);

    // The month master row belongs to the default partner only; the Rv
    // partner has week star positions 7 and up and its own catalogue.
    f.chat.state.partner = 7;
    f.chat.props.props[3016] = {u"心", u"ItemRv\\3016.gif", u"个"};
    f.chat.lists.stars = {{{7, 0}, 3016}, {{1, 2}, 2003}};
    // The month master bit is still set but yields no line under this partner; the single line
    // comes from 0x0008.
    user.pairValue2 = 0x0800;
    user.pairValue1 = 0x0008;
    const std::vector<CString> rv = f.Lines(ChatViewProfile(), user);
    ASSERT_EQ(rv.size(), 1u);
    EXPECT_GE(rv[0].Find(u"(8) 两情相悦进入房间"), 0);
}

TEST(EnterLine, EventBadgesAndEventPictures)
{
    Fixture f;
    f.chat.events.events[2] = {false, u"", u"活动<1>", true, u"Event\\badge2.gif"};
    f.chat.events.events[3] = {false, u"", u"无图", false, u""};
    f.chat.events.infos[1] = {u"节日", u"http://x/pic/fest.gif"};
    // The part after the last slash climbs out of the folder, so it is refused as a name and the
    // line shows DownloadEvent.gif. Event 1 finds its picture in lists.files.
    f.chat.events.infos[2] = {u"坏", u"http://x/..\\..\\boot.ini"};
    f.chat.lists.files = {u"/app/Event\\fest.gif"};
    RoomUserRecord user = User(u"u", 9, 0);
    user.stateBits = 0x8;
    // Badge n sits at bit n + 1, so 0x8 is badge 2; event n sits at bit n − 1, so 0x1 is event 1.
    // Four set bits give three lines because badge 3 has no picture and writes none.
    user.eventWordB = 0x8 | 0x10; // badges 2 and 3
    user.eventWordA = 0x1 | 0x2;  // events 1 and 2
    const std::vector<CString> lines = f.Lines(ChatViewProfile(), user);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kHead + u"<img src=\"/app/Event\\badge2.gif\"/>" + kPurple + u"活动&lt;1&gt;" +
                            Link(u"span", kViewStyle, u"8C0596;", 9) + u"u</span>(9) 进入房间</font></div></div>");
    EXPECT_GE(lines[1].Find(u"<img src=\"/app/Event\\fest.gif\"/>"), 0);
    EXPECT_GE(lines[2].Find(u"<img src=\"/app/Skins\\CorvixClient\\Main\\DownloadEvent.gif\"/>"), 0);

    // Without the main window there are no event lists.
    f.chat.context.events = nullptr;
    EXPECT_TRUE(f.Lines(ChatViewProfile(), user).empty());
}

// The name is what follows the last slash, or the whole text without one. When nothing follows, or
// the rest is .. alone or leads a backslash path, the result is empty.
TEST(EnterLine, EventPictureNamesStayInTheEventFolder)
{
    EXPECT_EQ(EventPictureName(u"http://x/a/b.gif"), CString(u"b.gif"));
    EXPECT_EQ(EventPictureName(u"c.gif"), CString(u"c.gif"));
    EXPECT_EQ(EventPictureName(u"http://x/.."), CString());
    EXPECT_EQ(EventPictureName(u"http://x/..\\x.gif"), CString());
    EXPECT_EQ(EventPictureName(u"http://x/"), CString());
}

// A browser decodes entities in an attribute before it runs the script. A raw &#39; in the nick
// would turn into a quote there and end the argument early, so the relay text writes its & as
// &amp; and the plain quote as &prime;. The visible text has no script around it and keeps both as
// they are.
TEST(EnterLine, NickWithMarkupStaysTextAndKeepsTheRelayScriptWhole)
{
    Fixture f;
    f.chat.viewer.role = 0x4;
    const std::vector<CString> lines = f.Lines(ChatViewProfile(), User(u"<a\"'&#39;", 3, 0x1000));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(lines[0].Find(u">&lt;a&quot;'&#39;</span>(3) 进入房间"), 0);
    EXPECT_GE(lines[0].Find(u"ShowTempHornDlg('热烈欢迎至尊VIP &lt;a&quot;&prime;&amp;#39;(3) 进入房间')"), 0);
}

TEST(EnterLine, PackagePicturePath)
{
    Fixture f;
    f.chat.lists.packages = {{11, u"http://p/abc_2.png"}, {12, u"plain.png"}};
    // The preset text shows that a failed lookup leaves the caller's path alone.
    CString path = u"untouched";
    EXPECT_FALSE(GetPackagePicturePath(f.chat.context, 10, path));
    EXPECT_EQ(path, CString(u"untouched"));
    ASSERT_TRUE(GetPackagePicturePath(f.chat.context, 11, path));
    // The stem before the underscore is kept and _1.gif added, so abc_2.png becomes abc_1.gif. The
    // name plain.png has no underscore, which leaves an empty stem and just _1.gif.
    EXPECT_EQ(path, CString(u"/app/Package\\abc_1.gif"));
    ASSERT_TRUE(GetPackagePicturePath(f.chat.context, 12, path));
    EXPECT_EQ(path, CString(u"/app/Package\\_1.gif"));
}

} // namespace
