// The gift bar in the room window against the fake room server: a prop
// clicked on its page goes to the receiver picked, the gift comes back to
// the room's chat and the sender's balance settles; the bar's refusals are
// chat lines, and a package prop goes out as the package request.
#include "room_fixture.h"

#include "dialog_f_send_gift.h"
#include "dialog_gifts_by_id.h"
#include "dialog_group_props.h"
#include "dialog_message_prop.h"
#include "dialog_prop_records.h"
#include "fake_room_server.h"
#include "gift_catalogue.h"
#include "next_modal.h"
#include "quick_gift_wnd.h"
#include "sample_rooms.h"
#include "special_prop_entry.h"
#include "stage_bar.h"
#include "wnd_host_av_bar.h"

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

namespace {

// Passed as the limit to each PumpUntil wait, so a test that passes goes on once its condition
// holds. Checks that nothing more happens use a short PumpFor instead.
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

// Each test gets its own server and room, but g_GlobalData outlives them. A test that fills global
// package data empties it again at its end, and SetUp sets the balance anew for each test.
class GiftBarInTheRoom : public RoomWindowTest {
protected:
    // The order matters: the server is furnished, priced and started before the room connects,
    // because ConnectRoom needs its address and port. A failed ASSERT here ends SetUp, and
    // googletest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // Creation and deletion are handed over as a pair, so an object made with new here is also
        // freed by delete here. The pair is in place before ConnectRoom is called.
        CRoomConnection::SetQuilletFactory({[] { return new CQuillet; }, [](CQuillet* q) { delete q; }});
        fake::FurnishSampleRooms(server);
        // The tests show catalogues of their own: the server prices gifts by
        // the sample catalogue but hands none out, so none can arrive over
        // theirs while they wait.
        fake::PropCatalogue prices = fake::SamplePropCatalogue();
        prices.version = 0;
        server.SetCatalogue(std::move(prices));
        ASSERT_TRUE(server.Start());
        Open();
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0), 1);
        // The tests pick this user as receiver, so none starts until the connection's user list
        // holds her.
        ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetConnection().FindUser(kXiaohong).has_value(); }, kWaitMs));
        bar = room->GetGiftBar();
        ASSERT_TRUE(bar && bar->GetSafeHwnd());
        GiftCatalogue incoming = ReadGiftCatalogue(kCatalogueXml);
        bar->SwapInCatalogue(incoming);
        // The client's balance is set by hand to the server's starting balance, 100000, so both
        // sides agree before the first gift. UpdateBalance then brings the bar in line with the
        // global.
        g_GlobalData.CurrentUser.dotMoney = static_cast<LONG>(fake::FakeRoomServer::kDefaultBalance);
        bar->UpdateBalance();
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the server it was connected to is still
        // running.
        RoomWindowTest::TearDown();
        server.Stop();
    }
    // Clicks the picture of cell `index` on the page shown.
    void ClickCell(CPropListWnd* page, int index)
    {
        // Cells lie four to a row, 54 wide and 55 high, from the corner (13, 2), and the extra 20
        // puts the click inside the cell. Index 5 gives column 1 and row 1, so the click lands at
        // (87, 77).
        const int c = index % 4, r = index / 4;
        uitest::Click(page, CPoint(13 + 54 * c + 20, 2 + 55 * r + 20));
    }
    // Reads what the bar displays, not the global balance, so a test can tell whether the display
    // followed. The cast is unchecked and relies on this control being a CZWStatic.
    CString Coupons() const { return static_cast<CZWStatic*>(bar->GetDlgItem(CWndStageBar::kCouponValue))->m_strText; }

    fake::FakeRoomServer server;
    // Set in SetUp from the room's own gift bar; the fixture doesn't delete it.
    CWndStageBar* bar = nullptr;
};

TEST_F(GiftBarInTheRoom, AClickedPropReachesThePickedUserAndTheBalanceSettles)
{
    ASSERT_EQ(bar->GetTabCount(), 2u);
    CWndStageListEx* page = bar->GetPage(0);
    ASSERT_TRUE(page && (page->GetStyle() & WS_VISIBLE));
    // The first category holds 2001, 2002, 2003 and 2005, and the cells keep the file's order, so
    // cell 1 is 2002 and cell 2 is 2003.
    ASSERT_EQ(page->Cells().size(), 4u);
    // The point is inside cell 2: 13 + 108 + 20 = 141 across. This prop is the one on the page
    // whose old price differs from its price, so the two numbers in the tip can be told apart.
    EXPECT_EQ(page->TipAt(CPoint(13 + 54 * 2 + 20, 22)), CString(u"钻戒 (价格: 5000币,原价: 6000币)"));

    // The receiver is picked through the room's chat target here, and the bar has to follow it;
    // other tests set the receiver on the bar directly.
    room->SelectChatTarget(u"小红", kXiaohong, 1, 0);
    EXPECT_EQ(bar->GetReceiverId(), kXiaohong);
    EXPECT_EQ(bar->GetReceiverText(), CString(u"小红"));
    bar->SetCountText(u"3");
    ClickCell(page, 1); // 香吻, 200 each
    // Three at 200 each cost 600. The wait is on the client's global balance, which moves only
    // once the server's result has come back.
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 100000 - 600; }, kWaitMs));
    EXPECT_EQ(Coupons(), CString(u"99400"));
    // The receiver is credited half of what the sender paid: 300 of 600.
    EXPECT_EQ(server.Balance(kXiaohong), fake::FakeRoomServer::kDefaultBalance + 300);
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("香吻"); }, kWaitMs)) << "the gift line in the chat";
    EXPECT_EQ(bar->GetCountText(), CString(u"1")) << "the count returns to 1 after a gift";
}

TEST_F(GiftBarInTheRoom, AGiftTheBalanceDoesNotCoverIsRefusedByTheServer)
{
    // Only the server's balance is lowered; the client still holds 100000. The bar therefore lets
    // the gift of 200 go out, and it is the server, holding 150, that refuses it.
    server.SetBalance(kViewerId, 150);
    bar->SelectReceiver(u"小红", kXiaohong);
    ClickCell(bar->GetPage(0), 1); // 香吻, 200
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("您的账户余额不足，请及时充值!"); }, kWaitMs));
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 100000) << "a refused gift settles nothing";
    EXPECT_EQ(server.Balance(kViewerId), 150);
}

// The cases run one after another on the same bar, so each sets both receiver and count before its
// click.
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
        // The last two cases expect the same line, so finding it in the chat would prove nothing
        // for the third. Counting the rows beforehand makes each case wait for a row of its own.
        const size_t before = RowsShowing({c.line});
        // An id of 0 with an empty name stands for no receiver picked.
        bar->SetReceiver(c.receiver ? CString(u"小红") : CString(), c.receiver);
        bar->SetCountText(c.count);
        ClickCell(page, 0);
        EXPECT_TRUE(uitest::PumpUntil([&] { return RowsShowing({c.line}) > before; }, kWaitMs));
        EXPECT_EQ(bar->GetCountText(), CString(c.count)) << "a refused count stays";
    }
    // A gift sent by mistake would settle only after a round trip to the server, so messages are
    // pumped a little longer before the balance is checked.
    uitest::PumpFor(200);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 100000) << "nothing was paid";
}

// The counterpart of the reset to 1 after a gift: while the lock is on, the count of 2 outlives a
// gift that costs 2 x 100 = 200. The second toggle takes the lock off and resets the count at
// once, with no gift needed.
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
    // Four bytes are two UTF-16 units, and no terminator is copied. The record was zeroed by its
    // initializer, which leaves zeros after the text.
    std::memcpy(rose.name, u"小熊", 4);
    std::memcpy(rose.context, u"只", 2);
    g_GlobalData.Packages = {rose};
    // Pairs a package prop id with the count held. The page needs both the record and the count,
    // so both are filled in before ReloadPackagePage; the server keeps a count of its own, set
    // next.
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
    // The count must be exactly 1, so a click that sent the request twice before the check would
    // not pass.
    EXPECT_TRUE(uitest::PumpUntil([&] { return std::count(room->ops.begin(), room->ops.end(), "package sent") == 1; },
                                  kWaitMs));
    // Only two of the 23 slots matter here: slot 3 names the prop and slot 6 gives its new count.
    // The change is handed straight to the bar, without the server.
    LONG change[23] = {};
    change[3] = 1059;
    change[6] = 0;
    bar->UpdatePackageCount(change);
    // (33, 22) is the point ClickCell uses for index 0, and -1 means that no cell lies there.
    EXPECT_EQ(page->CellAt(CPoint(33, 22)), -1) << "a prop of count 0 takes no place";
    g_GlobalData.Packages.clear();
    g_GlobalData.PropIds.clear();
}

// The props with dialogs of their own, on a page of their own.
const char* kSpecialCatalogueXml = R"(<?xml version="1.0"?>
<body>
	<CategoryInfo>
		<Category ID="5" Name="特殊道具" Index="1" />
	</CategoryInfo>
	<PropsInfo>
		<Prop ID="2082" Name="支票" UNIT="张" category="5" PRICEDOT="0" />
		<Prop ID="2099" Name="仙女散花" UNIT="个" category="5" PRICEDOT="1000" />
		<Prop ID="2067" Name="烟花" UNIT="个" category="5" PRICEDOT="1000" />
		<Prop ID="5046" Name="天降财神" UNIT="个" category="5" PRICEDOT="1000" />
		<Prop ID="2108" Name="群刷道具" UNIT="个" category="5" PRICEDOT="0" />
		<Prop ID="2110" Name="世界道具" UNIT="个" category="5" PRICEDOT="0" />
		<Prop ID="2109" Name="赠言道具" UNIT="个" category="5" PRICEDOT="0" />
	</PropsInfo>
</body>
)";

// Ends the next modal dialog of any kind, noting what it was and its caption.
struct OpenedDialog {
    // The handler captures this, so the object has to stay where it was built and outlive the
    // dialog it waits for. Build it before the action that opens the dialog, because it catches
    // the next one.
    OpenedDialog()
        : next([this](CDialog& d) {
              // typeid on the reference yields the dialog's actual class. The type_info lives as
              // long as the program, so the pointer can still be read after the dialog is gone.
              type = &typeid(d);
              CString text;
              d.GetWindowText(text);
              caption = text;
              // A CDialogBase has a title text of its own, which takes precedence over the window
              // text.
              if (auto* box = dynamic_cast<CDialogBase*>(&d))
                  caption = box->GetTitleText();
              // Ending with IDCANCEL lets the code that opened the dialog go on as if the user had
              // backed out, so the test isn't left in the modal loop.
              d.EndDialog(IDCANCEL);
          })
    {
    }
    const std::type_info* type = nullptr;
    CString caption;
    // Declared last, so the fields its handler writes are initialized before it is registered and
    // destroyed after it.
    uitest::NextModal<CDialog> next;
};

TEST_F(GiftBarInTheRoom, EachSpecialPropOpensItsOwnDialog)
{
    GiftCatalogue special = ReadGiftCatalogue(kSpecialCatalogueXml);
    bar->SwapInCatalogue(special);
    CWndStageListEx* page = bar->GetPage(0);
    ASSERT_TRUE(page && (page->GetStyle() & WS_VISIBLE));
    ASSERT_EQ(page->Cells().size(), 7u);
    bar->SelectReceiver(u"小红", kXiaohong);
    // Cells 2 and 3 open the same dialog class, so the type alone can't tell them apart; the
    // caption shows that the right prop was passed on.
    const struct {
        int cell;
        const std::type_info& type;
        const char16_t* caption;
    } cases[] = {
        {0, typeid(CDialogSendCheck), u"支票"},       {1, typeid(CDialogSpreading), u"仙女散花"},
        {2, typeid(CDialogFireWorks), u"烟花"},       {3, typeid(CDialogFireWorks), u"天降财神"},
        {4, typeid(CDialogFSendGift), u"群刷道具"},   {5, typeid(CDialogSendAcrossStage), u"世界道具"},
        {6, typeid(CDialogMessageProp), u"赠言道具"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        OpenedDialog opened;
        ClickCell(page, c.cell);
        ASSERT_TRUE(uitest::PumpUntil([&] { return opened.type != nullptr; }, kWaitMs));
        EXPECT_EQ(*opened.type, c.type);
        EXPECT_EQ(opened.caption, CString(c.caption));
    }
}

// The gift waits for an answer that arrives as WM_STAGE_BAR_TEXT. The test sends that answer three
// times: after a cancelled dialog, after a completed one, and once more with nothing waiting. Only
// the second may produce a gift.
TEST_F(GiftBarInTheRoom, TheSpreadingGiftGoesWhenTheHallAnswersAndNeverAfterACancel)
{
    GiftCatalogue special = ReadGiftCatalogue(kSpecialCatalogueXml);
    bar->SwapInCatalogue(special);
    // Counts gift requests for prop 2099. The low 16 bits at offset 12 hold the sub-command, the
    // payload starts at 16, and the prop id is 12 bytes into it. The length test comes before the
    // prop id is read, so shorter bodies are passed over.
    auto spreadingGifts = [&] {
        size_t n = 0;
        for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest)) {
            const int32_t sub = fake::Get32(r.frame.body, 12) & 0xFFFF;
            if ((sub == 1 || sub == 10) && r.frame.body.size() >= 16 + 44 && fake::Get32(r.frame.body, 16 + 12) == 2099)
                ++n;
        }
        return n;
    };
    {
        // The inner scope removes this handler before the next one, which fills in the dialog, is
        // set up.
        OpenedDialog cancelled;
        ClickCell(bar->GetPage(0), 1);
        ASSERT_TRUE(uitest::PumpUntil([&] { return cancelled.type != nullptr; }, kWaitMs));
    }
    // If the cancelled dialog had left a gift waiting, this answer would send it, and the count
    // expected further down would be too high.
    bar->SendMessage(WM_STAGE_BAR_TEXT, 1, reinterpret_cast<LPARAM>(u"大厅"));
    {
        uitest::NextModal<CDialogSpreading> next([&](CDialogSpreading& d) {
            d.GetDlgItem(IDC_SPREADING_ROOM)->SetWindowText(u"10002");
            d.GetDlgItem(IDC_SPREADING_MESSAGE)->SetWindowText(u"祝福");
            static_cast<CButton*>(d.GetDlgItem(IDC_CLASS_REGISTERED))->SetCheck(BST_CHECKED);
            uitest::Click(d.GetDlgItem(IDC_SPREADING_SEND), CPoint(10, 10));
        });
        ClickCell(bar->GetPage(0), 1);
        ASSERT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }, kWaitMs));
    }
    // The click on the send button only prepares the gift; this answer makes it go out.
    bar->SendMessage(WM_STAGE_BAR_TEXT, 1, reinterpret_cast<LPARAM>(u"大厅"));
    ASSERT_TRUE(uitest::PumpUntil([&] { return spreadingGifts() == 1; }, kWaitMs));
    bar->SendMessage(WM_STAGE_BAR_TEXT, 1, reinterpret_cast<LPARAM>(u"大厅"));
    // Takes the latest room request and drops its 16 leading bytes, so the offsets below count
    // from the start of the gift payload.
    const std::string body = server.ReceivedOf(fake::kRoomRequest).back().frame.body.substr(16);
    EXPECT_EQ(fake::Get32(body, 8), 10002) << "the target room is the receiver";
    EXPECT_EQ(static_cast<uint8_t>(body[34]), 1);
    uitest::PumpFor(200);
    EXPECT_EQ(spreadingGifts(), 1u) << "one answer, one gift";
}

// The package page hands its type-13 props over as (gift id, package prop id).
TEST_F(GiftBarInTheRoom, APackageGroupPropOpensItsDialogByItsGiftId)
{
    PropInfo prop{};
    prop.ID = 5046;
    {
        OpenedDialog opened;
        // The dialog is chosen by the gift id in prop, 5046, not by the package prop id 1077. The
        // call is direct and returns after the modal dialog has ended, so the result is checked
        // without a wait.
        OpenSpecialPropDialog(*room->SpecialGiftRoom(), prop, 1077, true);
        ASSERT_NE(opened.type, nullptr);
        EXPECT_EQ(*opened.type, typeid(CDialogFireWorks));
        EXPECT_EQ(opened.caption, CString(u"天降财神"));
    }
    // From the catalogue page 2108 does open a dialog; with the package flag set it must open
    // none.
    prop.ID = 2108;
    OpenedDialog none;
    OpenSpecialPropDialog(*room->SpecialGiftRoom(), prop, 1078, true);
    EXPECT_EQ(none.type, nullptr) << "the package's group props are fireworks and god of wealth only";
}

TEST_F(GiftBarInTheRoom, TheRecordsAndExchangeLinksOpenTheirDialogs)
{
    const struct {
        UINT link;
        const std::type_info& type;
    } cases[] = {{CWndStageBar::kBillLink, typeid(CDialogPropInfo)},
                 {CWndStageBar::kExchangeLink, typeid(CDialogExchange)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        OpenedDialog opened;
        // The message carries the window handle of the link, and that is how the bar tells which
        // of the two was clicked.
        bar->SendMessage(WM_LINK_CLICKED, reinterpret_cast<WPARAM>(bar->GetDlgItem(c.link)->GetSafeHwnd()), 0);
        ASSERT_TRUE(uitest::PumpUntil([&] { return opened.type != nullptr; }, kWaitMs));
        EXPECT_EQ(*opened.type, c.type);
    }
}

// The viewer's gifts go into the weekly tally: the next request to the same
// user carries what was sent, and the open records dialog shows what was
// sent and received while it is open.
TEST_F(GiftBarInTheRoom, GiftsGoIntoTheWeeklyTallyAndTheOpenRecordsDialog)
{
    // The tally is global, so gifts recorded by an earlier test would spoil the expected 0.
    g_GlobalData.UserDatRecords.clear();
    auto gifts = [&] {
        std::vector<std::string> out;
        for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest)) {
            const int32_t sub = fake::Get32(r.frame.body, 12) & 0xFFFF;
            if ((sub == 1 || sub == 10) && r.frame.body.size() >= 16 + 44)
                out.push_back(r.frame.body.substr(16));
        }
        return out;
    };
    bar->SelectReceiver(u"小红", kXiaohong);
    bar->SetCountText(u"3");
    ClickCell(bar->GetPage(0), 1); // 香吻, 200 each
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 100000 - 600; }, kWaitMs));
    // The count went back to 1 after the first gift, so this click costs 200 and brings the total
    // to 800. The wait before it makes sure the first gift has settled, so that the second request
    // can carry its 3.
    ClickCell(bar->GetPage(0), 1);
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 100000 - 800; }, kWaitMs));
    ASSERT_EQ(gifts().size(), 2u);
    EXPECT_EQ(fake::Get32(gifts()[0], 24), 0) << "nothing sent this week yet";
    EXPECT_EQ(fake::Get32(gifts()[1], 24), 3) << "the three kisses before";

    bool ran = false;
    // The handler runs while the dialog is open, so the bar must already know the dialog here and
    // can pass new gifts on to it.
    uitest::NextModal<CDialogPropInfo> next([&](CDialogPropInfo& d) {
        ran = true;
        EXPECT_EQ(bar->GetRecordsDialog(), &d);
        // Two gifts of the same prop to the same user share one row. Its count is that of the last
        // gift, 1, not the sum of 4.
        ASSERT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_SENT).GetItemCount(), 1);
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_SENT).GetItemText(0, 2).str(), u"1") << "a plain prop keeps its last count";
        // A gift in the other direction, from the other user to the viewer, so it belongs in the
        // received list. Five at 100 cost 500, of which the receiver's half is 250.
        fake::GiftNotice gift;
        gift.senderId = kXiaohong;
        gift.receiverId = kViewerId;
        gift.propId = 2001;
        gift.count = gift.units = 5;
        gift.receiverValue = 250;
        gift.roomId = kRoomId;
        gift.senderName = "小红";
        gift.receiverName = "测试员";
        ASSERT_TRUE(server.PushNotice(kRoomId, 1, fake::WriteGiftNotice(gift)));
        EXPECT_TRUE(uitest::PumpUntil([&] { return ChildWindow<CListCtrlEx>(d, IDC_PROP_RECEIVED).GetItemCount() == 1; }, kWaitMs));
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_RECEIVED).GetItemText(0, 2).str(), u"5");
        d.EndDialog(IDCANCEL);
    });
    // SendMessage returns only after the modal dialog has closed, so ran can be checked without
    // pumping.
    bar->SendMessage(WM_LINK_CLICKED, reinterpret_cast<WPARAM>(bar->GetDlgItem(CWndStageBar::kBillLink)->GetSafeHwnd()), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(bar->GetRecordsDialog(), nullptr) << "closed, it hears nothing more";
}

// The server's package counts reach the package page: a used-up prop goes,
// a new one comes.
TEST_F(GiftBarInTheRoom, ThePackagePageFollowsTheServersCounts)
{
    PackageRecord bear{}, cake{};
    bear.packageId = 1059;
    std::memcpy(bear.name, u"小熊", 4);
    cake.packageId = 1060;
    std::memcpy(cake.name, u"蛋糕", 4);
    g_GlobalData.Packages = {bear, cake};
    // Only 1059 has a count. The record for 1060 is known but has no count, so it takes no cell
    // yet and the page starts with one.
    g_GlobalData.PropIds = {{1059, 1}};
    bar->ReloadPackagePage();
    bar->SendMessage(WM_COMMAND, CWndStageBar::kPackageTab, 0);
    CWndPackageListEx* page = bar->GetPackagePage();
    ASSERT_EQ(page->CellAt(CPoint(33, 22)), 0);
    // Pushes a count as notice 29: ID names the package prop and NUM is the count now held.
    auto count = [&](const char* json) {
        return server.PushNotice(kRoomId, 29, json);
    };
    ASSERT_TRUE(count(R"({"userid":20000001,"ID":1059,"NUM":0})"));
    EXPECT_TRUE(uitest::PumpUntil([&] { return page->CellAt(CPoint(33, 22)) == -1; }, kWaitMs)) << "used up";
    // 1060 can appear because its record was already in Packages; the notice supplies the count
    // that was missing.
    ASSERT_TRUE(count(R"({"userid":20000001,"ID":1060,"NUM":2})"));
    EXPECT_TRUE(uitest::PumpUntil([&] { return page->CellAt(CPoint(33, 22)) == 0; }, kWaitMs)) << "a new prop";
    ASSERT_EQ(page->Cells().size(), 1u);
    EXPECT_EQ(page->Cells()[0].propId, 1060);
    EXPECT_EQ(page->Cells()[0].count, 2);
    // The number replaces the old count: 2 becomes 7, not 9.
    ASSERT_TRUE(count(R"({"userid":20000001,"ID":1060,"NUM":7})"));
    EXPECT_TRUE(uitest::PumpUntil([&] { return page->Cells()[0].count == 7; }, kWaitMs)) << "a count in place";
    g_GlobalData.Packages.clear();
    g_GlobalData.PropIds.clear();
}

// The host video bar's gift command: a guest is told to register, a member
// gets the seat's popup with the fixed gifts the catalogue has.
TEST_F(GiftBarInTheRoom, TheHostBarsGiftCommandOpensTheQuickGiftPopup)
{
    GiftCatalogue quick = ReadGiftCatalogue(R"(<?xml version="1.0"?>
<body>
	<CategoryInfo><Category ID="1" Name="普通礼物" Index="1" /></CategoryInfo>
	<PropsInfo>
		<Prop ID="1006" Name="蛋糕" UNIT="个" category="1" PRICEDOT="500" />
		<Prop ID="1002" Name="鲜花" UNIT="朵" category="1" PRICEDOT="10" />
	</PropsInfo>
</body>
)");
    CWndHostAVBar* hostBar = room->GetHostAVBar(2);
    ASSERT_TRUE(hostBar && hostBar->GetSafeHwnd());
    const LONG viewer = g_GlobalData.CurrentUser.userId;
    // The bar takes this id for a guest's. SendMessage handles the command before it returns, so
    // the viewer's own id can be put back right after it, and the later commands run as a member.
    g_GlobalData.CurrentUser.userId = 1000000005;
    hostBar->SendMessage(WM_COMMAND, IDC_AVBAR_GIFT, 0);
    g_GlobalData.CurrentUser.userId = viewer;
    EXPECT_EQ(hostBar->QuickGift(), nullptr);
    // No wait is needed: the refusal is written to the chat while the command is being handled.
    EXPECT_TRUE(ChatShows("该功能只对注册用户开放，请登录或注册"));

    // Swapped in after the last wait: the room server's catalogue may still
    // arrive while the test waits, over a catalogue swapped in before.
    bar->SwapInCatalogue(quick);
    hostBar->SendMessage(WM_COMMAND, IDC_AVBAR_GIFT, 0);
    CQuickGiftWnd* popup = hostBar->QuickGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->Seat(), 2);
    ASSERT_EQ(popup->Gifts().size(), 2u);
    // The catalogue lists the prop of 500 before the one of 10, so this order shows that the popup
    // sorts by itself.
    EXPECT_EQ(popup->Gifts()[0].ID, 1002) << "cheapest first";
    hostBar->SendMessage(WM_COMMAND, IDC_AVBAR_GIFT, 0);
    EXPECT_EQ(hostBar->QuickGift(), popup) << "made once";
}

// The room with its gift bar, for a look: the first page of the sample
// catalogue with its pictures and prices, and a gift sent in the chat.
TEST_F(GiftBarInTheRoom, Picture)
{
    // Without the xcb platform the test is skipped, not failed, and nothing is sent or written.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "pictures are taken under a display server";
    room->SelectChatTarget(u"小红", kXiaohong, 1, 0);
    room->ShowWindow(SW_SHOW);
    bar->SetCountText(u"9");
    ClickCell(bar->GetPage(0), 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return ChatShows("玫瑰"); }, kWaitMs));
    // Leaves the window time to draw the new chat line before it is grabbed.
    uitest::PumpFor(600);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    // The file name is appended directly to the directory, so the macro has to end with a path
    // separator.
    EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "gift_bar_page.png"));
}

} // namespace
