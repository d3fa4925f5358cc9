/*
 * Checks how a chat line is decorated: the rank picture chosen from a user's role bits, badge bits
 * and id, the privileged test, the gift picture with its name and unit, and the time stamp. The
 * functions under test get their surroundings from a FakeChat, whose event and gift tables and
 * pointers each test fills or clears first. Output strings are preset with marker text, so a
 * lookup that finds nothing can be told from one that writes an empty string.
 */
#include "chat_badges.h"

#include "fake_chat_context.h"

#include <gtest/gtest.h>

namespace {

// Single bits of the role word, combined with | in the cases below to see which rank wins.
constexpr DWORD kSysManager = 0x4;
constexpr DWORD kSeller = 0x20;
constexpr DWORD kVip1 = 0x2;
constexpr DWORD kVip6 = 0x1000;
constexpr DWORD kVip7 = 0x400000;
constexpr DWORD kStar5 = 0x40000;
constexpr DWORD kGrandGeneral = 0x80000;

// The level sits in the top byte of the role word, above the rank bits: level 11 gives 0x0B000000.
constexpr DWORD HostLevel(DWORD level)
{
    return level << 24;
}

} // namespace

TEST(ChatBadges, RankIconOrder)
{
    struct Case {
        const char* name;
        DWORD role;
        DWORD badge;
        DWORD userId;
        int result;
        const char16_t* path;  // after "/app/Skins\CorvixClient\Main\", or the whole path when it starts with "/"
    };
    // Cases with two ranks fix the precedence: the system manager bit suppresses the VIP 6
    // picture, and host level 12 beats star 5. An event badge that is not listed ends the search
    // with 0, while a listed event without a logo falls through to the ranks.
    const Case cases[] = {
        {"nothing", 0, 0, 5000, 0, u"untouched"},
        {"vip7 below 1000", kVip7, 0, 999, 1, u"SuperManagerPlus.gif"},
        {"vip7 from 1000", kVip7, 0, 1000, 1, u"SuperManager.gif"},
        {"grand general over vip6", kGrandGeneral | kVip6, 0, 5000, 1, u"fightwinneruser.gif"},
        {"seller", kSeller, 0, 5000, 1, u"seller.gif"},
        {"system manager with vip6", kSysManager | kVip6, 0, 5000, 0, u"untouched"},
        {"host level 10 is a still picture", HostLevel(10) | kVip1, 0, 5000, 0, u""},
        {"host level 11", HostLevel(11), 0, 5000, 1, u"zb11.gif"},
        {"host level 12 over star 5", HostLevel(12) | kStar5, 0, 5000, 1, u"zb12.gif"},
        {"event logo over vip6", kVip6, 0x4, 5000, 1, u"/app/Event\\logo1.gif"},
        {"event without logo: ranks", kVip6, 0x8, 5000, 1, u"KingCap.gif"},
        {"event not listed", kVip6, 0x10, 5000, 0, u"untouched"},
        {"star 5", kStar5, 0, 5000, 1, u"star5speaker.gif"},
        {"vip1", kVip1, 0, 5000, 1, u"vip1.gif"},
    };
    for (const Case& c : cases) {
        FakeChat chat;
        // Entry 1 answers badge bit 0x4 and entry 2 answers 0x8; badge 0x10 has no entry. The
        // false in entry 2 is what makes its case fall back to the VIP 6 picture.
        chat.events.events[1] = {true, u"Event\\logo1.gif"};
        chat.events.events[2] = {false, u"Event\\logo2.gif"};
        // Still "untouched" afterwards if the path was not written. Host level 10 also returns 0
        // but does write, leaving an empty path.
        CString path = u"untouched";
        EXPECT_EQ(GetUserRankIcon(chat.context, c.role, c.badge, c.userId, path), c.result) << c.name;
        CString expected = c.path;
        // The result is tested first, which keeps GetAt away from the empty path expected for host
        // level 10.
        if (c.result == 1 && expected.GetAt(0) != u'/')
            expected = CString(u"/app/Skins\\CorvixClient\\Main\\") + expected;
        EXPECT_EQ(path.str(), expected.str()) << c.name;
    }
}

TEST(ChatBadges, EventBadgeNeedsTheMainWindow)
{
    FakeChat chat;
    // With no event table the badge yields 0 and the VIP 6 rank is not used in its place.
    chat.context.events = nullptr;
    CString path;
    EXPECT_EQ(GetUserRankIcon(chat.context, kVip6, 0x4, 5000, path), 0);
}

TEST(ChatBadges, Privileged)
{
    EXPECT_EQ(IsPrivilegedUser(0), 0);
    EXPECT_EQ(IsPrivilegedUser(kSeller), 0);
    // Rank bits count singly or together, and so does a host level in the top byte; the seller bit
    // alone does not.
    EXPECT_EQ(IsPrivilegedUser(kSysManager | kVip6), 1);
    EXPECT_EQ(IsPrivilegedUser(HostLevel(3)), 1);
    EXPECT_EQ(IsPrivilegedUser(kVip1), 1);
}

TEST(ChatBadges, GiftPicture)
{
    FakeChat chat;
    chat.props.props[12] = {u"玫瑰", u"Gift\\rose.gif", u"朵"};
    CString picture = u"p", name = u"n", unit = u"u";
    EXPECT_EQ(GetGiftPicturePath(chat.context, 13, picture, name, unit), 0);
    // Gift 13 is unknown, so all three outputs must keep their presets p, n and u.
    EXPECT_EQ(picture + name + unit, u"pnu");
    ASSERT_EQ(GetGiftPicturePath(chat.context, 12, picture, name, unit), 1);
    EXPECT_EQ(picture, u"/app/Gift\\rose.gif");
    EXPECT_EQ(name, u"玫瑰");
    EXPECT_EQ(unit, u"朵");
    // Gift 12 was found a moment ago; without a room the same lookup must give 0.
    chat.context.room = nullptr;
    EXPECT_EQ(GetGiftPicturePath(chat.context, 12, picture, name, unit), 0);
}

TEST(ChatBadges, TimeStamp)
{
    FakeChatClock clock;
    for (ChatTime t : {ChatTime{9, 5, 3}, ChatTime{23, 59, 59}}) {
        clock.time = t;
        // The leading x shows that the stamp is appended to the line and does not replace it. 9,
        // 5, 3 must come out padded as (09:05:03).
        CString line = u"x";
        FormatTimeStamp(line, clock);
        EXPECT_EQ(line, CString(u"x<font style=\" font-family:宋体; font-size:12px; color:#000\">") +
                            CString(FormatText(u" (%02d:%02d:%02d)", t.hour, t.minute, t.second)) + u"</font>");
    }
}
