/*
 * Checks the rules behind a user's card: which tag a user gets, how full the experience bar is,
 * which picture belongs to a tag and which picture paths are accepted. The tests walk tables of
 * inputs and expected results, and those that involve badges or events fill a FakeEvents first,
 * because the lookup decides whether a badge has a logo or an event has a picture. Tags that the
 * first test expects, such as 201 for badge 1 and 301 for event 1, are inputs to the picture test.
 */
#include "user_card_rules.h"
#include "user_fixture.h"
#include "user_picture_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UserCard, TagsInRuleOrder)
{
    FakeEvents events;
    events.Badge(1, true, u"跑男").Badge(2, false, u"无标").Info(1, u"春节", u"Event/spring.png").Info(2, u"空", u"");
    RoomUserRecord badge1 = WithBadge(User("vip2", 7), 1);
    RoomUserRecord badge2 = WithBadge(User("vip2", 7), 2);
    RoomUserRecord eventA = User("", 7);
    eventA.eventWordA = 0x4; // badge type 1 of word A
    RoomUserRecord eventNoPicture = User("", 7);
    eventNoPicture.eventWordA = 0x8;
    struct Case {
        RoomUserRecord user;
        int tag;
        const char16_t* text;
        const char* key;
    };
    // Each row expects either a literal text or a string key, so an empty text goes with a key and
    // a null key with a text. The first row shows that an unregistered id outweighs any rank
    // words, and the two vip7 rows pin the id boundary: 999 gives tag 35, 1000 gives tag 20 with
    // the same key.
    const Case cases[] = {
        {User("sys vip7", kGuest), 28, u"未注册用户", nullptr},
        {User("mvip6", 7), 7, u"", "IDS_USER_SYSMANAGER"},
        {User("patrol", 7), 29, u"巡管", nullptr},
        {User("area general", 7), 11, u"", "IDS_USER_AREAMANAGER"},
        {User("general", 7), 31, u"大将军", nullptr},
        {User("vip7", 999), 35, u"", "IDS_USER_VIP7"},
        {User("vip7", 1000), 20, u"", "IDS_USER_VIP7"},
        {User("seller", 7), 8, u"", "IDS_USER_SYSAELLER"},
        {User("golden", 7), 33, u"金话筒", nullptr},
        {badge1, 201, u"跑男", nullptr},
        {badge2, 2, u"", "IDS_USER_VIP2"}, // no logo: the next rule
        {eventA, 301, u"春节", nullptr},
        {eventNoPicture, 27, u"注册用户", nullptr},
        {User("superhost star5", 7), 16, u"超级主持", nullptr},
        {User("host", 7), 101, u"一星主播", nullptr},
        {User("star5", 7), 30, u"五星主持", nullptr},
        {User("star1", 7), 12, u"", "IDS_USER_STAR1SPEAKER"},
        {User("vip6", 7), 6, u"", "IDS_USER_VIP6"},
        {User("vip1", 7), 1, u"", "IDS_USER_VIP1"},
        {User("roommgr", 7), 27, u"注册用户", nullptr}, // room rights do not count
    };
    for (const Case& c : cases) {
        const UserCardTag tag = ChooseCardTag(&c.user, events);
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(tag.tag, c.tag);
        EXPECT_EQ(tag.text, CString(c.text));
        // A std::string must not be built from a null pointer, so a null key is compared as an
        // empty one on both sides.
        EXPECT_EQ(std::string(tag.stringsKey ? tag.stringsKey : ""), std::string(c.key ? c.key : ""));
    }
    EXPECT_EQ(ChooseCardTag(nullptr, events).tag, 0);
}

TEST(UserCard, ExperiencePercentOfItsLevelSpan)
{
    struct Case {
        int64_t experience;
        int percent;
    };
    // The percentage counts from the start of the current level and rounds down. With 0 to 400 as
    // the first span, 200 gives 50 and 399 gives 99 (99.75 cut off), while 400 starts the next
    // level at 0. The last span runs from 24000000 to 50000000, so 37000000 is 13 of 26 million,
    // or 50. Negative input gives 0, and anything past the end stays at 100, even a value that
    // does not fit in 32 bits.
    const Case cases[] = {
        {-5, 0},         {0, 0},          {200, 50},       {399, 99},        {400, 0},
        {1399, 99},      {1400, 0},       {23999999, 99},  {24000000, 0},    {37000000, 50},
        {49999999, 99},  {50000000, 100}, {60000000, 100}, {INT64_C(5000000000), 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExperiencePercent(c.experience), c.percent) << c.experience;
}

TEST(UserCard, TagPicturesAndServerNamedFiles)
{
    FakeEvents events;
    // One relative path per table comes with the forms that must yield no picture: climbing with
    // "..", a rooted path and a drive letter.
    events.Badge(1, true, u"a", u"Event/logo1.gif").Badge(2, true, u"b", u"../../etc/passwd");
    events.Badge(3, true, u"c", u"/tmp/x.gif").Info(1, u"d", u"Event\\pic.png").Info(2, u"e", u"C:\\x.png");
    struct Case {
        int tag;
        UserCardPicture::Kind kind;
        const char16_t* file;
        int index;
    };
    // An accepted path comes out with backslashes, so "Event/logo1.gif" is expected as
    // "Event\\logo1.gif". Tag 9 has no picture at all and gives None, just as a refused path does.
    const Case cases[] = {
        {1, UserCardPicture::SkinBitmap, u"redvip.bmp", 0},
        {35, UserCardPicture::SkinPicture, u"SuperManagerPlus.gif", 0},
        {11, UserCardPicture::FlagCell, u"", 10},
        {28, UserCardPicture::FlagCell, u"", 21},
        {105, UserCardPicture::HostLevelBitmap, u"", 5},
        {201, UserCardPicture::ProgramFile, u"Event\\logo1.gif", 0},
        {202, UserCardPicture::None, u"", 0},
        {203, UserCardPicture::None, u"", 0},
        {301, UserCardPicture::ProgramFile, u"Event\\pic.png", 0},
        {302, UserCardPicture::None, u"", 0},
        {9, UserCardPicture::None, u"", 0},
    };
    for (const Case& c : cases) {
        const UserCardPicture picture = CardTagPicture(c.tag, 0, events);
        EXPECT_EQ(picture.kind, c.kind) << c.tag;
        EXPECT_EQ(picture.file, CString(c.file)) << c.tag;
        EXPECT_EQ(picture.index, c.index) << c.tag;
    }
    RoomUserRecord level11 = User("", 7);
    // The top byte holds the host level: 0x0B is 11, the same 11 as in tag 111 and in zb11.gif.
    level11.roleWord = 0x0B000000;
    EXPECT_EQ(CardTagPicture(111, level11.roleWord, events).file, CString(u"Skins\\CorvixClient\\Main\\zb11.gif"));
    EXPECT_EQ(CardNameLine(u"小明", u"12"), CString(u"小明(12)"));
    EXPECT_EQ(CardPercentText(37), CString(u"(37%)"));
}

TEST(UserPicturePaths, PlainNamesOnly)
{
    struct Case {
        const char16_t* path;
        const char16_t* eventName;
        const char16_t* relative;
    };
    // The two functions accept different things. The event name is what follows the last slash and
    // has to be a plain .png name, so a full URL passes but "Event/a.gif" does not. The relative
    // picture keeps its folder and allows .gif, but refuses URLs, "..", drive letters and empty
    // path parts, so "Event//a.png" passes only the first.
    const Case cases[] = {
        {u"http://h/Res/act/a.png", u"a.png", u""},
        {u"Event/a.png", u"a.png", u"Event\\a.png"},
        {u"http://h/x/..\\..\\Lanmoor.png", u"", u""},
        {u"http://h/x/", u"", u""},
        {u"Event/a.gif", u"", u"Event\\a.gif"},
        {u"a/../b.png", u"b.png", u""},
        {u"\\\\host\\share\\a.png", u"", u""},
        {u"D:a.png", u"", u""},
        {u"Event//a.png", u"a.png", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideRowEventPicture(c.path), CString(c.eventName)) << std::u16string(c.path).size();
        EXPECT_EQ(ProgramRelativePicture(c.path), CString(c.relative)) << std::u16string(c.path).size();
    }
}

} // namespace
