/*
 * Checks the lines of the tip builder: gift tips, relay links, prize boxes, banners, Flash movies,
 * car entrances and package gifts. A fixture fills the user list, and its builders work on one
 * shared chat, so roles and stored values carry over from call to call. The recording pane keeps
 * appended lines and direct writes in separate lists, and the tests check which of the two a call
 * used. The viewer's role decides whether a relay link appears, and the profile decides how some
 * of the content is delivered.
 */
#include "tip_line_builder.h"

#include "fake_chat_context.h"
#include "recording_pane.h"
#include "textconv.h"

#include <gtest/gtest.h>

namespace {

// Comparing in UTF-8 lets a failed check print the Chinese text legibly.
std::string U8(const CString& text)
{
    return WideToUtf8(text.str());
}

struct Fixture {
    // The percent sign in the second name is deliberate test data: it must come through any
    // formatting unchanged. User 100 plays the viewer.
    Fixture() { chat.users.users = {{100, {u"我自己", 0, 0}}, {200, {u"100%车主", 0x1, 0}}, {300, {u"乙", 0x2, 0}}}; }
    // Returns a new builder on the same chat each time, so a role set between two calls applies to
    // the second, and stored state outlives the builder.
    CTipLineBuilder Builder(const ChatProfile& profile = ChatViewProfile())
    {
        return CTipLineBuilder(profile, chat.context, chat.state);
    }
    FakeChat chat;
};

TEST(TipLine, ReceivedGiftTipAndItsRelayText)
{
    Fixture f;
    RecordingPane pane;
    // The relay text is passed here too, yet no link is expected, because the viewer has no role
    // that allows it. The code :0A01 at the end of the text becomes the face picture a01.gif.
    f.Builder().AddTipLine(pane, u"<甲>赠送给您1朵花:0A01", u"a'b赠送给我1朵花");
    ASSERT_EQ(pane.lines.size(), 1u);
    EXPECT_EQ(U8(pane.lines[0]), U8(u"<div name=\"notme\"><div><strong class=\"strong01\">【提示】：</strong><font style=\" "
                                    u"font-family:宋体; font-size:14px; color:#FF4128;\">&lt;甲&gt;赠送给您1朵花<img "
                                    u"class=\"img\" src=\"/app/Face\\a01.gif\"/></font></div></div>"));
    f.chat.viewer.role = 0x8;
    // In the script string the apostrophe turns into a prime, so it can't close the quoted
    // argument, and the ampersand of &#39; is escaped, so the page shows those five characters
    // literally.
    f.Builder().AddTipLine(pane, u"t", u"a'b&#39;");
    EXPECT_GE(pane.lines[1].Find(u"</font> <span style=\"CURSOR: hand; color: #008200; text-decoration:underline;\" "
                                 u"onclick=\"window.external.ShowTempHornDlg('谢谢a&prime;b&amp;#39;')\">转播</span></div>"),
              0);
    // An empty tip adds no line, even though a relay text is given, so the count stays at 2.
    f.Builder().AddTipLine(pane, u"", u"x");
    EXPECT_EQ(pane.lines.size(), 2u);
}

TEST(TipLine, RelayAndPlainTipsBoxBannerAndFlash)
{
    Fixture f;
    // Role 0x4 is enough for the relay link, as 0x8 is in the test before; the plain tip gets no
    // link despite the role.
    f.chat.viewer.role = 0x4;
    RecordingPane pane;
    CTipLineBuilder builder = f.Builder();
    builder.AddRelayTip(pane, u"恭喜'x'");
    builder.AddPlainTip(pane, u"您得到5点券！");
    ASSERT_EQ(pane.lines.size(), 2u);
    EXPECT_EQ(U8(pane.lines[0]), U8(u"<div><span><strong class=\"strong01\">【提示】：</strong></span><span "
                                    u"style=\"color:#ff4128;font-family:宋体; font-size:14px;\">恭喜'x'</span><span "
                                    u"style=\"CURSOR: hand; color: #008200; \" onclick=\"window.external.ShowTempHornDlg("
                                    u"'恭喜&prime;x&prime;')\">转播</span></div>"));
    EXPECT_EQ(pane.lines[1].Find(u"转播"), -1);

    builder.AddTimesTipLine(pane, u"<礼物>", 1, 2, 3, 40);
    // With the view profile the box goes out as a direct write and not as an appended line, so it
    // is looked for in writes.
    ASSERT_EQ(pane.writes.size(), 1u);
    EXPECT_GE(pane.writes[0].Find(u"<img src=\"/app/Skins\\CorvixClient\\Main\\TimesTip.gif\" width=\"505\" height=\"39\" />"), 0);
    EXPECT_GE(pane.writes[0].Find(u"<div class=\"tip10\">×1</div><div class=\"tip50\">×2</div><div class=\"tip100\">×3</div>"
                                  u"<div class=\"tip_zong\">你送出&lt;礼物&gt;,获得奖金<br /><strong>共40点券</strong>"),
              0);

    RoomUserRecord user = {};
    const char16_t name[] = u"<b>%s";
    // The copied range includes the closing zero. The %s in the name must appear as it is, which
    // shows that the name is not used as a format.
    std::copy(std::begin(name), std::end(name), user.name);
    user.value2 = 12;
    builder.AddBannerLine(pane, user, 2);
    builder.AddBannerLine(pane, user, 3);
    // One write came from the box above, so the two banner calls together may add just one.
    ASSERT_EQ(pane.writes.size(), 2u);
    EXPECT_GE(pane.writes[1].Find(u"font-family:'微软雅黑';\">&lt;b&gt;%s</span>"), 0);
    EXPECT_GE(pane.writes[1].Find(u"<img src=\"/app/Skins\\CorvixClient\\Main\\12.gif\" />"), 0);
    EXPECT_GE(pane.writes[1].Find(u"src=\"/app/Skins\\CorvixClient\\Main\\3623.gif\"width=\"452\"height=\"46\"/>"), 0);

    builder.AddFlashLine(pane, u"100", u"200", u"http://g/a.swf\" onload=\"x");
    builder.AddFlashLine(pane, u"300", u"400", u"http://g/b.swf");
    // The state keeps the values of the latest movie; the first argument, 300, is the height. The
    // line of the first movie shows that a quote in an address becomes an entity and stays inside
    // the attribute.
    EXPECT_EQ(f.chat.state.flashMovie, CString(u"http://g/b.swf"));
    EXPECT_EQ(f.chat.state.flashHeight, CString(u"300"));
    EXPECT_GE(pane.lines[2].Find(u"value=\"http://g/a.swf&quot; onload=&quot;x\"/>"), 0);

    // The chat bar appends its box.
    RecordingPane bar;
    f.Builder(ChatBarProfile()).AddTimesTipLine(bar, u"礼物", 0, 0, 0, 0);
    EXPECT_EQ(bar.lines.size(), 1u);
}

TEST(CarLine, PercentSignsRepostAndTheOwnCar)
{
    Fixture f;
    f.chat.viewer.role = 0x8;
    RecordingPane pane(kPublicPaneId);
    // The car number is padded to four digits in the movie's name, so 7 gives C0007.swf.
    CarEntranceRecord car = {200, 7, {}};
    const char16_t carName[] = u"宝马%d'";
    std::copy(std::begin(carName), std::end(carName), car.name);
    f.Builder().AddCarEntranceLine(pane, &car);
    ASSERT_EQ(pane.writes.size(), 1u);
    const CString& line = pane.writes[0];
    EXPECT_GE(line.Find(u"codebase=\"http://flash/cab#version=7,0,19,0\""), 0);
    EXPECT_GE(line.Find(u"<param name=\"movie\" value=\"http://car/swf/C0007.swf\" />"), 0);
    EXPECT_GE(line.Find(u"<div class=\"money01\">车主：100%车主(200)</div><div class=\"money01\">驾着<span>宝马%d'</span>"
                        u"华丽登场，群众夹道欢迎。 <strong style=\"CURSOR: hand; color: #008200; text-decoration:underline; "
                        u"font-weight:normal;\" onclick=\"window.external.ShowTempHornDlg('车主：100%车主(200) 驾着 "
                        u"宝马%d&prime; 华丽登场，群众夹道欢迎。')\">转播</strong></div>"),
              0);
    EXPECT_GE(line.Find(u"<a href=\"http://car/use?userid=200&amp;parterid=3\" target=\"_blank\"><img "
                        u"src=\"/app/Skins\\CorvixClient\\Main\\WatchCar.gif\" width=\"113\" height=\"23\" border=\"0\" />"),
              0);

    // For the viewer's own car the relay link goes away in spite of the role, and the link to use
    // a car carries no userid.
    car.userId = 100;
    f.Builder().AddCarEntranceLine(pane, &car);
    ASSERT_EQ(pane.writes.size(), 2u);
    EXPECT_EQ(pane.writes[1].Find(u"转播"), -1);
    EXPECT_GE(pane.writes[1].Find(u"href=\"http://car/use?parterid=3\""), 0);

    car.userId = 900; // not in the room
    f.Builder().AddCarEntranceLine(pane, &car);
    // An owner missing from the user list and a null record are both ignored, so the count stays
    // at 2.
    f.Builder().AddCarEntranceLine(pane, nullptr);
    EXPECT_EQ(pane.writes.size(), 2u);
}

TEST(PackageLine, MemberLabelsAndPicture)
{
    Fixture f;
    f.chat.users.users[300].role = 0x1;
    // The listed address ends in box_3.png, while the line shows box_1.gif from the program's own
    // package folder.
    f.chat.lists.packages = {{55, u"http://p/box_3.png"}};
    PackageGift gift{u"100%车主", u"乙", 200, 300, u"个", u"<盒>", 55, 2};
    RecordingPane pane(kPublicPaneId);
    f.Builder().AddPackageGiftLine(pane, gift);
    ASSERT_EQ(pane.lines.size(), 1u);
    const CString member = u"<span style=\"color:#c807d9\">[普通会员]</span>";
    EXPECT_EQ(U8(pane.lines[0]),
              U8(u"<div>" + member +
                 u"<span style=\"CURSOR: hand;color:#ff007e\" onclick=\"window.external.SelectUser('200')\" "
                 u"oncontextmenu=\"window.external.ShowMenu('200')\">100%车主</span><span style=\"color:#c807d9\">(200)</span>"
                 u"<span> 送给：</span>" +
                 member +
                 u"<span style=\"CURSOR: hand;color:#c807d9\" onclick=\"window.external.SelectUser('300')\" "
                 u"oncontextmenu=\"window.external.ShowMenu('300')\">乙 </span><strong><span style=\"color:#ff007e\">2"
                 u"</span></strong><span>个&lt;盒&gt;</span><img src=\"/app/Package\\box_1.gif\"/></div>"));

    // The viewer's own name has no label in the chat view; the chat bar
    // shows a hidden sender as the mystery mark.
    f.chat.users.users[100].role = 0x1;
    // Only the id changes; the name in the gift is still 乙, so the missing label follows from the
    // id. User 100 has the member role, so the role is not the cause.
    gift.receiverId = 100;
    f.Builder().AddPackageGiftLine(pane, gift);
    // The search starts at 送给 to pass over the sender's label, which is still there.
    EXPECT_EQ(pane.lines[1].Find(member, pane.lines[1].Find(u"送给")), -1);
    gift.senderId = 0;
    f.Builder(ChatBarProfile()).AddPackageGiftLine(pane, gift);
    EXPECT_EQ(pane.lines[2].Find(u"<div><span style=\"color:#ff007e\">神秘人</span><span> 送给：</span>"), 0);
}

} // namespace
