/*
 * Pins the HTML line that announces a star user entering the room, in both profiles and for both
 * gift catalogues. Fixture supplies four gifts and one picture file, and its Line method runs a
 * new builder on a new pane and returns the HTML, or an empty string when none was written. The
 * tests vary gift, kind, viewer role and nick. FixedStarTitle is also called directly, to pin
 * which gifts have a ready title instead of one made from the gift's name.
 */
#include "star_line_builder.h"

#include "fake_chat_context.h"
#include "cstring_print.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

// 90 is 0x5A, so the colour appears as #FF5A00 in the strings below.
const COLORREF kOrange = RGB(255, 90, 0);
const CString kFont = u"<font style=\" font-family:宋体; font-size:12px; color:#FF5A00;\">";
// Holds the id 42 three times, matching the default id of User, so a record with another id needs
// its own string.
const CString kViewName =
    u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#FF5A00;\" title=42 "
    u"onclick=\"window.external.SelectUser('42')\" oncontextmenu=\"window.external.ShowMenu('42')\">";
const CString kBarName =
    u"<span style=\" CURSOR: hand;text-decoration:underline; font-size:12px; color:#FF5A00;\" title=42 "
    u"onclick=\"window.external.SelectUser('42')\" oncontextmenu=\"window.external.ShowMenu('42')\">";
// Ends just inside the quote of the script argument; each expectation adds the relay text and
// closes the call.
const CString kViewRelay = u"<span style=\"CURSOR: hand; color: #008200; text-decoration:underline;\" "
                           u"onclick=\"window.external.ShowTempHornDlg('";
const CString kBarRelay = u"<span style=\"CURSOR: hand; color: #008200; \" onclick=\"window.external.ShowTempHornDlg('";

// The record is zeroed and at most 31 units are copied, so a longer nick is cut there.
RoomUserRecord User(const char16_t* name, LONG id = 42)
{
    RoomUserRecord user = {};
    user.userId = id;
    for (int i = 0; name[i] && i < 31; ++i)
        user.name[i] = name[i];
    return user;
}

struct Fixture {
    Fixture()
    {
        // 5028 and 5080 share one name, so only the title rule of the profile can tell them apart.
        // The name of 2099 is markup, for the escaping test.
        chat.props.props = {{2003, {u"玫瑰", u"Item\\2003.gif", u"朵"}}, {5028, {u"婚纱", u"ItemRv\\5028.gif", u"件"}},
                            {5080, {u"婚纱", u"ItemRv\\5080.gif", u"件"}}, {2099, {u"<b>", u"Item\\2099.gif", u"个"}}};
        // The only picture present. Its WS suffix belongs to kind 0, so kinds 2 and 3 of the same
        // gift are written without an image.
        chat.lists.files = {u"/app/Item\\2003WS.gif"};
    }
    CString Line(const ChatProfile& profile, StarCatalogue catalogue, DWORD prop, int kind, const RoomUserRecord& user,
                 int ownerPlain = 0)
    {
        RecordingPane pane;
        // The builder is new on each call, but chat is not: a role or visibility that a test sets
        // stays in force for its later lines.
        CStarLineBuilder builder(profile, chat.context, chat.state);
        builder.AddStarLine(catalogue, pane, prop, kind, kOrange, user, ownerPlain);
        EXPECT_LE(pane.lines.size(), 1u);
        return pane.lines.empty() ? CString() : pane.lines[0];
    }
    FakeChat chat;
};

TEST(StarLine, TitlesPicturesAndLinksInBothProfiles)
{
    Fixture f;
    const RoomUserRecord user = User(u"小美");
    const CString head = u"<div class=\"say\"><div>" + kFont + u"【系统消息】：</font>";

    // A plain viewer: the week star's fixed title and its picture, no relay link.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 0, user),
              head + u"<img src=\"/app/Item\\2003WS.gif\"/>" + kFont + kViewName +
                  u"小美</span>(42) 玫瑰天使进入房间</font></div></div>");
    // Month star and month champion take the gift's name; no picture file.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 2, user),
              head + kFont + kViewName + u"小美</span>(42) 玫瑰之星进入房间</font></div></div>");
    // Kind 3 puts 风云榜主 before the same title that kind 2 makes from the gift's name and 之星.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 3, user),
              head + kFont + kViewName + u"小美</span>(42) 风云榜主 玫瑰之星进入房间</font></div></div>");
    // An unknown kind: no picture, the default title without prefix.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 4, user),
              head + kFont + kViewName + u"小美</span>(42) 玫瑰之星进入房间</font></div></div>");
    // A gift outside the catalogue gives no line.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 1234, 0, user), CString());

    // A room manager gets the relay link; the chat bar hides the line with its
    // wrapper and does not underline the link.
    f.chat.viewer.role = 0x8;
    // The relay text repeats the announcement as plain text, with 热烈欢迎 in front and without the
    // spans around the name.
    EXPECT_EQ(f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 2, user),
              head + kFont + kViewName + u"小美</span>(42) 玫瑰之星进入房间</font> " + kViewRelay +
                  u"热烈欢迎小美(42) 玫瑰之星进入房间')\">转播</span></div></div>");
    // The line is still written, only not displayed; the wrapper accounts for the third closing
    // div.
    f.chat.state.othersVisible = 0;
    EXPECT_EQ(f.Line(ChatBarProfile(), StarCatalogue::Item, 2003, 2, user),
              u"<div name=\"notme\" style=\"display:none;\">" + head + kFont + kBarName +
                  u"小美</span>(42) 玫瑰之星进入房间</font> " + kBarRelay +
                  u"热烈欢迎小美(42) 玫瑰之星进入房间')\">转播</span></div></div></div>");
}

TEST(StarLine, RelayRightsOfTheViewer)
{
    // ownerPlain matters only to the room owner: it takes the link from 0x200000, while 0x4 and
    // 0x800 keep it.
    struct Case {
        DWORD role;
        int ownerPlain;
        bool link;
    } cases[] = {
        {0x200000, 0, true},  // room owner
        {0x200000, 1, false}, // room owner, plain
        {0x4, 1, true},       // system manager
        {0x0, 0, false},      // member
        {0x800, 1, true},     // VIP 5
    };
    for (const Case& c : cases) {
        Fixture f;
        f.chat.viewer.role = c.role;
        const CString line = f.Line(ChatViewProfile(), StarCatalogue::Item, 2003, 0, User(u"a"), c.ownerPlain);
        EXPECT_EQ(line.Find(u"转播") >= 0, c.link) << c.role << " " << c.ownerPlain;
    }
}

TEST(StarLine, TheSecondCatalogueNamesTheWeddingDressByProfile)
{
    // The second argument selects the bar when true. 5028 has a fixed title only in the view and
    // 5080 only in the bar; null means there is none, and the line then falls back to the gift's
    // name with 之星, as the Line checks below show.
    EXPECT_EQ(CString(FixedStarTitle(StarCatalogue::ItemRv, false, 5028, 0)), CString(u"婚纱"));
    EXPECT_EQ(FixedStarTitle(StarCatalogue::ItemRv, false, 5080, 0), nullptr);
    EXPECT_EQ(CString(FixedStarTitle(StarCatalogue::ItemRv, true, 5080, 0)), CString(u"婚纱"));
    EXPECT_EQ(FixedStarTitle(StarCatalogue::ItemRv, true, 5028, 0), nullptr);
    EXPECT_EQ(CString(FixedStarTitle(StarCatalogue::ItemRv, true, 3017, 3)), CString(u"风云榜主 月唇膏"));
    EXPECT_EQ(FixedStarTitle(StarCatalogue::Item, false, 3017, 0), nullptr);
    EXPECT_EQ(CString(FixedStarTitle(StarCatalogue::Item, true, 2022, 3)), CString(u"风云榜主 晕晕酒仙"));

    Fixture f;
    const RoomUserRecord user = User(u"b");
    // Searching from the id onwards tells 婚纱 apart from 婚纱之星, since the title must be followed at
    // once by 进入房间.
    EXPECT_GE(f.Line(ChatBarProfile(), StarCatalogue::ItemRv, 5080, 0, user).Find(u"(42) 婚纱进入房间"), 0);
    EXPECT_GE(f.Line(ChatBarProfile(), StarCatalogue::ItemRv, 5028, 0, user).Find(u"(42) 婚纱之星进入房间"), 0);
    EXPECT_GE(f.Line(ChatViewProfile(), StarCatalogue::ItemRv, 5028, 0, user).Find(u"(42) 婚纱进入房间"), 0);
}

TEST(StarLine, GiftNamesAndNicksAreTextAndTheRelayTextSurvivesItsScriptString)
{
    Fixture f;
    f.chat.viewer.role = 0x4;
    // In the visible text only the angle brackets of the nick are escaped; its quote, the &#39;
    // and the single backslash stay as they are.
    const CString line = f.Line(ChatViewProfile(), StarCatalogue::Item, 2099, 0, User(u"a'&#39;<i>\\"));
    EXPECT_GE(line.Find(u"a'&#39;&lt;i&gt;\\</span>(42) &lt;b&gt;之星进入房间"), 0);
    // A browser decodes entities in the attribute before running the script, so an untouched &#39;
    // would become a quote and end the string. Hence & turns into &amp;, the plain quote into
    // &prime;, and the backslash is doubled so that it does not escape what follows.
    EXPECT_GE(line.Find(u"ShowTempHornDlg('热烈欢迎a&prime;&amp;#39;&lt;i&gt;\\\\(42) &lt;b&gt;之星进入房间')"), 0)
       ;
}

} // namespace
