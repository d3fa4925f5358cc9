/*
 * Pins down, without opening a window, the texts and numbers behind the gift displays: the name a
 * viewer gets to see, the call that starts a gift flash, the marquee's lines and the motion of the
 * gift strip. A MarqueeGift goes through ComposeMarqueeText first; its html and the computed width
 * then go into ComposeMarqueeLine. The strip keeps its state in a StripMotion, which each call
 * advances by one step.
 */
#include "gift_show_text.h"

#include "cstring_print.h"

#include <gtest/gtest.h>

namespace {

// kPatrol contains the bit of kSys, so testing that bit alone can't tell the two apart; the first
// two rows below expect different answers for them.
constexpr DWORD kSys = 0x4, kPatrol = 0x4 | 0x40, kVip7 = 0x400000, kNone = 0;

TEST(AnonymousGiftName, WhoSeesWhom)
{
    struct Case {
        const char* what;
        DWORD role;
        bool hidden;
        DWORD viewerRole;
        bool mystery;
    };
    const Case cases[] = {
        {"hidden system manager, to a system manager", kSys, true, kSys, true},
        {"hidden patrol manager, to a system manager", kPatrol, true, kSys, false},
        {"hidden patrol manager, to a member", kPatrol, true, kNone, true},
        {"hidden VIP 7, to a patrol manager", kVip7, true, kPatrol, false},
        {"hidden VIP 7, to a member", kVip7, true, kNone, true},
        {"hidden plain member", kNone, true, kNone, false},
        {"system manager not hidden", kSys, false, kNone, false},
    };
    for (const Case& c : cases) {
        // Ids 7 and 9 differ, which keeps a viewer looking at himself out of the table; that case
        // follows the loop, with 9 on both sides.
        const GiftParty party{7, true, u"甲", c.role, c.hidden};
        EXPECT_EQ(AnonymousGiftName(party, {9, c.viewerRole, 0}), c.mystery ? CString(u"神秘人") : CString(u"甲")) << c.what;
    }
    EXPECT_EQ(AnonymousGiftName({9, true, u"我", kSys, true}, {9, kNone, 0}), u"我");
    EXPECT_EQ(AnonymousGiftName({7, false, u"", kNone, false}, {9, kNone, 0}), u"(7)");
}

TEST(ShowGiftFlash, CallWithEscapedTexts)
{
    EXPECT_EQ(ShowGiftFlashCall(u"/opt/a&b/Item/", 1002, 520, u"<b>'x'", u"\"y\"", 3),
              u"<invoke name=\"showGiftFlash\"><arguments><string>/opt/a&amp;b/Item/1002_4.png</string>"
              u"<number>6</number><string>520</string><number>14</number>"
              u"<string>&lt;b&gt;&apos;x&apos;</string><string>&quot;y&quot;</string><number>3</number>"
              u"</arguments></invoke>");
    EXPECT_TRUE(IsStarCount(520));
    EXPECT_FALSE(IsStarCount(49));
    EXPECT_FALSE(IsStarCount(53));
}

TEST(GiftMarquee, LinesAndTheirEscapes)
{
    MarqueeGift g;
    g.picturePath = u"Item\\1002_1.gif";
    g.pictureWidth = 40;
    g.count = 2;
    g.sender = u"<i>甲(1)";
    g.receiver = u"乙(2)";
    g.unit = u"朵";
    g.propName = u"玫瑰";
    g.timeText = u"(12.17 10:20)";
    g.roomId = 10001;
    MarqueeText t = ComposeMarqueeText(g);
    EXPECT_EQ(t.plain, u"<i>甲(1)送给乙(2)2朵玫瑰");
    EXPECT_EQ(t.html, u"<font style=\"color=#ff007e;\">&lt;i&gt;甲(1)</font><font color=ff5a00 face=\"宋体\">送给</font>"
                      u"<font style=\"color=#ff007e;\">乙(2)</font><font color=#2b95e3 face=\"宋体\">2朵玫瑰</font>"
                      u"<font style=\"color=#ff007e; font-size:12px;\">(12.17 10:20)</font></span>");
    // 200 + 2 pictures of 40 + 100 = 380; by the same sum the case without pictures further down
    // gives 10 + 100 = 110.
    const int width = MarqueeLineWidth(200, g.count, g.pictureWidth);
    EXPECT_EQ(width, 380);
    // The picture is repeated once per gift, here twice. The span opened at the start is closed by
    // the end of t.html.
    EXPECT_EQ(ComposeMarqueeLine(g, t, width),
              u"<span class=\"dtext\" style = \"width:380px\">"
              u"<img src=\"../Item\\1002_1.gif\" style=\"height:50px;width:40px;\" />"
              u"<img src=\"../Item\\1002_1.gif\" style=\"height:50px;width:40px;\" />" + t.html);

    // The same gift now also carries a server and a message. The plain text keeps the markup as
    // typed, while the html must hold it in escaped form only.
    g.message = u"<script>";
    g.serverNumber = 2;
    g.serverPrefix = u"二区";
    t = ComposeMarqueeText(g);
    EXPECT_EQ(t.plain, u"二区-<i>甲(1)送给乙(2)2朵玫瑰 10001房间(<script>)");
    EXPECT_NE(t.html.Find(u"二区-&lt;i&gt;甲(1)"), -1);
    EXPECT_NE(t.html.Find(u" 10001房间(&lt;script&gt;)</font>"), -1);
    EXPECT_EQ(t.html.Find(u"<script>"), -1);

    g.pictureKind = 3;
    EXPECT_TRUE(ComposeMarqueeText(g).html.IsEmpty());
}

TEST(GiftMarquee, NumbersOfTheLine)
{
    EXPECT_EQ(MarqueePictureWidth(100, 50), 100);
    EXPECT_EQ(MarqueePictureWidth(100, 0), 50);
    EXPECT_EQ(MarqueeDuration(10), 18000);
    // A duration too large for an int is held at the maximum instead of wrapping round.
    EXPECT_EQ(MarqueeDuration(2000000), 2147483647);
    EXPECT_EQ(MarqueeLineWidth(10, 0, 50), 110);
    // The copy and the further record stay within the 508 bytes of the block.
    EXPECT_EQ(GiftRecordCopyLength(100, 508), 168u);
    EXPECT_EQ(GiftRecordCopyLength(60000, 508), 508u);
    EXPECT_EQ(FurtherGiftRecordOffset(100, 508), 168u);
    // The further record would start at 68 + 400 = 468, leaving only 40 of the 508 bytes, so there
    // is no offset.
    EXPECT_FALSE(FurtherGiftRecordOffset(400, 508));
}

TEST(GiftStrip, InAcrossAndOut)
{
    StripMotion m;
    std::vector<std::pair<int, int>> steps; // {phase, step}
    int ticks = 0;
    int last = 0;
    // The call that returns true ends the run and puts phase and offset back to 0, so it adds no
    // entry to steps.
    while (!StepGiftStrip(m, 40, 50)) {
        steps.push_back({m.phase, m.offset - last});
        last = m.offset;
        ASSERT_LT(++ticks, 100);
    }
    // The steps add up to 90 = 40 + 50. Phase 1 ends at 45, half way, which is why its last step
    // and the first of phase 2 are cut to 5.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 20}, {1, 20}, {1, 5}, {2, 5}, {2, 20}, {3, 20}}));
    EXPECT_EQ(m.phase, 0);
    EXPECT_EQ(m.offset, 0);
}

} // namespace
