// The fans ranking bars: the tabs and the pages they navigate to, the page
// of the entered room, the error page and a skin change.
#include "fans_bar.h"
#include "panels_fixture.h"

#include "textconv.h"

#include <string>

namespace {

class FansBarTest : public RoomPanelsTest {
protected:
    // The first three links are prefixes that the bar completes, with the room number or with the
    // ranking type and the room. The error link is used whole. They are set before any bar is
    // made, as a bar made in a room loads its page at once.
    void SetUp() override
    {
        RoomPanelsTest::SetUp();
        g_GlobalData.FansLink = u"http://127.0.0.1:8080/TheCharts.ashx?room=";
        g_GlobalData.StageLink = u"http://127.0.0.1:8080/GiftList.ashx?room=";
        g_GlobalData.TigerLink = u"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=";
        g_GlobalData.StageFansErrorLink = u"http://127.0.0.1:8080/tip/index.html";
    }
    // The test owns the bar. Open must have run before this, since the bar is given a pointer into
    // the room's links. The layout test relies on the size of 290 x 300 chosen here.
    template <class Bar>
    Bar& Make(Bar& bar)
    {
        EXPECT_TRUE(bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 290, 300), &room->Links().header, 0xFFFF));
        return bar;
    }
    // The addresses the bar's page view was sent to, in order.
    std::vector<std::string> Pages(CRankingBar& bar) const
    {
        std::vector<std::string> pages;
        // A bar without a view yields an empty list, which the tests read as no page.
        if (auto* view = static_cast<FakeWebView*>(bar.m_page.GetView()))
            for (const std::u16string& url : view->navigations)
                pages.push_back(WideToUtf8(url));
        return pages;
    }
    static void ClickTab(CZWDflBtn& tab) { uitest::Click(&tab, CPoint(10, 10)); }
};

const std::string kCharts = "http://127.0.0.1:8080/TheCharts.ashx?room=10001";

// Outside a room a click moves the pressed tab without loading anything. In the room, the first
// load and five clicks give four addresses, because the clicks on the pressed month tab and on the
// pressed week tab add none.
TEST_F(FansBarTest, TheEnteredRoomsPageThenTheTabsPages)
{
    Open();
    CWndNewFansBar bar;
    Make(bar);
    EXPECT_TRUE(Pages(bar).empty()) << "not in a room: no page";
    EXPECT_EQ(bar.m_week.GetState(), 1) << "the week tab starts pressed";
    EXPECT_EQ(bar.m_day.GetState() + bar.m_month.GetState() + bar.m_star.GetState(), 0);
    ClickTab(bar.m_month);
    EXPECT_TRUE(Pages(bar).empty()) << "no room, no page";
    EXPECT_EQ(bar.m_month.GetState(), 1) << "the tab is chosen all the same";

    Enter();
    // Loads the room's page without touching the tabs: month stays pressed, which is why the next
    // click does nothing.
    bar.NavigateRoomPage();
    ClickTab(bar.m_month); // pressed already: nothing
    ClickTab(bar.m_day);
    ClickTab(bar.m_star);
    ClickTab(bar.m_week);
    ClickTab(bar.m_week);
    EXPECT_EQ(Pages(bar), (std::vector<std::string>{kCharts, kCharts + "&detail=day",
                                                    "http://127.0.0.1:8080/GiftList.ashx?room=10001",
                                                    kCharts + "&detail=week"}));
    EXPECT_EQ(bar.m_week.GetState(), 1);
    EXPECT_EQ(bar.m_day.GetState() + bar.m_month.GetState() + bar.m_star.GetState(), 0) << "one tab pressed";
}

// Entering before the bar is made is the point here: creation alone loads the week page.
TEST_F(FansBarTest, MadeInTheRoomItShowsTheRoomsPage)
{
    Open();
    Enter();
    CWndFansBar bar;
    Make(bar);
    EXPECT_EQ(Pages(bar), (std::vector<std::string>{"http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=week&RoomID=10001"}));
    EXPECT_FALSE(bar.m_star.GetSafeHwnd()) << "the tiger bar has no star tab";
    // With no star tab to click, the command is sent directly. It must load nothing, as the count
    // of 2 below confirms: the first page and the day page.
    bar.SendMessage(WM_COMMAND, ID_FANS_STAR, 0);
    ClickTab(bar.m_day);
    EXPECT_EQ(Pages(bar).back(), "http://127.0.0.1:8080/LuckyTigerRanking.aspx?Type=day&RoomID=10001");
    EXPECT_EQ(Pages(bar).size(), 2u);
    CString text;
    bar.m_month.GetWindowText(text);
    EXPECT_EQ(text, CString(u"吉祥虎月榜"));
}

// The two pages after the first failure are the room's page and the error page.
TEST_F(FansBarTest, AFailedPageGivesTheErrorPageOnce)
{
    Open();
    Enter();
    CWndNewFansBar bar;
    Make(bar);
    auto* view = static_cast<FakeWebView*>(bar.m_page.GetView());
    ASSERT_NE(view, nullptr);
    view->FinishLoad(false, 404);
    // Pumped after each failure, so that a navigation that was merely posted is counted too.
    uitest::Pump();
    ASSERT_EQ(Pages(bar).size(), 2u);
    EXPECT_EQ(Pages(bar).back(), "http://127.0.0.1:8080/tip/index.html");
    view->FinishLoad(false, 404); // the error page itself fails
    uitest::Pump();
    EXPECT_EQ(Pages(bar).size(), 2u) << "not loaded again and again";
    view->FinishLoad(false, 500);
    uitest::Pump();
    EXPECT_EQ(Pages(bar).size(), 2u) << "above 404 the browser keeps it";
}

TEST_F(FansBarTest, ASkinChangeGivesTheNewBarsTabsTheSkinsTextColour)
{
    Open();
    CWndNewFansBar bar;
    Make(bar);
    EXPECT_EQ(bar.m_day.m_crText, 0xFFFFFFu);
    // The tabs start white and take the skin's colour on a reload; the button and strip pictures
    // must still be there afterwards.
    bar.ReloadSkin();
    EXPECT_EQ(bar.m_day.m_crText, g_SkinManager.StaticTextColor);
    EXPECT_TRUE(bar.m_hButtons && bar.m_hStrip);
}

TEST_F(FansBarTest, TabLayout)
{
    Open();
    CWndNewFansBar bar;
    Make(bar);
    CRect day, star, page;
    bar.m_day.GetWindowRect(&day);
    bar.m_star.GetWindowRect(&star);
    bar.m_page.GetWindowRect(&page);
    bar.ScreenToClient(&day);
    bar.ScreenToClient(&star);
    bar.ScreenToClient(&page);
    // The first three tabs take 204 pixels together, the star tab follows them, and the page
    // starts at 26, right where the tabs end, and fills the rest of the bar.
    EXPECT_EQ(day, CRect(0, 3, 67, 26));
    EXPECT_EQ(star, CRect(204, 3, 272, 26));
    EXPECT_EQ(page, CRect(0, 26, 290, 300));
}

} // namespace
