// The hall's page view: community pages it is sent to, whoever sends it,
// go again with the member's sign (and the staff flag), once.
#include "panels_fixture.h"
#include "textconv.h"
#include "wnd_hall_view.h"

#include <cstring>

namespace {

class TopPageViewTest : public RoomPanelsTest {
protected:
    void SetUp() override
    {
        RoomPanelsTest::SetUp();
        m_home = g_GlobalData.HomePage;
        g_GlobalData.HomePage = u"http://127.0.0.1:8080";
        std::strcpy(g_GlobalData.CurrentUser.signText, "S1");
        ASSERT_TRUE(view.CreateAt(&parent, CRect(0, 0, 300, 200), 65313));
        fake = static_cast<FakeWebView*>(view.GetView());
        ASSERT_NE(fake, nullptr);
    }
    void TearDown() override
    {
        g_GlobalData.HomePage = m_home;
        RoomPanelsTest::TearDown();
    }
    // The page asks to go to the address: whether it goes, and where the
    // view is sent instead.
    std::pair<bool, std::string> Go(const char16_t* url)
    {
        fake->navigations.clear();
        const bool goes = fake->sink->OnBeforeNavigate(url, true);
        uitest::Pump();
        return {goes, fake->navigations.empty() ? std::string() : WideToUtf8(fake->navigations.back())};
    }

    uitest::RecordingWnd parent;
    CTopPageHtmlCtrl view;
    FakeWebView* fake = nullptr;
    CString m_home;
};

TEST_F(TopPageViewTest, CommunityPagesGoAgainSignedOnce)
{
    auto [goes, instead] = Go(u"http://127.0.0.1:8080/hall/index.html");
    EXPECT_FALSE(goes);
    EXPECT_EQ(instead.rfind("http://127.0.0.1:8080/hall/index.html?sign=S1&rannum=", 0), 0u) << instead;
    auto [signedGoes, again] = Go(Utf8ToWide(instead).c_str());
    EXPECT_TRUE(signedGoes);
    EXPECT_EQ(again, "") << "the signed address goes as it is";
}

TEST_F(TopPageViewTest, StaffGetTheFlagGuestsAndOtherSitesNothing)
{
    g_GlobalData.CurrentUser.roleWord = 0x4; // a system manager
    auto [goes, instead] = Go(u"http://127.0.0.1:8080/a.aspx?sign=S1");
    EXPECT_FALSE(goes);
    EXPECT_EQ(instead, "http://127.0.0.1:8080/a.aspx?sign=S1&isys=1");
    EXPECT_TRUE(Go(u"http://example.org/page.html").first) << "no sign for other sites";
    EXPECT_TRUE(Go(u"about:blank").first);
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000001u);
    EXPECT_TRUE(Go(u"http://127.0.0.1:8080/a.aspx").first) << "a guest's pages go unsigned";
}

} // namespace
