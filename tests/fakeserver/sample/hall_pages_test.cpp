// The sample community's pages as the web host answers them, and the list
// the hall side sends.
#include "hall_pages.h"
#include "sample_community.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A path that gives no page yields the text "(none)", which keeps it apart from a page with an
// empty body. The status is dropped here: a 404 passes through as its body, so the unknown-channel
// test calls CommunityPage itself.
std::string Body(const std::string& path, const std::string& query = "")
{
    auto page = fake::CommunityPage(path, query);
    return page ? page->body : "(none)";
}

bool Has(const std::string& body, const std::string& part) { return body.find(part) != std::string::npos; }

TEST(CommunityPages, ListTheRoomsTheyAreAbout)
{
    // Each text in shown must occur in the body and each text in hidden must not, so a channel or
    // search row also fails when its page lists too much. Channel 1 gathers rooms 10001 and 10002
    // through sub-channels 101 and 102, while 10003 sits under 201 and stays out. In the
    // favourites row %20 decodes to a space, so that key is two ids.
    struct Case {
        const char* what;
        std::string path, query;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"home", "/hall/index.html", "sign=x&rannum=1", {"社区首页", "测试房间一", "测试房间二", "音乐房间", "banner"}, {}},
        {"a sub-channel", "/hall/channel101.html", "", {"新人推荐", "测试房间一"}, {"测试房间二", "音乐房间"}},
        {"a channel with its sub-channels", "/hall/channel1.html", "isys=1", {"测试房间一", "测试房间二", "管理员视图"},
         {"音乐房间"}},
        {"search by name, percent-encoded", "/room/temp/search.aspx", "key=%E6%B5%8B%E8%AF%95&sign=s",
         {"测试房间一", "测试房间二"}, {"音乐房间"}},
        {"search by id", "/room/temp/search.aspx", "key=10003", {"音乐房间"}, {"测试房间一"}},
        {"search for nothing known", "/room/temp/search.aspx", "key=zzz", {"没有找到房间"}, {"测试房间一"}},
        {"favourites", "/search/showstoreroom.htm", "key=10002%2010003&title=%E5%85%B3%E6%B3%A8%E6%88%BF%E9%97%B4",
         {"关注房间", "测试房间二", "音乐房间"}, {"测试房间一"}},
        {"recent rooms", "/search/showvisitedroom.htm", "key=10001", {"最近去过的房间", "测试房间一"}, {"音乐房间"}},
    };
    for (const Case& c : cases) {
        const std::string body = Body(c.path, c.query);
        for (const std::string& s : c.shown)
            EXPECT_TRUE(Has(body, s)) << c.what << " shows " << s;
        for (const std::string& s : c.hidden)
            EXPECT_FALSE(Has(body, s)) << c.what << " hides " << s;
    }
}

TEST(CommunityPages, RoomCardsEnterTheirRoom)
{
    // Channel 201 holds just room 10003. Its channel number is read from the table rather than
    // written out, and the lookup can be dereferenced because 10003 is a row of SampleRooms.
    const std::string body = Body("/hall/channel201.html");
    EXPECT_TRUE(Has(body, "房间号：10003"));
    EXPECT_TRUE(Has(body, "在线：25人"));
    EXPECT_TRUE(Has(body, "onclick=\"new ActiveXObject('Skelder.ExeClient').EnterRoom(" + std::to_string(fake::FindSampleRoom(10003)->channel) +
                          ", 10003, '', 0)\">进入</button>"));
}

// The game room is listed as a game screen, and its card names the game and
// carries the link that opens the room on it.
TEST(CommunityPages, TheGameRoomNamesItsGame)
{
    const std::string body = Body("/hall/channel202.html");
    EXPECT_TRUE(Has(body, "游戏房间"));
    // This is SampleRoomLink's text for room 10005 with its ampersands escaped for the attribute.
    EXPECT_TRUE(Has(body, "游戏：<span class=\"game\" data-link=\"zwlive://EnterRoom/?chnlid=202&amp;roomid=10005&amp;"
                          "roomtype=10&amp;gameid=1&amp;gamename=掷骰子\">掷骰子</span>"));
    const fake::RoomListScript list = fake::SampleRoomList("http://127.0.0.1", 0x0100007F, 1600, 1);
    const auto game = std::find_if(list.rooms.begin(), list.rooms.end(), [](const fake::FakeRoom& r) { return r.roomId == 10005; });
    ASSERT_NE(game, list.rooms.end());
    EXPECT_EQ(game->roomKind, 10);
    // Room 10003 has a null gameName, so its channel's page must carry no game line.
    EXPECT_FALSE(Has(Body("/hall/channel201.html"), "游戏："));
}

TEST(CommunityPages, EscapeWhatTheRequestSays)
{
    // The key decodes to a script element and the page repeats it, so it must be escaped after
    // decoding, not before.
    const std::string search = Body("/room/temp/search.aspx", "key=%3Cscript%3Ealert(1)%3C/script%3E");
    EXPECT_FALSE(Has(search, "<script>"));
    EXPECT_TRUE(Has(search, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    // The title decodes to a quote and a bracket followed by a tag, which would end an attribute
    // as well as open an element.
    const std::string title = Body("/search/showstoreroom.htm", "key=1&title=%22%3E%3Cb%3E");
    EXPECT_FALSE(Has(title, "\"><b>"));
    // A colour is taken with or without its leading #, and the page shows exactly one # either
    // way.
    EXPECT_TRUE(Has(Body("/ad/hall.aspx", "parterid=1&bgcolor=FFEECC"), "background:#FFEECC"));
    EXPECT_TRUE(Has(Body("/ad/banner.aspx", "bgcolor=%23123abc"), "background:#123abc"));
    // A value that is not a hex colour is replaced by the default colour, so none of its text
    // reaches the style.
    const std::string bad = Body("/ad/banner.aspx", "bgcolor=red%22%3E%3Cscript%3E");
    EXPECT_TRUE(Has(bad, "background:#fdf9ed"));
    EXPECT_FALSE(Has(bad, "<script>"));
}

TEST(CommunityPages, OtherPathsAreNotTheirs)
{
    // A numeric channel that is not in the table is still a community page and answers 404, while
    // a name that is not a number is no community page at all.
    auto unknown = fake::CommunityPage("/hall/channel999.html", "");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(Body("/hall/channelx.html"), "(none)");
    EXPECT_EQ(Body("/help.html"), "(none)");
}

TEST(SampleCommunity, SubChannelsUnderBothChannelsWithCountsOnThePoll)
{
    const fake::RoomListScript list = fake::SampleRoomList("http://127.0.0.1:8080", 0x0100007F, 1600);
    int subUnder1 = 0, subUnder2 = 0;
    for (const fake::FakeChannel& c : list.channels) {
        EXPECT_EQ(c.tag76, 3) << c.name;
        EXPECT_EQ(c.text, "http://127.0.0.1:8080/hall/channel" + std::to_string(c.id) + ".html");
        if (c.tag75 == 1)
            EXPECT_EQ(c.tag77, 3);
        // Each comparison adds 0 or 1, so these count the sub-channels under channels 1 and 2.
        subUnder1 += c.tag75 == 2 && c.tag77 == 1;
        subUnder2 += c.tag75 == 2 && c.tag77 == 2;
    }
    EXPECT_GT(subUnder1, 0);
    EXPECT_GT(subUnder2, 0);
    const auto counts = fake::SampleOnlineCounts();
    // Sub-channel 101 has the single room 10001 with 12 online, and 201 has 10003 with 25, so each
    // sum equals its one room's count.
    EXPECT_NE(std::find(counts.begin(), counts.end(), std::pair<int32_t, int32_t>{101, 12}), counts.end());
    EXPECT_NE(std::find(counts.begin(), counts.end(), std::pair<int32_t, int32_t>{201, 25}), counts.end());
}

} // namespace
