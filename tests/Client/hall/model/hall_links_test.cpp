// The hall's page addresses: taking the old sign off, the managers' flag,
// the room-list pages and the search.
#include "hall_page_links.h"
#include "paths.h"
#include "room_search_rule.h"

#include <gtest/gtest.h>

namespace {

// Bits of the role word that decides whether an address gets isys=1.
constexpr DWORD kMember = 0x1;
constexpr DWORD kSysManager = 0x4;

TEST(HallLinks, RemovesOnlyASignParameter)
{
    // The sign is cut together with everything behind it, so rannum goes too, as does the ? or &
    // in front. Only a parameter named exactly sign counts: assign, designer and a path containing
    // design stay whole, and so does a bare "sign=1" with no ? or & before it.
    struct Case {
        const char16_t* url;
        const char16_t* expected;
    } cases[] = {
        {u"http://h/p?a=1&sign=abc&rannum=5", u"http://h/p?a=1"},
        {u"http://h/p?sign=abc&rannum=5", u"http://h/p"},
        {u"http://h/design/x", u"http://h/design/x"},
        {u"http://h/design/x?sign=1", u"http://h/design/x"},
        {u"http://h/p?assign=2&designer=3", u"http://h/p?assign=2&designer=3"},
        {u"sign=1", u"sign=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveSignParameter(c.url), c.expected) << CString(c.url).str().size();
}

TEST(HallLinks, ResignedPagesCarryTheManagersFlagOnlyForManagers)
{
    // A flag already in the address is not doubled for a manager and is taken off for a member, so
    // the result depends on the current role and not on who the address was first made for. The
    // old sign is removed as well, and the flag is joined with ? or & according to what is left.
    struct Case {
        const char16_t* url;
        DWORD role;
        const char16_t* expected;
    } cases[] = {
        {u"http://h/p?a=1&isys=1", kMember, u"http://h/p?a=1"},
        {u"http://h/p?a=1", kSysManager, u"http://h/p?a=1&isys=1"},
        {u"http://h/p", kSysManager, u"http://h/p?isys=1"},
        {u"http://h/p?a=1&isys=1", kSysManager, u"http://h/p?a=1&isys=1"},
        {u"http://h/p?isys=1&b=2", kMember, u"http://h/p&b=2"},
        {u"http://h/p?a=1&isys=1&sign=x&rannum=2", kMember, u"http://h/p?a=1"},
        {u"http://h/p?a=1&sign=x", 0x1000 /* VIP 6 */, u"http://h/p?a=1&isys=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResignedUrl(c.url, c.role), c.expected) << CString(c.url).str().size() << " role " << c.role;
}

TEST(HallLinks, ChannelPagesAndSearchAddTheFlagForManagers)
{
    EXPECT_EQ(WithManagerFlag(u"http://h/c1.html", kSysManager), u"http://h/c1.html?isys=1");
    EXPECT_EQ(WithManagerFlag(u"http://h/c?id=1", 0x44 /* patrol */), u"http://h/c?id=1&isys=1");
    EXPECT_EQ(WithManagerFlag(u"http://h/c1.html", kMember), u"http://h/c1.html");
    // An empty address stays empty even for a manager; with the flag added it would no longer look
    // empty to a caller testing for that.
    EXPECT_EQ(WithManagerFlag(u"", kSysManager), u"");
    // The search text is appended as typed, without percent-encoding, and a manager's flag follows
    // it.
    EXPECT_EQ(RoomSearchUrl(u"http://h/search.aspx?key=", u"测试", kMember), u"http://h/search.aspx?key=测试");
    EXPECT_EQ(RoomSearchUrl(u"http://h/search.aspx?key=", u"77", kSysManager),
              u"http://h/search.aspx?key=77&isys=1");
}

TEST(HallLinks, SearchRefusesASingleDigitAndIgnoresPrompts)
{
    // The two prompt texts are ones the search box can hold itself, so they count as no input.
    // Only a single digit is refused; a single letter or Chinese character is searched for, and so
    // are two digits.
    struct Case {
        const char16_t* text;
        SearchAction action;
    } cases[] = {
        {u"", SearchAction::None},
        {kSearchPrompt, SearchAction::None},
        {kSingleDigitRefused, SearchAction::None},
        {u"7", SearchAction::Refuse},
        {u"0", SearchAction::Refuse},
        {u"77", SearchAction::Search},
        {u"a", SearchAction::Search},
        {u"测", SearchAction::Search},
        {u"测试", SearchAction::Search},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifySearch(c.text), c.action) << CString(c.text).str().size();
}

TEST(HallLinks, RoomListPagesNameTheirRoomsOrOpenTheLocalPage)
{
    // Ids are separated by a space and the title comes last. With no ids the given address and
    // title are not used, and the local page from the program folder opens instead.
    EXPECT_EQ(RoomListPageUrl(u"http://h/store.aspx?ids=", {10001, 10002}, u"关注房间"),
              u"http://h/store.aspx?ids=10001 10002&title=关注房间");
    EXPECT_EQ(RoomListPageUrl(u"http://h/visited.aspx?ids=", {}, u"最近去过的房间"), GetAppPath() + u"Web\\room.htm");
    // A single id gets no separator after it.
    EXPECT_EQ(RoomIdListUrl(u"http://h/s?key=", {7}), u"http://h/s?key=7");
}

TEST(HallLinks, InviterJoinsTheGamePage)
{
    // The first parameter of an address needs ?, a later one &.
    EXPECT_EQ(InviterUrl(u"http://g/ddz.html", 5), u"http://g/ddz.html?inviter=5");
    EXPECT_EQ(InviterUrl(u"http://g/ddz.html?a=1", 5), u"http://g/ddz.html?a=1&inviter=5");
}

} // namespace
