// The gift bar in the room window against the fake room server: a prop
// clicked on its page goes to the receiver picked, the gift comes back to
// the room's chat and the sender's balance settles; the bar's refusals are
// chat lines, and a package prop goes out as the package request.
#include "room_fixture.h"

#include "fake_room_server.h"
#include "gift_catalogue.h"
#include "sample_rooms.h"
#include "stage_bar.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kWaitMs = 10000;
constexpr LONG kXiaohong = 30000002;

// The sample catalogue's first two categories, as its file would hold them.
const char* kCatalogueXml = R"(<?xml version="1.0"?>
<body>
	<CategoryInfo>
		<Category ID="1" Name="普通礼物" Index="1" />
		<Category ID="2" Name="幸运礼物" Index="2" />
	</CategoryInfo>
	<PropsInfo>
		<Prop ID="2001" Name="玫瑰" UNIT="朵" category="1" PRICEDOT="100" PRICEOLD="100" PICPATH="Item\2001_6.png" />
		<Prop ID="2002" Name="香吻" UNIT="个" category="1" PRICEDOT="200" PRICEOLD="200" PICPATH="Item\2002_6.png" />
		<Prop ID="2003" Name="钻戒" UNIT="枚" category="1" PRICEDOT="5000" PRICEOLD="6000" PICPATH="Item\2003_6.png" />
		<Prop ID="2005" Name="跑车" UNIT="辆" category="1" PRICEDOT="10000" PRICEOLD="10000" PICPATH="Item\2005_6.png" />
		<Prop ID="2004" Name="幸运星" UNIT="颗" category="2" PRICEDOT="100" PRICEOLD="100" Lucky="1" PICPATH="Item\2004_6.png" />
		<Prop ID="2006" Name="幸运草" UNIT="棵" category="2" PRICEDOT="500" PRICEOLD="500" Lucky="1" PICPATH="Item\2006_6.png" />
	</PropsInfo>
</body>
)";

class GiftBarInTheRoom : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        CRoomConnection::SetQuilletFactory({[] { return new CQuillet; }, [](CQuillet* q) { delete q; }});
        fake::FurnishSampleRooms(server);
        ASSERT_TRUE(server.Start());
        Open();
        ASSERT_EQ(room->ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0), 1);
        ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetConnection().FindUser(kXiaohong).has_value(); }, kWaitMs));
        bar = room->GetGiftBar();
        ASSERT_TRUE(bar && bar->GetSafeHwnd());
        GiftCatalogue incoming = ReadGiftCatalogue(kCatalogueXml);
        bar->SwapInCatalogue(incoming);
        g_GlobalData.CurrentUser.dotMoney = static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance);
        bar->UpdateBalance();
    }
    void TearDown() override
    {
        RoomWindowTest::TearDown();
        server.Stop();
    }
    // Clicks the picture of cell `index` on the page shown.
    void ClickCell(CPropListWnd* page, int index)
    {
        const int c = index % 4, r = index / 4;
        uitest::Click(page, CPoint(13 + 54 * c + 20, 2 + 55 * r + 20));
    }
    CString Coupons() const { return static_cast<CZWStatic*>(bar->GetDlgItem(CWndStageBar::kCouponValue))->m_strText; }

    fake::FakeRoomServer server;
    CWndStageBar* bar = nullptr;
};

TEST_F(GiftBarInTheRoom, AClickedPropReachesThePickedUserAndTheBalanceSettles)
{
    ASSERT_EQ(bar->GetTabCount(), 2u);
    CWndStageListEx* page = bar->GetPage(0);
    ASSERT_TRUE(page && (page->GetStyle() & WS_VISIBLE));
    ASSERT_EQ(page->Cells().size(), 4u);
    EXPECT_EQ(page->TipAt(CPoint(13 + 54 * 2 + 20, 22)), CString(u"钻戒 (价格: 5000币,原价: 6000币)"));

    room->SelectChatTarget(u"小红", kXiaohong, 1, 0);
    EXPECT_EQ(bar->GetReceiverId(), kXiaohong);
    EXPECT_EQ(bar->GetReceiverText(), CString(u"小红"));
    bar->SetCountText(u"3");
    ClickCell(page, 1); // 香吻, 200 each
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 100000 - 600; }, kWaitMs));
    EXPECT_EQ(Coupons(), CString(u"99400"));
    EXPECT_EQ(server.Balance(kXiaohong), fake::FakeRoomServer::kDefaultBalance + 300);
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("香吻"); }, kWaitMs)) << "the gift line in the chat";
    EXPECT_EQ(bar->GetCountText(), CString(u"1")) << "the count returns to 1 after a gift";
}

TEST_F(GiftBarInTheRoom, AGiftTheBalanceDoesNotCoverIsRefusedByTheServer)
{
    server.SetBalance(kViewerId, 150);
    bar->SelectReceiver(u"小红", kXiaohong);
    ClickCell(bar->GetPage(0), 1); // 香吻, 200
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("您的账户余额不足，请及时充值!"); }, kWaitMs));
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 100000) << "a refused gift settles nothing";
    EXPECT_EQ(server.Balance(kViewerId), 150);
}

TEST_F(GiftBarInTheRoom, RefusalsAreChatLinesAndSendNothing)
{
    CWndStageListEx* page = bar->GetPage(0);
    struct Case {
        const char* name;
        LONG receiver;
        const char16_t* count;
        const char* line;
    };
    const Case cases[] = {
        {"no receiver", 0, u"1", "请选择一个赠与对象后,才能赠送道具!"},
        {"a count of 0", kXiaohong, u"0", "您选择赠送道具的数目不对，请重新选择数目!"},
        {"a count that is no number", kXiaohong, u"abc", "您选择赠送道具的数目不对，请重新选择数目!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = RowsShowing({c.line});
        bar->SetReceiver(c.receiver ? CString(u"小红") : CString(), c.receiver);
        bar->SetCountText(c.count);
        ClickCell(page, 0);
        EXPECT_TRUE(uitest::PumpUntil([&] { return RowsShowing({c.line}) > before; }, kWaitMs));
        EXPECT_EQ(bar->GetCountText(), CString(c.count)) << "a refused count stays";
    }
    uitest::PumpFor(200);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 100000) << "nothing was paid";
}

TEST_F(GiftBarInTheRoom, TheCountLockKeepsTheCountAfterAGift)
{
    bar->SelectReceiver(u"小红", kXiaohong);
    bar->ToggleCountLock();
    bar->SetCountText(u"2");
    ClickCell(bar->GetPage(0), 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 100000 - 200; }, kWaitMs));
    EXPECT_EQ(bar->GetCountText(), CString(u"2"));
    bar->ToggleCountLock();
    EXPECT_EQ(bar->GetCountText(), CString(u"1")) << "unlocking sets the count back";
}

TEST_F(GiftBarInTheRoom, APackagePropGoesOutAsThePackageRequest)
{
    PackageRecord rose{};
    rose.packageId = 1059;
    rose.packageInfo = 50;
    std::memcpy(rose.name, u"小熊", 4);
    std::memcpy(rose.context, u"只", 2);
    g_GlobalData.Packages = {rose};
    g_GlobalData.PropIds = {{1059, 3}};
    server.SetPackageCount(kViewerId, 1059, 3);
    bar->ReloadPackagePage();
    bar->SendMessage(WM_COMMAND, CWndStageBar::kPackageTab, 0);
    CWndPackageListEx* page = bar->GetPackagePage();
    ASSERT_TRUE(page && (page->GetStyle() & WS_VISIBLE));
    ASSERT_EQ(page->Cells().size(), 1u);
    bar->SelectReceiver(u"小红", kXiaohong);
    bar->SetCountText(u"2");
    ClickCell(page, 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return std::count(room->ops.begin(), room->ops.end(), "package sent") == 1; },
                                  kWaitMs));
    LONG change[23] = {};
    change[3] = 1059;
    change[6] = 0;
    bar->UpdatePackageCount(change);
    EXPECT_EQ(page->CellAt(CPoint(33, 22)), -1) << "a prop of count 0 takes no place";
    g_GlobalData.Packages.clear();
    g_GlobalData.PropIds.clear();
}

// The room with its gift bar, for a look: the first page of the sample
// catalogue with its pictures and prices, and a gift sent in the chat.
TEST_F(GiftBarInTheRoom, Picture)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "pictures are taken under a display server";
    room->SelectChatTarget(u"小红", kXiaohong, 1, 0);
    room->ShowWindow(SW_SHOW);
    bar->SetCountText(u"9");
    ClickCell(bar->GetPage(0), 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("玫瑰"); }, kWaitMs));
    uitest::PumpFor(600);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "gift_bar.png"));
}

} // namespace
