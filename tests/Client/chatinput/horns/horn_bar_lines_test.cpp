/*
 * Pins the exact HTML the horn line builders return for horn, system, manager, lucky, stage-info
 * and stage texts. Each table row runs against a fresh FakeHornBarHost, which answers for
 * pictures, links and the room, and the result is compared as UTF-8 with a string put together
 * from the shared pieces below. Most comparisons cover the whole line, so a changed space, quote
 * or attribute order in a builder fails here. The page template and catalogue path checks only
 * search for a fragment.
 */
#include "horn_bar_lines.h"

#include "fake_horn_bar_host.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const CString kIcon = u"<img src =\"/app/Item\\laba.gif\" width = \"16\" height = \"14\" />";
// Stops right after the '#', so the colour digits have to follow directly.
const CString kSpan = u"<span style=\" font-family:宋体; font-size:12px; color:#";
const CString kSkin = u"/app/Skins\\CorvixClient\\Main\\";

CString Badge(const char16_t* name)
{
    return u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"" + kSkin + name + u"\"/>";
}

// The colour must bring its own semicolon, as in "FF0000;", because only the closing quote and
// bracket are added after it.
CString Text(const CString& colour, const CString& body)
{
    return u"<div class=\"text\">" + kSpan + colour + u"\">" + body + u"</span></div>";
}

TEST(HornBarLines, HornLines)
{
    // Kinds 3 and 5 split the text at the first line break into a head with the sender and a body,
    // while -1 puts the whole text in the body. The CR and LF each turn into a space, which is why
    // an expected head ends in two spaces after the colon.
    struct Case {
        const char* name;
        const char16_t* text;
        // A COLORREF keeps red in its lowest byte, so the digits come out reversed: 0x123456 is
        // written as 563412. 0xFFFBF6 would be F6FBFF, the Classic page's own background, on which
        // the text could not be seen, so black is expected instead.
        COLORREF colour;
        int kind;
        // The top byte of the role holds the host level: 0x0C000000 gives 12 and the picture
        // zb12.gif, while level 5 gets none. The bit 0x400000 gives a SuperManager badge, and
        // there the sender id decides between the two pictures: 999 gets the Plus one, 1000 the
        // plain one.
        DWORD roomId, role, senderId;
        CString expected;
    } cases[] = {
        {"head without a room, sender kept in the head, face in the body", u"张三:\r\n你好 :0A01", 0x0000FF, 3, 0, 0,
         1234,
         u"<div class = \"head\">" + kIcon + u"张三:  </div>" +
             Text(u"FF0000;", u"你好 <img class=\"img\" src=\"/app/Face\\a01.gif\"/>")},
        {"a room id is the head's title, right behind the class", u"a:\r\nb", 0, 3, 123, 0, 1234,
         u"<div class = \"head\"title=123>" + kIcon + u"a:  </div>" + Text(u"000000;", u"b")},
        {"plain line: markup blanked, panel colour turned black", u"a<b>&c\td", 0xFFFBF6, -1, 0, 0, 0,
         Text(u"000000;", u"a b  c d")},
        {"short face and letter code stay text", u":0A0B :0A", 0x123456, -1, 0, 0, 0,
         Text(u"563412;", u":0A0B :0A")},
        {"VIP6 marker in the sender", u"userflag=4096;李四:\r\nhi", 0, 5, 0, 0, 1234,
         u"<div class = \"head\">" + kIcon + Badge(u"KingCap.gif") + u"李四:  </div>" + Text(u"000000;", u"hi")},
        {"markers 0 and 4 (a system manager) leave nothing", u"userflag=0;userflag=4;王:\r\nx", 0, 3, 0, 0, 1234,
         u"<div class = \"head\">" + kIcon + u"王:  </div>" + Text(u"000000;", u"x")},
        {"VIP7 sender 999", u"v:\r\nx", 0, 3, 0, 0x400000, 999,
         u"<div class = \"head\">" + kIcon + Badge(u"SuperManagerPlus.gif") + u"v:  </div>" + Text(u"000000;", u"x")},
        {"VIP7 sender 1000", u"v:\r\nx", 0, 3, 0, 0x400000, 1000,
         u"<div class = \"head\">" + kIcon + Badge(u"SuperManager.gif") + u"v:  </div>" + Text(u"000000;", u"x")},
        {"a still host level earns no badge", u"v:\r\nx", 0, 3, 0, 0x05000000, 1000,
         u"<div class = \"head\">" + kIcon + u"v:  </div>" + Text(u"000000;", u"x")},
        {"an animated host level does", u"v:\r\nx", 0, 3, 0, 0x0C000000, 1000,
         u"<div class = \"head\">" + kIcon + Badge(u"zb12.gif") + u"v:  </div>" + Text(u"000000;", u"x")},
    };
    for (const Case& c : cases) {
        FakeHornBarHost host;
        // The null font leaves the span at its default face and 12px, which is what kSpan spells
        // out.
        const CString line = BuildHornLine(host, HornBarLook::Classic, {c.text, c.colour, nullptr, c.kind}, c.roomId,
                                           c.role, c.senderId);
        EXPECT_EQ(U8(line), U8(c.expected)) << c.name;
    }
}

TEST(HornBarLines, FontStyleOfTheSpan)
{
    FakeHornBarHost host;
    LOGFONTW font = {};
    font.lfHeight = 14;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    // Four bytes are just the two characters; the terminator comes from the zeroed LOGFONTW.
    std::memcpy(font.lfFaceName, u"黑体", 4);
    EXPECT_EQ(U8(BuildHornLine(host, HornBarLook::Classic, {u"x", 0xFF, &font, -1}, 0, 0, 0)),
              U8(u"<div class=\"text\"><span style=\" font-family:黑体; font-size:14px; "
                 u"color:#FF0000;font-weight:bold;text-decoration:underline;\"><em>x</em></span></div>"));
    // A face that could leave the style attribute is not written.
    std::memcpy(font.lfFaceName, u"a\";x", 10);
    // The ten bytes copied above include the terminator, so nothing of the earlier face remains.
    // With height 0, weight 400 and a refused face, the span must fall back to the same defaults
    // as with no font at all.
    font.lfHeight = 0;
    font.lfWeight = 400;
    font.lfItalic = font.lfUnderline = 0;
    EXPECT_EQ(U8(BuildHornLine(host, HornBarLook::Classic, {u"x", 0xFF, &font, -1}, 0, 0, 0)),
              U8(Text(u"FF0000;", u"x")));
}

TEST(HornBarLines, OutsideAddressesLinkedOnceEach)
{
    // Ends inside the quoted script argument, so each expectation goes on with the address, closes
    // the call and then repeats the address as the visible text.
    const CString open = u"<span style=\"CURSOR: hand; color: #000000;  text-decoration:underline;\" "
                         u"onclick=\"window.external.Link('";
    FakeHornBarHost host;
    // Only the first occurrence becomes a link; the second stays as plain text.
    const CString twice = BuildHornLine(host, HornBarLook::Classic,
                                        {u"看www.ostrel.example和www.ostrel.example", 0, nullptr, -1}, 0, 0, 0);
    EXPECT_EQ(U8(twice), U8(Text(u"000000;", u"看" + open + u"www.ostrel.example')\">www.ostrel.example</span>和"
                                                   u"www.ostrel.example")));
    // The longer address of an overlap is the link; each address once.
    const CString both = BuildHornLine(
        host, HornBarLook::New,
        {u"www.ostrel.example:8080/bbs 与 www.ostrel.example:8080/bbs 与 www.ostrel.example", 0, nullptr, -1}, 0, 0,
        0);
    // The New look differs from Classic only in the link colour. In the text above, the second
    // long address stays plain and the short address inside it is not linked either; the short one
    // gets its link where it stands alone at the end.
    CString purple = open;
    purple.Replace(u"#000000", u"#c807d9");
    EXPECT_EQ(U8(both), U8(Text(u"000000;", purple + u"www.ostrel.example:8080/bbs')\">www.ostrel.example:8080/bbs"
                                                     u"</span> 与 www.ostrel.example:8080/bbs 与 " +
                                                     purple + u"www.ostrel.example')\">www.ostrel.example</span>")));
    // An address from the settings cannot end the script's string.
    host.links = {u"a'b"};
    // The quote is replaced only within the script argument; the visible text keeps it as typed.
    EXPECT_EQ(U8(BuildHornLine(host, HornBarLook::Classic, {u"a'b", 0, nullptr, -1}, 0, 0, 0)),
              U8(Text(u"000000;", open + u"a&prime;b')\">a'b</span>")));
}

TEST(HornBarLines, SystemLines)
{
    // A system line has its own three-part frame of top picture, centre and bottom picture. The
    // rows below therefore give only the content between top and bottom.
    const CString top = u"<div class=\"text01\"><div class=\"text01_top\"><img src=\"" + kSkin +
                        u"hornbar_sysmsg_top.gif\"></img></div><div class=\"text01_cen\">" + kSpan + u"000000;\">";
    const CString bottom = u"</span></div><div class=\"text01_buttom\"><img src=\"" + kSkin +
                           u"hornbar_sysmsg_bottom.gif\"></img></div></div>";
    // Markup survives only between a pair of ZWHTML tags, and even there a script goes together
    // with its content, while an element with an event attribute loses just the attribute. Without
    // the closing tag every bracket turns into a space, so "<ZWHTML><b>" leaves two spaces before
    // the b. "userflag=1" is itself ten characters long, so at the very end of a text it is not
    // taken as a marker.
    struct Case {
        const char* name;
        const char16_t* text;
        int kind;
        CString content;
    } cases[] = {
        {"island markup takes effect", u"x<ZWHTML><b>y</b></ZWHTML>z", -1, u"x<b>y</b>z"},
        {"island scripts and events are dropped",
         u"<ZWHTML><script>alert(1)</script><b onclick=\"window.external.Link('x')\">y</b></ZWHTML>", -1,
         u"<b>y</b>"},
        {"one tag alone: all escaped", u"x<ZWHTML><b>y", -1, u"x ZWHTML  b y"},
        {"sender cut from a horn", u"系统:\r\n内容:0A01", 3,
         u"内容<img class=\"img\" src=\"/app/Face\\a01.gif\"/>"},
        {"a marker within ten characters of the end is text", u"看userflag=1", -1, u"看userflag=1"},
        {"a marker without its semicolon ends the scan", u"看userflag=5 没有分号了", -1,
         u"看userflag=5 没有分号了"},
        {"VIP7 badge is always the plain one", u"userflag=4194304;甲", -1, Badge(u"SuperManager.gif") + u"甲"},
    };
    for (const Case& c : cases) {
        FakeHornBarHost host;
        EXPECT_EQ(U8(BuildSystemLine(host, {c.text, 0, nullptr, c.kind})), U8(top + c.content + bottom)) << c.name;
    }
}

TEST(HornBarLines, ManagerLuckyAndStageInfoLines)
{
    FakeHornBarHost host;
    auto head = [](const char16_t* picture) {
        return u"<div class = \"head\"><img src =\"" + kSkin + picture + u"\" width=\"76\" height=\"19\" /></div>";
    };
    // With kind 3 the sender is cut and the picture put in front, but the body stands bare:
    // neither the text div nor the colour 0xFF shows up in the result.
    EXPECT_EQ(U8(BuildManagerLine(host, {u"管:\r\n注意<b>", 0xFF, nullptr, 3})),
              U8(head(u"hornbar_manager_msg.gif") + u"注意 b "));
    // With kind -1 there is no picture and the sender stays, its line break turned into two
    // spaces.
    EXPECT_EQ(U8(BuildManagerLine(host, {u"管:\r\n注意", 0xFF, nullptr, -1})), U8(u"管:  注意"));
    EXPECT_EQ(U8(BuildLuckyLine(host, {u":\r\n恭喜", 0, nullptr, 5})),
              U8(head(u"hornbar_lucky_msg.gif") + Text(u"000000;", u"恭喜")));
    // This text has no line break and so no sender to cut; it must come through whole even with
    // kind 3.
    EXPECT_EQ(U8(BuildStageInfoLine(host, {u"没有发言人", 0, nullptr, 3})),
              U8(head(u"hornbar_stageinfo_msg.gif") + Text(u"000000;", u"没有发言人")));
}

TEST(HornBarLines, StageLines)
{
    // 2067 is a prop the fake host has a picture for; prop 9 in the table is one it does not know.
    const CString picture = u"<img src =\"/app/Item\\2067.gif\" width = \"60\" height = \"60\" />";
    const CString head = u"<div class = \"head\"><img src =\"" + kSkin +
                         u"hornbar_stage_msg.gif\" width=\"76\" height=\"19\" /></div>";
    // The link text and title are the same in both looks; the colour and the room number are what
    // vary.
    auto link = [](const char16_t* colour, int room) {
        return FormatText(u"<span style=\"CURSOR: hand; color: %s; text-decoration:underline;\" title  = \"进入房间\" "
                          u"onclick=\"window.external.EnterRoom('%d')\">进入房间</span>",
                          colour, room);
    };
    struct Case {
        const char* name;
        bool hasRoom;
        // The link needs a room window, a room id other than 0 and a room other than the host's
        // own, which is 100 here. The picture needs the room window and a known prop, whichever
        // room is named, so room 0 still shows it.
        DWORD propId, roomId;
        HornBarLook look;
        CString expected;
    } cases[] = {
        {"the own room has no link", true, 2067, 100, HornBarLook::Classic,
         head + u"<div class=\"text\">" + picture + kSpan + u"000000;\">礼物</span></div>"},
        {"another room has one", true, 2067, 200, HornBarLook::Classic,
         head + u"<div class=\"text\">" + picture + kSpan + u"000000;\">礼物" + link(u"#000000", 200) + u"</span></div>"},
        {"purple in the new bar, unknown prop without picture", true, 9, 200, HornBarLook::New,
         head + u"<div class=\"text\">" + kSpan + u"000000;\">礼物" + link(u"#c807d9", 200) + u"</span></div>"},
        {"room 0 names no room", true, 2067, 0, HornBarLook::Classic,
         head + u"<div class=\"text\">" + picture + kSpan + u"000000;\">礼物</span></div>"},
        {"no room window: neither picture nor link", false, 2067, 200, HornBarLook::Classic,
         head + u"<div class=\"text\">" + kSpan + u"000000;\">礼物</span></div>"},
    };
    for (const Case& c : cases) {
        FakeHornBarHost host;
        // Set before the build, since the builder asks the host for the picture and the room while
        // it puts the line together.
        host.hasRoom = c.hasRoom;
        EXPECT_EQ(U8(BuildStageLine(host, c.look, {u":\r\n礼物", 0, nullptr, 3}, c.propId, c.roomId)),
                  U8(c.expected))
            << c.name;
    }
    // A catalogue picture path is an attribute value.
    FakeHornBarHost host;
    // The quote in the path has to come out as an entity, or it would close the src attribute
    // early.
    host.props[5] = u"Item\\a\"b.gif";
    EXPECT_NE(U8(BuildStageLine(host, HornBarLook::Classic, {u"x", 0, nullptr, -1}, 5, 100)).find("a&quot;b.gif"),
              std::string::npos);
}

TEST(HornBarLines, PageTemplates)
{
    // This is the colour that HornLines expects to be turned black as a text colour; the two have
    // to change together.
    EXPECT_NE(U8(HornBarPageTemplate(HornBarLook::Classic)).find("margin:0; background:#f6fbff;}"), std::string::npos);
    EXPECT_NE(U8(HornBarPageTemplate(HornBarLook::New)).find("margin:0; background:#f8f4fb;}"), std::string::npos);
}

} // namespace
