// Pictures of the caption bars and the fans bar in real windows (under a
// display server: the fans bar then shows the ranking page of the fake web
// host in the real web engine; offscreen the pictures go to a temporary folder).
#include "fans_bar.h"
#include "new_room_header.h"
#include "panels_fixture.h"

#include "hall_pages.h"
#include "textconv.h"
#include "web_site.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// True only under the xcb platform of Qt. An unset variable counts as offscreen.
bool OnScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string(platform) == "xcb";
}

// A new-style bar that knows every prop id under one name and takes its gift picture from the
// program's own files, so the image needs no catalogue.
class CPictureNewHeader : public CWndNewRoomHeader {
protected:
    bool LookUpProp(LONG propId, PropInfo& out) const override
    {
        // Clearing the record ends the name and the unit, which are copied without a terminator.
        out = {};
        out.ID = propId;
        std::memcpy(out.Name, u"幸运星", 6);
        std::memcpy(out.UNIT, u"颗", 2);
        return true;
    }
    CString GiftPicturePath(LONG) const override { return g_GlobalData.AppPath + u"Face\\noble\\01.gif"; }
};

// Opens rooms of a chosen size and saves pictures of bars. The platform decides both the web
// engine and the output folder.
class RoomPanelPictures : public RoomPanelsTest {
protected:
    bool UsesFakeWebEngine() const override { return !OnScreen(); }
    void Save(CWnd* window, const std::string& name)
    {
        if (OnScreen()) {
            std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
            // Gives a real window time to be painted before the screen is captured.
            uitest::PumpFor(400);
            const std::string path = std::string(OSTREL_TEST_OUTPUT_DIR) + name;
            EXPECT_TRUE(uitest::SaveScreenshot(window, path));
        } else {
            EXPECT_TRUE(uitest::SaveScreenshot(window, ::testing::TempDir() + name));
        }
    }
    void ShowRoom(int width, int height)
    {
        // Open() sets its own size, so the size wanted here has to come after it.
        Open();
        room->MoveWindow(40, 40, width, height);
        room->ShowWindow(SW_SHOW);
    }
};

TEST_F(RoomPanelPictures, RoomCaptionBar)
{
    // The site's id 1 is the same as the kind in the jackpot record below.
    g_GlobalData.PartnerSites[0] = {1, u"测试站"};
    g_GlobalData.PartnerSiteCount = 1;
    ShowRoom(1400, 120);
    Enter();
    CWndRoomHeader bar;
    ASSERT_TRUE(bar.Create(&room->Links().header));
    bar.MoveWindow(0, 0, 1360, 42);
    bar.SetRoomTitle(kRoomId, u"测试房间一");
    BYTE record[140] = {};
    // The texts are counted in bytes: two characters make 4 and five make 10. The fields after the
    // name move with its length: with 4 bytes of name, the kind lies at 20 + 4 = 24, the room's
    // length at 28 and its text at 32.
    const LONG winner = 30000007, prize = 8800, nameBytes = 4, kind = 1, roomBytes = 10;
    std::memcpy(record, &winner, 4);
    std::memcpy(record + 4, &prize, 4);
    std::memcpy(record + 12, &nameBytes, 4);
    std::memcpy(record + 16, u"王者", 4);
    std::memcpy(record + 24, &kind, 4);
    std::memcpy(record + 28, &roomBytes, 4);
    std::memcpy(record + 32, u"测试房间一", 10);
    // Timers on the fake clock while the picture is taken, so it shows the
    // ticker's start and the counter on its digits.
    uitest::FakeTimers timers;
    bar.SetTreasurePool(1234567);
    bar.SetTreasureBoxCount(3);
    bar.SetNetState(120, 1);
    // Long enough for the digits to reach their places, which the check on the counter below
    // confirms before the picture is saved.
    timers.Advance(60 * 100);
    bar.SetJackpotWinner(record);
    // One tick, after which the ticker shows the winner's line.
    timers.Advance(100);
    EXPECT_EQ(bar.GetCounter().current, CounterTargets(1234567));
    Save(&bar, "room_caption_bar.png");
    // The site list is global, so the count is put back for later tests.
    g_GlobalData.PartnerSiteCount = 0;
}

TEST_F(RoomPanelPictures, NewCaptionBar)
{
    ShowRoom(1400, 120);
    CPictureNewHeader bar;
    ASSERT_TRUE(bar.Create(&room->Links().header));
    bar.MoveWindow(0, 0, 1140, 46);
    bar.SetRoomInfo(u"测试房间一", 10001);
    // The same layout that GiftRecord writes in the bar's own tests: ids at 4 and 8, prop at 12,
    // amount at 24, time at 48. Both hidden flags stay 0, so the names are shown.
    std::string gift(68, '\0');
    const int32_t sender = 30000001, receiver = 30000007, prop = 9001, amount = 99, time = 1700000000;
    std::memcpy(gift.data() + 4, &sender, 4);
    std::memcpy(gift.data() + 8, &receiver, 4);
    std::memcpy(gift.data() + 12, &prop, 4);
    std::memcpy(gift.data() + 24, &amount, 4);
    std::memcpy(gift.data() + 48, &time, 4);
    for (const std::u16string& s : {std::u16string(u"小明"), std::u16string(u"王者"), std::u16string(u"生日快乐")}) {
        const int32_t n = static_cast<int32_t>(s.size() * 2);
        gift.append(reinterpret_cast<const char*>(&n), 4);
        gift.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
    }
    // Taken after the last item. The items need 8 + 8 + 12 bytes, so 28 is stated.
    const int16_t variable = static_cast<int16_t>(gift.size() - 68);
    std::memcpy(gift.data() + 2, &variable, 2);
    // The clock is never advanced, so the picture shows the ticker before its first step.
    uitest::FakeTimers timers;
    bar.AddRecentGift(reinterpret_cast<const BYTE*>(gift.data()), gift.size());
    EXPECT_TRUE(bar.HasGiftPicture());
    Save(&bar, "new_caption_bar.png");
}

TEST_F(RoomPanelPictures, FansBar)
{
    // Declared before the bar, so the server is still there when the bar is destroyed at the end
    // of the test.
    fake::WebSite site;
    site.SetPages(fake::CommunityPage);
    ASSERT_TRUE(site.listening());
    // The links point to the local server and are set before the bar exists, so that no page is
    // asked for elsewhere.
    g_GlobalData.FansLink = CString(Utf8ToWide(site.baseUrl() + "/TheCharts.ashx?room="));
    g_GlobalData.StageLink = CString(Utf8ToWide(site.baseUrl() + "/GiftList.ashx?room="));
    g_GlobalData.StageFansErrorLink = CString(Utf8ToWide(site.baseUrl() + "/tip/index.html"));
    ShowRoom(340, 420);
    Enter();
    CWndNewFansBar bar;
    ASSERT_TRUE(bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 400), &room->Links().header, 0xFFFF));
    uitest::Click(&bar.m_day, CPoint(10, 10));
    // Only the real engine loads the page and reports its title, which may take up to 20 seconds.
    // Offscreen the fake engine is in use and there is nothing to wait for.
    if (OnScreen())
        EXPECT_TRUE(uitest::PumpUntil([&] { return bar.m_page.m_strTitle == CString(u"粉丝日榜"); }, 20000))
            << "the day's page is up";
    Save(&bar, "fans_bar.png");
}

} // namespace
