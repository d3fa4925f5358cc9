// The two gift bars and the quick-gift popup offscreen, over a room that
// records what they ask of it; the new bar's picture under a display server.
#include "gift_window_fixture.h"

#include "child_window.h"
#include "new_stage_bar.h"
#include "quick_gift_wnd.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The sample catalogue: two categories of gifts and the quick gifts.
GiftCatalogue SampleCatalogue()
{
    GiftCatalogue c;
    auto category = [](LONG id, const char16_t* name) {
        PropCategory k{};
        k.Index = k.ID = id;
        CopyPropText(k.Name, std::size(k.Name), name);
        return k;
    };
    c.categories = {category(1, u"普通礼物"), category(2, u"幸运礼物")};
    // Category 3 holds the quick gifts and has no entry among the categories, so it gets no tab;
    // the bars show two.
    c.props = {Prop(2001, u"玫瑰", 1, 100), Prop(2002, u"香吻", 1, 200), Prop(2003, u"钻戒", 1, 5000, 6000),
               Prop(2005, u"跑车", 1, 10000), Prop(2004, u"幸运星", 2, 100), Prop(2006, u"幸运草", 2, 500),
               Prop(1002, u"棒棒糖", 3, 10), Prop(1006, u"鲜花", 3, 20), Prop(1018, u"掌声", 3, 1),
               Prop(1012, u"游艇", 3, 5000), Prop(1008, u"皇冠", 3, 1000)};
    return c;
}

// Opens either bar over one shared room and host window. The bars a test opens are its locals and
// so are destroyed before the room and host they point to.
class GiftBarTest : public GiftWindowTest {
protected:
    template <class Bar>
    std::unique_ptr<Bar> Open(int roomKind = 1)
    {
        // The kind is set before the bar exists, so creation already sees it.
        room.roomKind = roomKind;
        auto bar = std::make_unique<Bar>();
        bar->SetRoomWnd(&room);
        EXPECT_TRUE(bar->CreateBar(&host, 1277));
        bar->MoveWindow(0, 0, 240, 232);
        bar->ShowWindow(SW_SHOW);
        GiftCatalogue incoming = SampleCatalogue();
        bar->SwapInCatalogue(incoming);
        return bar;
    }
    // Declared before the room, which takes its address.
    uitest::RecordingWnd host{CRect(40, 40, 290, 272)};
    RecordingGiftRoom room{&host};
};

TEST_F(GiftBarTest, TheNewBarInAKtvRoomHasNoPackageAndItsTabsShareTheWidth)
{
    auto plain = Open<CWndNewStageBar>(1);
    EXPECT_NE(plain->GetPackagePage(), nullptr);
    CRect tab;
    plain->GetTab(0)->GetWindowRect(&tab);
    EXPECT_EQ(tab.Width(), 50) << "the new bar's tabs are at most 50 wide";
    // Both bars use the same room, so from here on the plain bar's room is of kind 11 too; its
    // checks have to come first.
    auto ktv = Open<CWndNewStageBar>(11);
    EXPECT_EQ(ktv->GetPackagePage(), nullptr);
    EXPECT_EQ(ktv->GetDlgItem(CWndStageBar::kPackageTab), nullptr);
    ktv->SendMessage(WM_COMMAND, CWndStageBar::kPackageTab, 0);
    EXPECT_EQ(ktv->GetCurrentTab(), 0) << "there is no package page to show";
}

TEST_F(GiftBarTest, TabCommandsSelectTheirPagesAndTheSwapShowsTheFirst)
{
    auto bar = Open<CWndStageBar>();
    ASSERT_EQ(bar->GetTabCount(), 2u);
    bar->SendMessage(WM_COMMAND, CWndStageBar::kFirstTab + 1, 0);
    EXPECT_EQ(bar->GetCurrentTab(), 1);
    EXPECT_TRUE(bar->GetPage(1)->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(bar->GetPage(0)->GetStyle() & WS_VISIBLE);
    bar->SendMessage(WM_COMMAND, CWndStageBar::kPackageTab, 0);
    EXPECT_TRUE(bar->GetPackagePage()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(bar->GetPage(1)->GetStyle() & WS_VISIBLE);
    // Nothing changes for a command outside the tabs: the package page stays current.
    bar->SendMessage(WM_COMMAND, CWndStageBar::kFirstTab + 7, 0);
    EXPECT_EQ(bar->GetCurrentTab(), CWndStageBar::kPackagePage) << "commands past the sixth tab select nothing";
    EXPECT_EQ(bar->GetPage(1)->Cells().size(), 2u);
}

TEST_F(GiftBarTest, PickedPropsGoToTheRoomAndSpecialOnesToTheirDialog)
{
    auto bar = Open<CWndNewStageBar>();
    bar->SelectReceiver(u"主播", kHostId);
    bar->OnPropChosen(2003);
    ASSERT_EQ(room.gifts.size(), 1u);
    LONG receiver = 0, prop = 0;
    // Offset 8 holds the receiver's id and offset 12 the prop's.
    std::memcpy(&receiver, room.gifts[0].data() + 8, 4);
    std::memcpy(&prop, room.gifts[0].data() + 12, 4);
    EXPECT_EQ(receiver, kHostId);
    EXPECT_EQ(prop, 2003);
    // 2082 is in neither the bar's catalogue nor the room's, and still reaches its dialog.
    bar->OnPropChosen(2082);
    EXPECT_EQ(room.opened, std::vector<LONG>{2082});
    // A package prop to oneself is refused by the new bar.
    bar->SelectReceiver(u"测试员", kViewerId);
    bar->SendPackageProp(1070);
    EXPECT_EQ(room.texts.back(), CString(u"包裹道具不能赠送给自己!"));
    EXPECT_TRUE(room.packages.empty());
    bar->RemoveReceiver(kViewerId);
    EXPECT_EQ(bar->GetReceiverId(), 0) << "the receiver who left is cleared";
    EXPECT_EQ(bar->GetReceiverText(), CString());
}

TEST_F(GiftBarTest, TheReceiverBoxTakesAListedUserChosenOrTyped)
{
    auto bar = Open<CWndStageBar>();
    bar->AddReceiver(u"主播", kHostId);
    EXPECT_EQ(bar->AddReceiver(u"主播", kHostId), 0) << "a user is listed once";
    auto* box = static_cast<CComboBox*>(bar->GetDlgItem(CWndStageBar::kReceiverBox));
    // Place 0 is 所有人, so the host added first is at 1. The test sends the notification itself
    // after moving the selection.
    box->SetCurSel(1);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CWndStageBar::kReceiverBox, CBN_SELENDOK), 0);
    EXPECT_EQ(bar->GetReceiverId(), kHostId);
    box->SetCurSel(0);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(CWndStageBar::kReceiverBox, CBN_SELENDOK), 0);
    EXPECT_EQ(bar->GetReceiverId(), kEveryone) << "所有人";

    struct Case {
        const char16_t* typed;
        LONG receiver; // 0: the box is cleared
    };
    // Being in the room is not enough: 测试员 and 游客7 are among the room's users but were never added
    // to the box, so their names are cleared like an unknown one.
    const Case cases[] = {{u"主播", kHostId}, {u"没这个人", 0}, {u"测试员", 0}, {u"游客7", 0}};
    for (const Case& c : cases) {
        // Starts from no receiver, so a hit cannot be left over from the case before.
        bar->SetReceiver(u"", 0);
        box->SetWindowText(c.typed);
        bar->SendMessage(WM_COMMAND, MAKEWPARAM(CWndStageBar::kReceiverBox, CBN_EDITCHANGE), 0);
        bar->SendMessage(WM_COMMAND, MAKEWPARAM(CWndStageBar::kReceiverBox, CBN_KILLFOCUS), 0);
        SCOPED_TRACE(::testing::PrintToString(CString(c.typed)));
        EXPECT_EQ(bar->GetReceiverId(), c.receiver);
        EXPECT_EQ(bar->GetReceiverText(), c.receiver ? CString(c.typed) : CString());
    }
    bar->ResetReceivers();
    EXPECT_EQ(box->GetCount(), 1) << "only 所有人 is left";
    EXPECT_EQ(bar->GetReceiverId(), 0);
}

TEST_F(GiftBarTest, TheQuickGiftPopupSendsTheCheckedGiftToTheSeat)
{
    auto bar = Open<CWndStageBar>();
    // The room answers GetPropInfo from this list, so it has to be filled before the popup is
    // created and asks for its gifts.
    for (const PropInfo& p : bar->Catalogue().props)
        room.catalogue.push_back(p);
    CQuickGiftWnd popup;
    ASSERT_TRUE(popup.Create(&host, &room, 1));
    std::vector<LONG> order;
    for (const PropInfo& p : popup.Gifts())
        order.push_back(p.ID);
    EXPECT_EQ(order, (std::vector<LONG>{1018, 1002, 1006, 1008, 1012})) << "cheapest first, missing gifts left out";
    EXPECT_EQ(ChildWindow<CButton>(popup, CQuickGiftWnd::kFirstRadio).GetCheck(), BST_CHECKED);
    popup.ShowAt(100, 100);
    // Picture 3 is 1008, the fourth cheapest. Clicking the picture ticks its radio button and
    // clears the first, which starts out ticked.
    uitest::Click(popup.Picture(3), CPoint(10, 10));
    EXPECT_EQ(ChildWindow<CButton>(popup, CQuickGiftWnd::kFirstRadio + 3).GetCheck(), BST_CHECKED);
    EXPECT_EQ(ChildWindow<CButton>(popup, CQuickGiftWnd::kFirstRadio).GetCheck(), BST_UNCHECKED);

    // A place far beyond the screen is pulled back until the right and bottom edges fit.
    popup.ShowAt(100000, 100000);
    CRect shown;
    popup.GetWindowRect(&shown);
    EXPECT_LE(shown.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(shown.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    // Seat 1 is empty as long as seatUser is 0, so this send ends in a text and no gift.
    popup.SendMessage(WM_COMMAND, CQuickGiftWnd::kSend, 0);
    EXPECT_FALSE(popup.IsWindowVisible()) << "sending hides the popup first";
    EXPECT_EQ(room.texts, std::vector<CString>{u"对不起，没有用户在麦上!"});
    room.seatUser = kHostId;
    ChildWindow<CSkinComboBox>(popup, CQuickGiftWnd::kCountBox).SetWindowText(u"66");
    // The popup is hidden by now; the command still works, and the choice of 1008 survived the
    // failed send.
    popup.SendMessage(WM_COMMAND, CQuickGiftWnd::kSend, 0);
    ASSERT_EQ(room.gifts.size(), 1u);
    LONG prop = 0, count = 0;
    std::memcpy(&prop, room.gifts[0].data() + 12, 4);
    std::memcpy(&count, room.gifts[0].data() + 16, 4);
    EXPECT_EQ(prop, 1008);
    EXPECT_EQ(count, 66);
}

TEST_F(GiftBarTest, TheQuickGiftPopupHidesHalfASecondAfterThePointerLeft)
{
    // Replaces real time, so the test can stop one millisecond short of the limit: 499 keeps the
    // popup, and one more makes 500.
    uitest::FakeTimers timers;
    CQuickGiftWnd popup;
    ASSERT_TRUE(popup.Create(&host, &room, 1));
    popup.ShowAt(400, 400);
    ASSERT_TRUE(popup.IsWindowVisible());
    uitest::MouseMove(&popup, CPoint(5, 5));
    uitest::MouseMove(&host, CPoint(10, 10)); // the pointer is over the room, away from the popup
    uitest::MouseLeave(&popup);
    uitest::Pump();
    timers.Advance(499);
    EXPECT_TRUE(popup.IsWindowVisible());
    timers.Advance(1);
    EXPECT_FALSE(popup.IsWindowVisible());
}

// The new gift bar for a look: its first page with pictures and prices.
TEST_F(GiftBarTest, NewBarPicture)
{
    // An unset variable skips the test just as any platform other than xcb does.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "pictures are taken under a display server";
    auto bar = Open<CWndNewStageBar>();
    bar->SelectReceiver(u"主播", kHostId);
    CRect client;
    host.GetClientRect(&client);
    bar->MoveWindow(0, 0, client.Width(), client.Height());
    // Lets events run before the grab, so queued painting gets its turn.
    uitest::PumpFor(600);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    // The file name is joined without a separator, so the directory macro has to end in one.
    EXPECT_TRUE(uitest::SaveScreenGrab(&host, std::string(OSTREL_TEST_OUTPUT_DIR) + "new_gift_bar.png"));
}

} // namespace
