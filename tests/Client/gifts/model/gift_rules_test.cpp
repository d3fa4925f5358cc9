/*
 * Checks the rules around gifts that need no window and no network: when the weekly tally starts
 * over, which cell a point in a prop list hits, how tips are worded, how tabs and quick gifts are
 * ordered, and which names and requests are made from server paths. Tables pair an input with its
 * exact result, so a changed text or size shows up in its own row. The tally tests carry state
 * from call to call, since lookups and updates work on the caller's records.
 */
#include "cstring_print.h"
#include "format_text.h"
#include "gift_catalogue.h"
#include "gift_tally.h"
#include "prop_list_layout.h"
#include "resource_names.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>

namespace {

// mktime reads the fields as local time, with the year counted from 1900 and the month from 0;
// tm_isdst of -1 leaves daylight saving to the library. Dates built this way keep their weekday in
// whatever time zone the test runs.
long long LocalTime(int year, int month, int day, int hour)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(GiftTally, AWeekEndingOnSundayResetsOnMonday)
{
    std::vector<UserDatRecord> records{{1002, 7, 40, 0}};
    GiftTally tally{static_cast<LONG>(LocalTime(2026, 12, 13, 20)), &records}; // a Sunday
    UserDatRecord out{1, 1, 1, 1};
    EXPECT_EQ(QueryGiftTally(tally, 1002, 7, LocalTime(2026, 12, 13, 22), out), TallyLookup::Found);
    EXPECT_EQ(out.valueA, 40u);
    // User 8 has no record, and a Missing result leaves out with the 40 of the lookup before.
    EXPECT_EQ(QueryGiftTally(tally, 1002, 8, LocalTime(2026, 12, 13, 23), out), TallyLookup::Missing);
    EXPECT_EQ(out.valueA, 40u);
    // Only five hours after the stamp, yet in a new week: the calendar decides, with Monday as the
    // first day, not seven elapsed days. Moving the stamp to the current time keeps later lookups
    // in this week from resetting again.
    EXPECT_EQ(QueryGiftTally(tally, 1002, 7, LocalTime(2026, 12, 14, 1), out), TallyLookup::Reset);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(out.valueA, 0u);
    EXPECT_EQ(tally.weekStamp, static_cast<LONG>(LocalTime(2026, 12, 14, 1)));
}

TEST(GiftTally, AddingPropsSumAndOthersStore)
{
    std::vector<UserDatRecord> records;
    GiftTally tally{0, &records};
    EXPECT_TRUE(UpdateGiftTally(tally, 2067, 5, 10, false).appended);
    // For 2067 the amounts add up, 10 + 15 = 25 in valueA; for 1002 the later 3 replaces the 10 in
    // valueB. Repeated calls for the same prop and user share a record, so four calls leave two.
    EXPECT_EQ(UpdateGiftTally(tally, 2067, 5, 15, false).record.valueA, 25u);
    EXPECT_EQ(UpdateGiftTally(tally, 1002, 5, 10, true).record.valueB, 10u);
    EXPECT_EQ(UpdateGiftTally(tally, 1002, 5, 3, true).record.valueB, 3u);
    EXPECT_EQ(records.size(), 2u);
}

TEST(PropListLayout, ContentHeightsAndHitAreas)
{
    // Four cells make a row, and a further row adds 55 in this grid and 64 in the new one. An
    // empty list is as tall as one row.
    EXPECT_EQ(PropListContentHeight(kStageGrid, 0), 65);
    EXPECT_EQ(PropListContentHeight(kStageGrid, 4), 65);
    EXPECT_EQ(PropListContentHeight(kStageGrid, 5), 120);
    EXPECT_EQ(PropListContentHeight(kNewStageGrid, 0), 74);
    EXPECT_EQ(PropListContentHeight(kNewStageGrid, 5), 138);
    struct Case {
        int cells, scroll, x, y, hit;
    };
    // The first picture covers x 13 to 52 and y 2 to 41; the next cell starts 54 to the right and
    // the next row 55 down. Scroll is added to y: at scroll 55, y 2 means 57 in the content, which
    // is cell 4. The point 67,57 would be cell 5, one past the end of a list of five.
    const Case cases[] = {
        {5, 0, 13, 2, 0},    {5, 0, 52, 41, 0},  {5, 0, 53, 2, -1}, // the picture square only
        {5, 0, 67, 2, 1},    {5, 0, 13, 57, 4},  {5, 0, 67, 57, -1}, // beyond the last cell
        {5, 55, 13, 2, 4},   {5, 0, 13, 112, -1}, // rows stop at the content height
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropListHit(kStageGrid, c.cells, c.scroll, c.x, c.y), c.hit) << c.x << "," << c.y << " scroll " << c.scroll;
    EXPECT_EQ(PropListHit(kNewStageGrid, 2, 0, 77, 10), 1);
}

PropInfo Prop(LONG id, LONG dot, LONG old, LONG coin = 0, LONG lucky = 0)
{
    PropInfo p{};
    p.ID = id;
    p.PRICEDOT = dot;
    p.PRICEOLD = old;
    p.PRICECOIN = coin;
    p.Lucky = lucky;
    CopyPropText(p.Name, std::size(p.Name), u"花");
    return p;
}

TEST(PropListTips, ByIdPriceAndLuck)
{
    struct Case {
        PropInfo prop;
        const char16_t* tip;
    };
    // The original price appears only when it differs from the current one, as with 5 and 8. 2094
    // is priced by PRICECOIN, 2082 shows its name alone, and ID 0 gives no tip even though the
    // name is set. Lucky adds its sentence after the price.
    const Case cases[] = {
        {Prop(2082, 5, 5), u"花"},
        {Prop(2094, 5, 5, 30), u"花 (价格: 30金豆)"},
        {Prop(3033, 5, 5), u"花 (价格: 5币 只能送给手机端用户)"},
        {Prop(1002, 5, 5), u"花 (价格: 5币)"},
        {Prop(2108, 5, 8), u"花 (价格: 5币,原价: 8币)"},
        {Prop(1002, 5, 5, 0, 1), u"花 (价格: 5币)，送出就有机会获得500倍返奖；"},
        {Prop(0, 5, 5), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StagePropTip(c.prop), c.tip) << c.prop.ID;
    // The price comes in as the last argument and is used for 3001; 2109 shows the name alone and
    // 2094 has no tip at all.
    EXPECT_EQ(PackagePropTip(2109, u"信", 9), u"信");
    EXPECT_EQ(PackagePropTip(3001, u"车", 9), u"车 (价格: 9币)");
    EXPECT_EQ(PackagePropTip(2094, u"车", 9), u"");
}

TEST(GiftBarTabs, IdsNeverTakeThePackageTabs)
{
    const std::vector<int> ids = CategoryTabIds(12);
    EXPECT_EQ(ids.front(), 3000);
    EXPECT_EQ(ids[9], 3009);
    // 3010 is skipped, so the eleventh tab is 3011 and twelve tabs end at 3012.
    EXPECT_EQ(ids[10], 3011);
    EXPECT_EQ(ids.back(), 3012);
}

TEST(QuickGifts, CheapestFirstAndMissingGiftsLeftOut)
{
    const std::map<LONG, LONG> prices{{1002, 10}, {1006, 5}, {1003, 10}, {1004, 1}, {1005, 50}, {1008, 5}, {1012, 100}};
    // QuickGifts asks for its own ids through the callback and drops an id when the answer is
    // false. Equal prices keep a fixed order: 1006 before 1008 at 5, and 1002 before 1003 at 10.
    const auto gifts = QuickGifts([&](LONG id, PropInfo& out) {
        const auto it = prices.find(id);
        if (it == prices.end())
            return false; // 1018 is not in the catalogue
        out = Prop(id, it->second, it->second);
        return true;
    });
    std::vector<LONG> order;
    for (const PropInfo& p : gifts)
        order.push_back(p.ID);
    EXPECT_EQ(order, (std::vector<LONG>{1004, 1006, 1008, 1002, 1003, 1005, 1012}));
}

TEST(ResourceNames, OnlyPlainNamesComeFromServerPaths)
{
    struct Case {
        const char16_t* path;
        const char16_t* name; // nullptr: refused
    };
    // Both slashes separate folders and only the last part is kept, so dots further up the path do
    // no harm. A last part that is empty, a dot, two dots or has a colon is refused.
    const Case cases[] = {
        {u"Res/images/act/a.png", u"a.png"}, {u"a.swf", u"a.swf"}, {u"x\\..\\b.png", u"b.png"},
        {u"dir/", nullptr}, {u"", nullptr}, {u"up/..", nullptr}, {u"C:evil.png", nullptr}, {u".", nullptr},
    };
    for (const Case& c : cases) {
        const auto name = PlainFileName(c.path);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << testing::PrintToString(CString(c.path));
        // EXPECT does not stop the test, so both sides are checked before name is dereferenced.
        if (name && c.name) {
            EXPECT_EQ(*name, c.name);
        }
    }
}

TEST(ResourceNames, EventMoviesStayInTheEventFolder)
{
    EXPECT_EQ(EventMovieName(u"Res/images/act/badge.swf"), CString(u"badge.swf"));
    EXPECT_EQ(EventMovieName(u"badge.swf"), CString(u"badge.swf"));
    // Mixed separators are all split, which leaves the last part alone. The long path further down
    // is cut before it is split: 2 characters for the folder and 126 of the name make 128.
    EXPECT_EQ(EventMovieName(u"Res/images/act/..\\..\\Lanmoor"), CString(u"Lanmoor"));
    EXPECT_FALSE(EventMovieName(u"Res/images/act/.."));
    EXPECT_FALSE(EventMovieName(u"C:x.swf"));
    // Only the first 128 characters of the path count.
    EXPECT_EQ(EventMovieName(u"a/" + CString(std::u16string(140, u'b'))), CString(std::u16string(126, u'b')));

    // Event IDs 1 to 32 stand for bits 0 to 31 of the word: 2 selects ID 2 and 0x80000000 selects
    // ID 32. IDs 0 and 33 have no bit, and ID 3 has no path, so the full mask yields three movies.
    const std::string list = "<body><EventInfo><Event ID=\"0\" SWFPATH=\"zero.swf\"/><Event ID=\"1\" SWFPATH=\"a.swf\"/>"
                             "<Event ID=\"2\" SWFPATH=\"b.swf\"/><Event ID=\"3\"/><Event ID=\"32\" SWFPATH=\"z.swf\"/>"
                             "<Event ID=\"33\" SWFPATH=\"past.swf\"/></EventInfo></body>";
    struct Case {
        DWORD word;
        std::vector<CString> movies;
    };
    const Case cases[] = {
        {0, {}}, {1, {u"a.swf"}}, {2, {u"b.swf"}}, {0xFFFFFFFF, {u"a.swf", u"b.swf", u"z.swf"}}, {0x80000000, {u"z.swf"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventMoviesFor(list, c.word), c.movies) << c.word;
    EXPECT_TRUE(EventMoviesFor("<body><EventInfo><Event ID=\"1\"", 1).empty());
}

TEST(ResourceNames, GiftImageSitesAndRequests)
{
    EXPECT_EQ(GiftImageSiteFor(0, 1, false).folder, u"Item");
    // The CString makes this a comparison of text, whatever string type the pattern has.
    EXPECT_EQ(CString(GiftImageSiteFor(1, 1, true).remotePattern), u"gift/Qz/%s");
    EXPECT_EQ(GiftImageSiteFor(7, 1, true).folder, u"Item_KTV");
    EXPECT_EQ(CString(GiftImageSiteFor(7, 1, true).remotePattern), u"gift/Rv/%s");
    EXPECT_EQ(GiftImageSiteFor(7, 1, false).folder, u"Item7");

    // Two of the four names lead to requests: the animation is left empty and the flash name of
    // two dots is refused, while the small image is reduced to its last part.
    GiftImageJob job{};
    CopyPropText(job.picture, std::size(job.picture), u"5_6.png");
    CopyPropText(job.small, std::size(job.small), u"..\\..\\5_4.png");
    CopyPropText(job.flash, std::size(job.flash), u"..");
    const auto requests = GiftImageRequests({job}, GiftImageSiteFor(0, 1, false));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].remotePath, u"gift/Qz/5_6.png");
    EXPECT_EQ(requests[1].localName, u"5_4.png");
}

TEST(ResourceNames, EventAndPackageRuns)
{
    // The third path is requested before the first, and the empty one is skipped. The remote side
    // keeps the full path; the local side gets only the file name.
    const auto events = EventRequests({{u"Res/images/act/p.png", u"", u"Res/images/act/r.png"}});
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].localName, u"r.png");
    EXPECT_EQ((*events)[1].remotePath, u"Res/images/act/p.png");
    // A path that is set but has no file name refuses the whole run, unlike an empty path.
    EXPECT_FALSE(EventRequests({{u"act/", u"", u""}}));

    EXPECT_FALSE(PackageRequests({}));
    // Each address gives three files: the name up to its underscore, here 77, with the endings
    // _6.png, _4.png and _1.gif. Without an underscore nothing is left in front of the ending.
    const auto run = PackageRequests({u"http://127.0.0.1/gift/Rv/77_6.png", u"http://127.0.0.1/gift/Rv/noscore.png"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->host, u"127.0.0.1");
    std::vector<CString> remote;
    for (const ResourceRequest& r : run->requests)
        remote.push_back(r.remotePath);
    EXPECT_EQ(remote, (std::vector<CString>{u"gift/Rv/77_6.png", u"gift/Rv/77_4.png", u"gift/Rv/77_1.gif",
                                            u"gift/Rv/_6.png", u"gift/Rv/_4.png", u"gift/Rv/_1.gif"}));
    EXPECT_EQ(run->requests[0].localName, u"77_6.png");
}

} // namespace

TEST(OtherPropLists, StarCellsAndMessagePropButtons)
{
    // Six 62 x 63 cells a row, 64 and 65 apart, only for the rows given.
    EXPECT_EQ(StarListHit(2, 8, 3, 3), 0);
    // Cells start at 3,3, so this is the last pixel of the second cell: offset 61 of 62 across and
    // 62 of 63 down.
    EXPECT_EQ(StarListHit(2, 8, 3 + 64 + 61, 3 + 62), 1);
    EXPECT_EQ(StarListHit(2, 8, 3 + 62, 10), -1) << "the gap between cells";
    // Second row, second column: 6 + 1 = 7, the last of eight cells. One column further would be 8
    // and is refused.
    EXPECT_EQ(StarListHit(2, 8, 3 + 64, 3 + 65), 7);
    EXPECT_EQ(StarListHit(2, 8, 3 + 128, 3 + 65), -1) << "past the last cell";
    EXPECT_EQ(StarListHit(1, 8, 3, 3 + 65), -1) << "a row the owner did not give";
    // The message props: 1-based, three a row of 80 by 60.
    EXPECT_EQ(MessagePropButtonAt(20, 50, 0), 0);
    // Buttons begin at x 21, and 0 stands for no button. 181 is 21 + 2 x 80, the third column.
    // With a scroll of 60, y 10 becomes 70, which is the second row and so button 4.
    EXPECT_EQ(MessagePropButtonAt(21, 11, 0), 1);
    EXPECT_EQ(MessagePropButtonAt(181, 69, 0), 3);
    EXPECT_EQ(MessagePropButtonAt(21, 10, 60), 4) << "the scroll moves the rows";
    // 10 on top plus 60 for each row of three; no buttons still take the height of one row.
    EXPECT_EQ(MessagePropContentHeight(0), 70);
    EXPECT_EQ(MessagePropContentHeight(4), 130);
    PropInfo lucky = Prop(2001, 100, 150);
    lucky.Lucky = 1;
    CopyPropText(lucky.Name, std::size(lucky.Name), u"星");
    EXPECT_EQ(StarPropTip(lucky), u"星 (价格: 100币,原价: 150币)，送出就有机会获得500倍返奖；");
    // StagePropTip gives 2082 its name alone, while this list adds the price.
    PropInfo cheque = Prop(2082, 5, 5);
    CopyPropText(cheque.Name, std::size(cheque.Name), u"支票");
    EXPECT_EQ(StarPropTip(cheque), u"支票 (价格: 5币)") << "no name-only text of its own";
}
