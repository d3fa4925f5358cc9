// The ranking pages of the fans bars, as the community web host answers them.
#include "hall_pages.h"

#include <gtest/gtest.h>

namespace {

// The requests go through CommunityPage rather than RankingPage, so the test also proves that the
// web host's entry point passes these paths on.
TEST(RankingPages, ByRoomAndPeriodAnd404ForUnknownRooms)
{
    // The 404 rows cover an id that is not in the table, zero, an empty value, a text that is no
    // number and a period the lucky-tiger page does not accept.
    struct Case {
        std::string path, query;
        int status;
        std::vector<std::string> shown;
    } cases[] = {
        {"/TheCharts.ashx", "room=10001", 200, {"测试房间一 · 粉丝榜", "小明", "分"}},
        {"/TheCharts.ashx", "room=10001&detail=day", 200, {"粉丝日榜"}},
        {"/TheCharts.ashx", "room=10001&detail=month&sign=x", 200, {"粉丝月榜"}},
        {"/GiftList.ashx", "room=10001", 200, {"明星荣耀", "件"}},
        {"/LuckyTigerRanking.aspx", "Type=week&RoomID=10001", 200, {"吉祥虎周榜", "点"}},
        {"/LuckyTigerRanking.aspx", "Type=day&RoomID=10001&sign=x&rannum=3", 200, {"吉祥虎日榜"}},
        {"/tip/index.html", "", 200, {"排行榜暂时无法显示"}},
        {"/TheCharts.ashx", "room=99999", 404, {}},
        {"/TheCharts.ashx", "room=0", 404, {}},
        {"/TheCharts.ashx", "room=", 404, {}},
        {"/GiftList.ashx", "room=abc", 404, {}},
        {"/LuckyTigerRanking.aspx", "Type=year&RoomID=10001", 404, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + "?" + c.query);
        const auto page = fake::CommunityPage(c.path, c.query);
        // Even the 404 rows must yield a response: null would mean the path was not recognised.
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, c.status);
        for (const std::string& s : c.shown)
            EXPECT_NE(page->body.find(s), std::string::npos) << s;
    }
}

} // namespace
