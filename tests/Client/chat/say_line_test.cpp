/*
 * Pins the exact HTML that the say-line builder writes for chat lines and automatic replies, under
 * the view profile and the bar profile. Fixture fills a fake chat with six users, lets the builder
 * write into a recording pane and returns the HTML, or an empty string when nothing was written.
 * Expected strings are put together from the constants and span helpers at the top, so changing
 * one space in a helper affects many rows. The tables of lines make a new Fixture for each row, so
 * no row sees another row's changes.
 */
#include "say_line_builder.h"

#include "fake_chat_context.h"
#include "recording_pane.h"

#include <gtest/gtest.h>

namespace {

// A COLORREF keeps red in its lowest byte: 0x00563412 is red 12, green 34, blue 56, which gives
// the #123456 in kFont.
const COLORREF kColour = 0x00563412;
const CString kOpen = u"<div class=\"say\">";
const CString kFont = u"<font style=\" font-family:宋体; font-size:12px; color:#123456;\">";
// Closes the font of the text before the time opens its own. The time is part of the compared
// string, so the rows hold only while the fake chat reports 09:05:03.
const CString kEnd = u"</font><font style=\" font-family:宋体; font-size:12px; color:#000\"> (09:05:03)</font></div>";
// The speaker's badge ends in "/> and the addressee's, below, in " /> with a space. Lines are
// compared character by character, so the two can't be merged.
const CString kVip1 = u"<img src=\"/app/Skins\\CorvixClient\\Main\\vip1.gif\"/> ";
const CString kVip1To = u"<img src=\"/app/Skins\\CorvixClient\\Main\\vip1.gif\" /> ";
const CString kMember = u"<span style=\"color:#7e29be\">[普通会员]</span>";
// The bar's label keeps this colour in whispers too, where the names around it turn pink.
const CString kBarMember = u"<span style=\"color:#c807d9\">[普通会员]</span>";
const CString kAll = u"<span><a class=\"name02\">所有人</a></span>";
const CString kPinkTo = u"<span style=\"color:#ff007e\">  对 </span>";
const CString kWhisper = u"<span style=\"color:#ff007e\"> 悄悄的说：</span>";

// The part up to the colon after 说 is a header that the builder replaces. Names are looked up by
// id and not taken from it: this text sent by kPlain is expected to show 李四. In the body, :0A01
// turns into the picture a01.gif.
const char16_t kToAll[] = u"张三 说： 你好:0A01";
const char16_t kToOne[] = u"张三 对： 李四 说： 嗨";
const char16_t kSecret[] = u"张三 对： 我自己 悄悄地说： 秘密";

// Ids of the users in Fixture. kAbsent has no entry there, so it stands for a user whose record
// can't be found.
enum User : DWORD {
    kViewer = 100,
    kRanked = 200,    // VIP 1
    kPlain = 300,     // no rank
    kHidden = 400,    // invisible system manager
    kHiddenVip = 500, // invisible VIP 7
    kGoldenMic = 600,
    kAbsent = 900,
};

// Returns only the opening tag; callers add the name and the closing tag. The id goes in three
// times, for the title and the two script calls, and is cast to int to match %d.
CString ViewSpan(DWORD id)
{
    const int n = static_cast<int>(id);
    return FormatText(u"<span style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\" "
                      u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                      n, n, n);
}

// The addressee's tag differs from ViewSpan in two places: two spaces after span, and no space
// before oncontextmenu. Both are part of the expected output.
CString ViewToSpan(DWORD id)
{
    const int n = static_cast<int>(id);
    return FormatText(u"<span  style=\"CURSOR: hand\" title=%d onclick=\"window.external.SelectUser('%d')\""
                      u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                      n, n, n);
}

// Both formats take the colour and then the id three times, in the same order, so one argument
// list serves either. The addressee form has the same two spacing differences as ViewToSpan.
// Automatic replies in the bar use the speaker's form for the addressee too, so those rows leave
// the flag out.
CString BarSpan(const char16_t* colour, DWORD id, bool addressee = false)
{
    const int n = static_cast<int>(id);
    return FormatText(addressee ? u"<span  style=\"CURSOR: hand;text-decoration:underline;color:%s\" title=%d "
                                  u"onclick=\"window.external.SelectUser('%d')\"oncontextmenu=\"window.external.ShowMenu('%d')\">"
                                : u"<span style=\"CURSOR: hand;text-decoration:underline;color:%s\" title=%d "
                                  u"onclick=\"window.external.SelectUser('%d')\" oncontextmenu=\"window.external.ShowMenu('%d')\">",
                      colour, n, n, n);
}

CString Span(const char16_t* colour, const CString& inner)
{
    return CString(u"<span style=\"color:") + colour + u"\">" + inner + u"</span>";
}

struct Fixture {
    explicit Fixture(const ChatProfile& profile) : builder(profile, chat.context)
    {
        // The second value is a mask of role bits. 0x2 gives kRanked the vip1 badge. 0x84 is 0x80
        // with 0x4, and 0x400080 is 0x80 with 0x400000; 0x80 hides a user only together with such
        // a rank bit, as HiddenUserRule shows.
        chat.users.users = {
            {kViewer, {u"我自己", 0, 0}},       {kRanked, {u"张三", 0x2, 0}},
            {kPlain, {u"李四", 0, 0}},          {kHidden, {u"神", 0x84, 0}},
            {kHiddenVip, {u"王五", 0x400080, 0}}, {kGoldenMic, {u"金麦", 0x40000000, 0}},
        };
        // The number in a colour bar message indexes this list from zero. Item 0 is empty and
        // gives a line without a picture, item 1 expands to both of its pictures, and 2 is past
        // the end, so no line is written.
        chat.settings.colorBars = {u"", u"<img src=\"colorbar\\1.gif\"/><img src=\"colorbar\\1b.gif\"/>"};
    }
    // The line written, or empty when the builder wrote none (and said so).
    CString Say(const CString& text, DWORD sender, DWORD target, int kind, const LOGFONTW* font = nullptr)
    {
        RecordingPane pane;
        const bool wrote = builder.AddSayLine(pane, text, kColour, font, sender, target, kind);
        return Written(pane, wrote);
    }
    CString Reply(const CString& text, DWORD sender, DWORD target, int kind, const LOGFONTW* font = nullptr)
    {
        RecordingPane pane;
        const bool wrote = builder.AddAutoReplyLine(pane, text, kColour, font, sender, target, kind);
        return Written(pane, wrote);
    }
    // Checks that the builder's return value agrees with the pane: true with one line, false with
    // none. EXPECT_EQ lets the test run on after a failure, so the empty check is still needed
    // before element 0 is read.
    static CString Written(const RecordingPane& pane, bool wrote)
    {
        EXPECT_EQ(pane.lines.size(), wrote ? 1u : 0u);
        if (pane.lines.empty())
            return CString();
        EXPECT_EQ(pane.modes[0], 0);
        return pane.lines[0];
    }
    // Must stay above builder: members are initialised in the order of declaration, and builder is
    // constructed from chat.context.
    FakeChat chat;
    CSayLineBuilder builder;
};

struct Case {
    const char* name;
    const char16_t* text;
    DWORD sender;
    DWORD target;
    // In these tables 256 is a whisper and 261 a colour bar, while -1 and 257 both give an
    // ordinary public line. With sender 0, a 261 message is treated as plain text.
    int kind;
    CString expected;
};

} // namespace

TEST(SayLines, GoldenLinesOfTheView)
{
    // The text starts with a space because the header is cut right after the colon, and the space
    // that follows it stays.
    const CString hello = kFont + u" 你好<img class=\"img\" src=\"/app/Face\\a01.gif\"/>" + kEnd;
    // A missing speaker or addressee drops the line, but sender 0 is a case of its own: the text
    // is written without any names. The viewer appears as 您 with no id and no member label, except
    // in a colour bar of their own, which shows the name and (100) in pink. A hidden user keeps an
    // empty clickable span carrying the id, followed by 神秘人. A colour bar message without a number
    // still gives a line, whereas a number outside the list or too long to convert gives none.
    const Case cases[] = {
        {"ranked to everyone", kToAll, kRanked, 0, -1,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + kAll + u" 说：" + hello},
        {"ranked to an unranked user", kToOne, kRanked, kPlain, 257,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + kMember + ViewToSpan(kPlain) + u"<a class=\"name02\">李四</a></span> 说：" + kFont + u" 嗨" +
             kEnd},
        {"ranked whispers to the viewer", kSecret, kRanked, kViewer, 256,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\" style=\"color:#ff007e\">张三</a></span>" +
             Span(u"#ff007e", u"(200)") + kPinkTo + ViewToSpan(kViewer) + u"<a class=\"name01\" >您</a></span>" +
             kWhisper + kFont + u" 秘密" + kEnd},
        {"unranked whisper is dropped", kSecret, kPlain, kViewer, 256, CString()},
        {"unranked to everyone is labelled", kToAll, kPlain, 0, -1,
         kOpen + kMember + ViewSpan(kPlain) + u"<a class=\"name02\">李四</a></span>" + Span(u"#7e29be", u"(300)") +
             u"  对 " + kAll + u" 说：" + hello},
        {"the viewer to everyone", kToAll, kViewer, 0, -1,
         kOpen + ViewSpan(kViewer) + u"<a class=\"name01\" >您</a></span>  对 " + kAll + u" 说：" + hello},
        {"the viewer whispers", kSecret, kViewer, kRanked, 256,
         kOpen + ViewSpan(kViewer) + u"<a class=\"name01\" >您</a></span>" + kPinkTo + kVip1To + ViewToSpan(kRanked) + u"<a class=\"name02\" style=\"color:#ff007e\">张三</a></span>" +
             kWhisper + kFont + u" 秘密" + kEnd},
        {"hidden speaker", kToAll, kHidden, 0, -1,
         kOpen + ViewSpan(kHidden) + u"</span>" + Span(u"#7e29be", u"神秘人") + u"  对 " + kAll + u" 说：" + hello},
        {"hidden speaker whispers", kSecret, kHiddenVip, kViewer, 256,
         kOpen + ViewSpan(kHiddenVip) + u"</span>" + Span(u"#ff007e", u"神秘人") + kPinkTo + ViewToSpan(kViewer) +
             u"<a class=\"name01\" >您</a></span>" + kWhisper + kFont + u" 秘密" + kEnd},
        {"hidden addressee", kToOne, kRanked, kHidden, -1,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + ViewToSpan(kHidden) + u"</span>" + Span(u"#7e29be", u"神秘人") + u" 说：" + kFont + u" 嗨" +
             kEnd},
        {"colour bar of the viewer", u"我自己 说： <number>1<number>", kViewer, 0, 261,
         kOpen + ViewSpan(kViewer) + u"<a class=\"name01\">我自己</a></span>" + Span(u"#ff007e", u"(100)") +
             u"  对 " + kAll + u" 说：" +
             u"<img src=\"/app/colorbar\\1.gif\"/><img src=\"/app/colorbar\\1b.gif\"/>"},
        {"colour bar of another", u"张三 说： <number> 1<number>", kRanked, 0, 261,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + kAll + u" 说：" + u"<img src=\"/app/colorbar\\1.gif\"/><img src=\"/app/colorbar\\1b.gif\"/>"},
        {"colour bar to one user", u"张三 对： 李四 说： <number>0<number>", kRanked, kPlain, 261,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + kMember + ViewToSpan(kPlain) + u"<a class=\"name02\">李四</a></span> 说："},
        {"colour bar beyond the items", u"<number>2<number>", kRanked, 0, 261, CString()},
        {"colour bar below the items", u"<number>-1<number>", kRanked, 0, 261, CString()},
        {"colour bar number too long", u"<number>99999999999999999999<number>", kRanked, 0, 261, CString()},
        {"colour bar without a number", u"张三 说： 彩条", kRanked, 0, 261,
         kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" + Span(u"#7e29be", u"(200)") +
             u"  对 " + kAll + u" 说："},
        {"absent speaker", kToAll, kAbsent, 0, -1, CString()},
        {"absent addressee", kToOne, kRanked, kAbsent, -1, CString()},
        {"no speaker", kToAll, 0, 0, -1, kOpen + kFont + u" 你好<img class=\"img\" src=\"/app/Face\\a01.gif\"/>" + kEnd},
        {"no speaker, colour bar as text", u"<number>1<number>", 0, 0, 261, kOpen + kFont + u" number 1 number " + kEnd},
    };
    for (const Case& c : cases) {
        Fixture f(ChatViewProfile());
        EXPECT_EQ(f.Say(c.text, c.sender, c.target, c.kind).str(), c.expected.str()) << c.name;
    }
}

TEST(SayLines, GoldenLinesOfTheBar)
{
    const CString hello = kFont + u" 你好<img class=\"img\" src=\"/app/Face\\a01.gif\"/>" + kEnd;
    // Pink marks both sides of a whisper and also the viewer's own name in public lines; purple is
    // used for the other names.
    const char16_t* pink = u"#ff007e";
    const char16_t* purple = u"#c807d9";
    // Unlike the view, the bar writes names without an anchor and gives a hidden user no clickable
    // span, so the id does not appear. It also labels the viewer as an ordinary member when they
    // are the addressee of a whisper, though not when they speak.
    const Case cases[] = {
        {"ranked to everyone", kToAll, kRanked, 0, -1,
         kOpen + kVip1 + BarSpan(purple, kRanked) + u"张三</span>" + Span(purple, u"(200)") + u"  对 " + kAll +
             u" 说：" + hello},
        {"ranked to an unranked user", kToOne, kRanked, kPlain, 257,
         kOpen + kVip1 + BarSpan(purple, kRanked) + u"张三</span>" + Span(purple, u"(200)") + u"  对 " + kBarMember +
             BarSpan(purple, kPlain, true) + u"李四</span> 说：" + kFont + u" 嗨" + kEnd},
        {"ranked whispers to the viewer, who is labelled", kSecret, kRanked, kViewer, 256,
         kOpen + kVip1 + BarSpan(pink, kRanked) + u"张三</span>" + Span(pink, u"(200)") + kPinkTo + kBarMember +
             BarSpan(pink, kViewer, true) + u"您</span>" + kWhisper + kFont + u" 秘密" + kEnd},
        {"unranked whisper is dropped", kSecret, kPlain, kViewer, 256, CString()},
        {"unranked to everyone is labelled", kToAll, kPlain, 0, -1,
         kOpen + kBarMember + BarSpan(purple, kPlain) + u"李四</span>" + Span(purple, u"(300)") + u"  对 " + kAll +
             u" 说：" + hello},
        {"the viewer to everyone", kToAll, kViewer, 0, -1,
         kOpen + BarSpan(pink, kViewer) + u"您</span>  对 " + kAll + u" 说：" + hello},
        {"colour bar of the viewer", u"我自己 说： <number>1<number>", kViewer, 0, 261,
         kOpen + BarSpan(pink, kViewer) + u"我自己</span>" + Span(pink, u"(100)") + u"  对 " + kAll + u" 说：" +
             u"<img src=\"/app/colorbar\\1.gif\"/><img src=\"/app/colorbar\\1b.gif\"/>"},
        {"hidden speaker", kToAll, kHidden, 0, -1, kOpen + Span(purple, u"神秘人") + u"  对 " + kAll + u" 说：" + hello},
        {"hidden speaker whispers", kSecret, kHiddenVip, kViewer, 256,
         kOpen + Span(pink, u"神秘人") + kPinkTo + kBarMember + BarSpan(pink, kViewer, true) + u"您</span>" + kWhisper +
             kFont + u" 秘密" + kEnd},
        {"hidden addressee", kToOne, kRanked, kHidden, -1,
         kOpen + kVip1 + BarSpan(purple, kRanked) + u"张三</span>" + Span(purple, u"(200)") + u"  对 " +
             Span(purple, u"神秘人") + u" 说：" + kFont + u" 嗨" + kEnd},
        {"absent addressee", kToOne, kRanked, kAbsent, -1, CString()},
    };
    for (const Case& c : cases) {
        Fixture f(ChatBarProfile());
        EXPECT_EQ(f.Say(c.text, c.sender, c.target, c.kind).str(), c.expected.str()) << c.name;
    }
}

TEST(SayLines, BarMarksTheHostInsteadOfABadge)
{
    const CString host = Span(u"#c807d9", u"[主播]");
    Fixture f(ChatBarProfile());
    // The mark follows the host's id, whichever side of the line that user is on. Here the speaker
    // shows it in place of vip1. The fixture is shared by both checks, so the later assignment
    // moves the mark to the addressee and the speaker's badge comes back.
    f.chat.room.hostId = kRanked;
    EXPECT_EQ(f.Say(kToOne, kRanked, kPlain, -1).str(),
              (kOpen + host + BarSpan(u"#c807d9", kRanked) + u"张三</span>" + Span(u"#c807d9", u"(200)") + u"  对 " +
               kBarMember + BarSpan(u"#c807d9", kPlain, true) + u"李四</span> 说：" + kFont + u" 嗨" + kEnd)
                  .str());
    // An unranked host is no ordinary member.
    f.chat.room.hostId = kPlain;
    EXPECT_EQ(f.Say(kToOne, kRanked, kPlain, -1).str(),
              (kOpen + kVip1 + BarSpan(u"#c807d9", kRanked) + u"张三</span>" + Span(u"#c807d9", u"(200)") + u"  对 " +
               host + BarSpan(u"#c807d9", kPlain, true) + u"李四</span> 说：" + kFont + u" 嗨" + kEnd)
                  .str());
}

TEST(SayLines, HiddenUserRule)
{
    struct Rule {
        const char* name;
        DWORD role;
        DWORD viewerRole;
        // Goes into the viewer's exFlags, a mask separate from the role: the VIP-4 viewer has role
        // 0 and only 0x400 here.
        DWORD viewerFlags;
        bool hidden;
    };
    // Being hidden depends on both sides. 0x84 stays hidden even from a viewer with the same role,
    // while 0xC4, which is 0x84 plus 0x40, is shown to a viewer with just 0x4. So an extra bit on
    // the user can make them visible to more viewers. The last row has 0x80 without a rank bit,
    // and nobody is hidden.
    const Rule rules[] = {
        {"visible system manager", 0x4, 0, 0, false},
        {"invisible system manager", 0x84, 0x84, 0, true},
        {"invisible patrol manager to a plain viewer", 0xC4, 0, 0, true},
        {"invisible patrol manager to a system manager", 0xC4, 0x4, 0, false},
        {"invisible VIP 7 to a plain viewer", 0x400080, 0, 0, true},
        {"invisible VIP 6 to a VIP-4 viewer", 0x1080, 0, 0x400, false},
        {"invisible VIP 7 to a patrol manager", 0x400080, 0x44, 0, false},
        {"invisible system manager VIP 7 to a plain viewer", 0x400084, 0, 0, true},
        {"invisible bit on a plain user", 0x80, 0, 0, false},
    };
    for (const Rule& r : rules) {
        FakeChatViewer viewer;
        viewer.role = r.viewerRole;
        viewer.exFlags = r.viewerFlags;
        EXPECT_EQ(IsHiddenUser(r.role, viewer), r.hidden) << r.name;
    }
}

TEST(SayLines, WithoutRoomWindowOnlyTheText)
{
    Fixture f(ChatViewProfile());
    // Cleared after the builder was constructed, so this passes only if the builder looks at the
    // context's room when it writes a line.
    f.chat.context.room = nullptr;
    EXPECT_EQ(f.Say(kToOne, kRanked, kPlain, -1).str(), (kOpen + kFont + u" 嗨" + kEnd).str());
    // The view table drops this same unranked whisper. Without a room window the rank rule does
    // not apply and the text is written.
    EXPECT_EQ(f.Say(kSecret, kPlain, kViewer, 256).str(), (kOpen + kFont + u" 秘密" + kEnd).str());
}

TEST(SayLines, TextColourFontAndFilter)
{
    struct Style {
        const char* name;
        const ChatProfile& profile;
        // Used as the pixel size as it stands, so 14 gives 14px; zero falls back to 12px.
        LONG height;
        // Bold starts at 700: 699 adds nothing to the style, 700 adds font-weight.
        LONG weight;
        // Italic text is wrapped in an em element that repeats the colour, inside the font
        // element.
        BYTE italic;
        BYTE underline;
        // An empty face falls back to 宋体.
        const char16_t* face;
        // 0x00FFF8F0 is red F0, green F8, blue FF. Text in that colour would vanish into the
        // background, so it is written as #000000.
        COLORREF colour;
        // Markup and control characters are replaced one for one by spaces: <b>"x" becomes a
        // space, b, two spaces, x and a space, and \r\n becomes two spaces. The view also blanks
        // the ampersand, so &amp; leaves amp; behind, while the bar leaves it whole.
        const char16_t* text;
        CString expected;
    };
    const CString say = kOpen + kVip1 + ViewSpan(kRanked) + u"<a class=\"name02\">张三</a></span>" +
                        Span(u"#7e29be", u"(200)") + u"  对 " + kAll + u" 说：";
    const CString barSay = kOpen + kVip1 + BarSpan(u"#c807d9", kRanked) + u"张三</span>" + Span(u"#c807d9", u"(200)") +
                           u"  对 " + kAll + u" 说：";
    const Style styles[] = {
        {"weight 699 is not bold", ChatViewProfile(), 14, 699, 0, 0, u"黑体", kColour, u"张三 说： a",
         say + u"<font style=\" font-family:黑体; font-size:14px; color:#123456;\"> a" + kEnd},
        {"bold, italic, underlined", ChatViewProfile(), 0, 700, 1, 1, u"", kColour, u"张三 说： a",
         say + u"<font style=\" font-family:宋体; font-size:12px; color:#123456;font-weight:bold;"
               u"text-decoration:underline;\"><em style=\" color:#123456;\"> a</em>" + kEnd},
        {"the bar never underlines", ChatBarProfile(), 12, 0, 0, 1, u"宋体", kColour, u"张三 说： a",
         barSay + kFont + u" a" + kEnd},
        {"background colour becomes black", ChatViewProfile(), 12, 0, 0, 0, u"宋体", 0x00FFF8F0, u"张三 说： a",
         say + u"<font style=\" font-family:宋体; font-size:12px; color:#000000;\"> a" + kEnd},
        {"markup and control characters blanked", ChatViewProfile(), 12, 0, 0, 0, u"宋体", kColour,
         u"张三 说： <b>\"x\"&amp;\ty\r\nz", say + kFont + u"  b  x  amp; y  z" + kEnd},
        {"the bar keeps ampersands", ChatBarProfile(), 12, 0, 0, 0, u"宋体", kColour, u"张三 说： <b>&amp;",
         barSay + kFont + u"  b &amp;" + kEnd},
        {"filtered words", ChatViewProfile(), 12, 0, 0, 0, u"宋体", kColour, u"张三 说： 坏话和脏话",
         say + kFont + u" ***和***" + kEnd},
    };
    for (const Style& s : styles) {
        Fixture f(s.profile);
        // A filtered word becomes three asterisks whatever its length, so two characters turn into
        // three. The empty entry must match nothing; the expected texts of the other rows would
        // change if it did.
        f.chat.settings.words = {u"坏话", u"脏话", u""};
        LOGFONTW font = {};
        font.lfHeight = s.height;
        font.lfWeight = s.weight;
        font.lfItalic = s.italic;
        font.lfUnderline = s.underline;
        // Copies no terminator; the zeroed font supplies it, so a face must stay shorter than the
        // lfFaceName array.
        for (int i = 0; s.face[i]; ++i)
            font.lfFaceName[i] = s.face[i];
        RecordingPane pane;
        // ASSERT rather than EXPECT, because at(0) on the next line would throw if no line had
        // been written.
        ASSERT_TRUE(f.builder.AddSayLine(pane, s.text, s.colour, &font, kRanked, 0, -1)) << s.name;
        EXPECT_EQ(pane.lines.at(0).str(), s.expected.str()) << s.name;
    }
}

TEST(SayLines, UserValuesCannotAddMarkup)
{
    Fixture f(ChatViewProfile());
    // Names are escaped and not blanked like message text, so < must come out as &lt; and the
    // quote as &quot;.
    f.chat.users.users[kRanked].name = u"<img src=x onerror=alert(1)>\"";
    f.chat.users.users[kPlain].name = u"李\"><b>四";
    // The file name ends up inside a src attribute, where a raw quote would close it and start an
    // onerror attribute. The badge belongs to kPlain, the addressee of both lines, so both must
    // contain the escaped form.
    f.chat.events.events[1] = {true, u"ev\" onerror=\"x.gif"};
    f.chat.users.users[kPlain].badge = 0x4;  // the first event's badge
    LOGFONTW font = {};
    // The face name goes into a style attribute, so its quotes would open an onclick attribute
    // there.
    for (int i = 0; u"x\" onclick=\"y"[i]; ++i)
        font.lfFaceName[i] = u"x\" onclick=\"y"[i];
    // One pane collects the say line and the automatic reply, so the loop below puts the same
    // checks on both.
    RecordingPane pane;
    ASSERT_TRUE(f.builder.AddSayLine(pane, u"张三 对： 李四 说： <script>x</script>", kColour, &font, kRanked, kPlain, -1));
    ASSERT_TRUE(f.builder.AddAutoReplyLine(pane, u"张三 说： <i>", kColour, &font, kRanked, kPlain, -1));
    // Find returns -1 when the text is absent. Raw markup must be absent and its escaped form
    // present, so a line that simply left the name out would fail as well.
    for (const CString& line : pane.lines) {
        EXPECT_EQ(line.Find(u"<img src=x"), -1);
        EXPECT_EQ(line.Find(u"<script"), -1);
        EXPECT_EQ(line.Find(u"<i>"), -1);
        EXPECT_EQ(line.Find(u"<b>"), -1);
        EXPECT_GE(line.Find(u"ev&quot; onerror=&quot;x.gif"), 0);
        EXPECT_EQ(line.Find(u"onclick=\"y"), -1);
        EXPECT_EQ(line.Find(u"\" onerror=\""), -1);
        EXPECT_GE(line.Find(u"&lt;img src=x onerror=alert(1)&gt;&quot;"), 0);
        EXPECT_GE(line.Find(u"font-family:宋体"), 0);
    }
}

TEST(SayLines, AutoReplies)
{
    // Only the view underlines the link; the bar's style keeps the two spaces where that would
    // stand. In every row %d takes the speaker's id, not the addressee's.
    const CString view = u"<span style=\"CURSOR: hand; color: #5aad00;  text-decoration:underline;\" "
                         u"onclick=\"window.external.ForbitAuto('%d')\">不再提醒</span>";
    const CString bar = u"<span style=\"CURSOR: hand; color: #5aad00;  \" onclick=\"window.external.ForbitAuto('%d')\">"
                        u"不再提醒</span>";
    // This is kEnd without its leading closing tag, because in a reply the link stands between the
    // end of the text's font and the time.
    const CString stamp = u"<font style=\" font-family:宋体; font-size:12px; color:#000\"> (09:05:03)</font></div>";
    // Replies use another badge tag than chat lines, with margins in its style. It stops inside
    // the file name, which each row completes, for example with vip1.gif.
    const CString badge = u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"/app/Skins\\CorvixClient\\Main\\";
    auto link = [&](const CString& format, DWORD id) { return CString(FormatText(format, static_cast<int>(id))); };
    const char16_t* purple = u"#c807d9";
    const char16_t* pink = u"#ff007e";
    struct Reply {
        const char* name;
        const ChatProfile& profile;
        const char16_t* text;
        DWORD sender;
        DWORD target;
        int kind;
        CString expected;
    };
    // Replies follow other rules than chat lines. The id stands inside the name, as in 张三(200), an
    // unranked addressee gets no label, and the space after the header's colon is cut as well. A
    // hidden speaker loses the name but keeps badge and id, in the bar without any click handlers.
    // A private reply changes only the wording to 悄悄的说 and does not turn the names pink. An
    // unranked private reply and an absent addressee give no line, as in Say.
    const Reply cases[] = {
        {"public reply to the viewer", ChatViewProfile(), u"张三 对： 我自己 说： 我不在", kRanked, kViewer, -1,
         kOpen + badge + u"vip1.gif\"/>" + ViewSpan(kRanked) + u"<a class=\"name02\">张三(200)</a></span>  对 " +
             ViewToSpan(kViewer) + u"<a class=\"name01\" >您</a></span> 说：" + kFont + u"我不在</font> " +
             link(view, kRanked) + stamp},
        {"reply to everyone", ChatViewProfile(), u"张三 说： 在忙", kRanked, 0, -1,
         kOpen + badge + u"vip1.gif\"/>" + ViewSpan(kRanked) + u"<a class=\"name02\">张三(200)</a></span>  对 " +
             kAll + u" 说：" + kFont + u"在忙</font> " + link(view, kRanked) + stamp},
        {"hidden speaker keeps the badge, not the name", ChatViewProfile(), u"王五 对： 我自己 悄悄地说： 忙",
         kHiddenVip, kViewer, 256,
         kOpen + badge + u"SuperManagerPlus.gif\"/>" + ViewSpan(kHiddenVip) + u"<a class=\"name02\">(500)</a></span>  对 " +
             ViewToSpan(kViewer) + u"<a class=\"name01\" >您</a></span> 悄悄的说：" + kFont + u"忙</font> " +
             link(view, kHiddenVip) + stamp},
        {"to an unranked user, no label", ChatViewProfile(), u"张三 对： 李四 说： 好", kRanked, kPlain, -1,
         kOpen + badge + u"vip1.gif\"/>" + ViewSpan(kRanked) + u"<a class=\"name02\">张三(200)</a></span>  对 " +
             ViewToSpan(kPlain) + u"<a class=\"name02\">李四(300)</a></span> 说：" + kFont + u"好</font> " +
             link(view, kRanked) + stamp},
        {"private reply of an unranked user", ChatViewProfile(), u"李四 对： 我自己 悄悄地说： 忙", kPlain, kViewer, 256,
         CString()},
        {"absent addressee", ChatViewProfile(), u"张三 说： 在忙", kRanked, kAbsent, -1, CString()},
        {"bar reply to the viewer", ChatBarProfile(), u"张三 对： 我自己 说： 我不在", kRanked, kViewer, -1,
         kOpen + badge + u"vip1.gif\"/>" + BarSpan(purple, kRanked) + u"张三(200)</span>  对 " + BarSpan(pink, kViewer) +
             u"您</span> 说：" + kFont + u"我不在</font> " + link(bar, kRanked) + stamp},
        {"bar reply of a hidden speaker", ChatBarProfile(), u"王五 对： 我自己 悄悄地说： 忙", kHiddenVip, kViewer, 256,
         kOpen + badge + u"SuperManagerPlus.gif\"/>" + u"<a class=\"name02\">(500)</a>  对 " + BarSpan(pink, kViewer) +
             u"您</span> 悄悄的说：" + kFont + u"忙</font> " + link(bar, kHiddenVip) + stamp},
    };
    for (const Reply& c : cases) {
        Fixture f(c.profile);
        EXPECT_EQ(f.Reply(c.text, c.sender, c.target, c.kind).str(), c.expected.str()) << c.name;
    }
}

TEST(SayLines, GoldenMicRepliesPrivatelyButDoesNotWhisper)
{
    Fixture f(ChatViewProfile());
    // Sender, addressee and kind are the same in both calls, so the different outcome comes from
    // the rank rules of AddSayLine and AddAutoReplyLine: the 0x40000000 bit is enough for a
    // private reply but not for a whisper.
    EXPECT_TRUE(f.Say(u"金麦 对： 我自己 悄悄地说： 嘘", kGoldenMic, kViewer, 256).IsEmpty());
    EXPECT_FALSE(f.Reply(u"金麦 对： 我自己 悄悄地说： 忙", kGoldenMic, kViewer, 256).IsEmpty());
    // Publicly the golden mic is no ordinary member.
    EXPECT_EQ(f.Say(kToAll, kGoldenMic, 0, -1).Find(u"[普通会员]"), -1);
}
