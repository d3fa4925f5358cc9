// The user panel's texts for nobody, a guest and a member, and the avatar
// names that must not leave the avatar folder.
#include "user_panel_texts.h"

#include <gtest/gtest.h>

namespace {

// A member with every shown field filled in; only the locked amount varies, because it changes how
// the money is written.
HallUserRecord Tester(LONG locked)
{
    HallUserRecord user{};
    user.userId = 20000001;
    WideCopy(user.nickName, 32, u"tester");
    WideCopy(user.avatar, 28, u"face3.gif");
    user.dotMoney = 5000;
    user.lockedMoney = locked;
    user.money = 1000;
    return user;
}

TEST(UserPanelTexts, MemberGuestAndNobody)
{
    const UserPanelTexts member = PanelTexts(PanelUser::Member, Tester(25), u"点券：");
    EXPECT_EQ(member.name, u"tester(20000001)");
    EXPECT_EQ(member.dotMoney, u"点券：5000(25)");
    EXPECT_EQ(member.beans, u"金豆：1000");
    EXPECT_EQ(member.avatar, u"Skins\\Avatar\\face3.gif");
    EXPECT_FALSE(member.showLoginLinks);
    EXPECT_TRUE(member.showDotMoney && member.showBeans);
    // The locked amount appears in brackets only when it is not zero: 5000(25) against plain 5000.
    EXPECT_EQ(PanelTexts(PanelUser::Member, Tester(0), u"点券：").dotMoney, u"点券：5000");

    HallUserRecord guest{};
    // The record is otherwise empty, so the guest's missing avatar name has to lead to the default
    // picture.
    guest.userId = 1234567890;
    const UserPanelTexts g = PanelTexts(PanelUser::Guest, guest, u"点券：");
    EXPECT_EQ(g.name, u"游客(1234567890)");
    EXPECT_EQ(g.avatar, kDefaultAvatar);
    EXPECT_TRUE(g.showLoginLinks);
    EXPECT_FALSE(g.showDotMoney);
    EXPECT_TRUE(g.showBeans);

    // A full record is passed on purpose: with nobody logged in, none of its name or money may
    // show.
    const UserPanelTexts nobody = PanelTexts(PanelUser::Nobody, Tester(25), u"点券：");
    EXPECT_EQ(nobody.name, u"您是游客身份");
    EXPECT_TRUE(nobody.showLoginLinks);
    EXPECT_FALSE(nobody.showDotMoney || nobody.showBeans);
}

TEST(UserPanelTexts, AvatarNamesStayInTheAvatarFolder)
{
    // A name holding a slash, a backslash or two dots in a row is not repaired but replaced by the
    // default picture. The rule looks at the characters alone, so "a..b.gif" is refused too
    // although it names no other folder.
    struct Case {
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        {u"face3.gif", u"Skins\\Avatar\\face3.gif"},
        {u"", kDefaultAvatar},
        {u"../../Config/Config.ini", kDefaultAvatar},
        {u"..\\x.gif", kDefaultAvatar},
        {u"sub/x.gif", kDefaultAvatar},
        {u"..", kDefaultAvatar},
        {u"a..b.gif", kDefaultAvatar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvatarPath(c.name), c.path) << CString(c.name).str().size();
}

TEST(UserPanelTexts, AFullNickStaysInItsField)
{
    HallUserRecord user = Tester(0);
    // All 32 characters are used and no terminator is left, so the length has to come from the
    // field's size; reading on would run into the fields behind it.
    std::fill(std::begin(user.nickName), std::end(user.nickName), u'长');
    EXPECT_EQ(NickOf(user).GetLength(), 32);
}

} // namespace
