// The special gifts' dialogs on a room window connected to the fake room
// server through the room library: the cheque to a user of another room goes
// once the server found him, the exchange closes on the new balances, and a
// lucky gift's awards scroll in the strip over the chat pane.
#include "room_fixture.h"

#include "dialog_attach.h"
#include "dialog_gifts_by_id.h"
#include "dialog_prop_records.h"
#include "fake_room_server.h"
#include "next_modal.h"
#include "room_records.h"
#include "room_special_gifts.h"
#include "sample_rooms.h"
#include "special_prop_dialogs.h"
#include "star_grab_dialogs.h"
#include "room_prop_state.h"
#include "wire_bytes.h"

#include <list>

namespace {

constexpr int kWaitMs = 10000;
constexpr LONG kXiaofang = 30000004; // a resident of room 10002

class SpecialGiftsOnTheServer : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        CRoomConnection::SetQuilletFactory({[] { return new CQuillet; }, [](CQuillet* q) { delete q; }});
        fake::FurnishSampleRooms(server);
        ASSERT_TRUE(server.Start());
        Open();
        ASSERT_EQ(room->ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0), 1);
        ASSERT_TRUE(server.WaitMembers(kRoomId, 1, kWaitMs));
        ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetConnection().GetRoomId() == kRoomId; }, kWaitMs));
    }
    void TearDown() override
    {
        RoomWindowTest::TearDown();
        server.Stop();
    }
    // The gift requests (sub-command 1 or 10) the server received, from the head on.
    std::vector<std::string> GiftRequests() const
    {
        std::vector<std::string> out;
        for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest)) {
            const int32_t sub = fake::Get32(r.frame.body, 12) & 0xFFFF;
            if ((sub == 1 || sub == 10) && r.frame.body.size() >= 16 + 44)
                out.push_back(r.frame.body.substr(16));
        }
        return out;
    }

    fake::FakeRoomServer server;
};

} // namespace

TEST_F(SpecialGiftsOnTheServer, AChequeToSomeoneInAnotherRoomGoesOnceTheServerFindsHim)
{
    uitest::NextModal<CDialogSendCheck> next([&](CDialogSendCheck& d) {
        d.GetDlgItem(IDC_CHECK_AMOUNT)->SetWindowText(u"60");
        d.GetDlgItem(IDC_CHECK_ID)->SetWindowText(u"30000004");
        d.GetDlgItem(IDC_CHECK_CONFIRM)->SetWindowText(u"30000004");
        uitest::Click(d.GetDlgItem(IDC_CHECK_SEND), CPoint(10, 10));
        if (!uitest::PumpUntil([&] { return !GiftRequests().empty(); }, kWaitMs))
            d.EndDialog(IDCANCEL);
    });
    OpenChequeDialog(room.get(), room.get(), 0);
    ASSERT_TRUE(next.Ran());
    EXPECT_EQ(g_GlobalData.CurrentSendCheckDialog, nullptr);
    ASSERT_GE(server.CountOf(fake::kRoomFindUser), 1u);
    const std::string find = server.ReceivedOf(fake::kRoomFindUser).back().frame.body;
    EXPECT_EQ(fake::Get32(find, 4), kXiaofang);
    const std::vector<std::string> gifts = GiftRequests();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(fake::Get32(gifts[0], 4), kViewerId);
    EXPECT_EQ(fake::Get32(gifts[0], 8), kXiaofang);
    EXPECT_EQ(fake::Get32(gifts[0], 12), 2082);
    EXPECT_EQ(fake::Get32(gifts[0], 36), 600000);
    EXPECT_EQ(static_cast<uint8_t>(gifts[0][34]), 1);
}

TEST_F(SpecialGiftsOnTheServer, TheExchangeClosesOnTheNewBalances)
{
    server.SetPoints(kViewerId, 5000);
    server.SetBalance(kViewerId, 300);
    bool closedByAnswer = false;
    uitest::NextModal<CDialogExchange> next([&](CDialogExchange& d) {
        d.GetDlgItem(IDC_EXCHANGE_POINTS)->SetWindowText(u"1000");
        uitest::Click(d.GetDlgItem(IDC_EXCHANGE_OK), CPoint(10, 10));
        closedByAnswer = uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 1300; }, kWaitMs);
        if (!closedByAnswer)
            d.EndDialog(IDCANCEL);
    });
    OpenExchangeDialog(room.get(), room.get(), 5000);
    ASSERT_TRUE(next.Ran());
    EXPECT_TRUE(closedByAnswer);
    EXPECT_EQ(g_GlobalData.CurrentUser.coins, 4000);
}

TEST_F(SpecialGiftsOnTheServer, ALuckyGiftsAwardsScrollOverTheChatPane)
{
    std::list<PropInfo> props(1);
    props.front().ID = 2002;
    props.front().PRICEDOT = 10;
    std::char_traits<char16_t>::copy(props.front().Name, u"四叶草", 3);
    std::list<PropInfo>* before = g_GlobalData.CurrentProps;
    g_GlobalData.CurrentProps = &props;
    fake::GiftNotice gift;
    gift.senderId = kMemberId;
    gift.receiverId = kViewerId;
    gift.propId = 2002;
    gift.roomId = kRoomId;
    gift.senderName = "小明";
    gift.receiverName = "测试员";
    ASSERT_TRUE(server.PushNotice(kRoomId, 1, fake::WriteLuckyAwardNotice(gift, {{1000, 10}, {52000, 500}})));
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return room->GetChatView()->AwardWnd() && room->GetChatView()->AwardWnd()->Strip().Lines().size() == 2; },
        kWaitMs));
    const CDialogAttach* strip = room->GetChatView()->AwardWnd();
    EXPECT_EQ(strip->Strip().Lines()[1].multiplier, 500);
    EXPECT_EQ(strip->Strip().Lines()[1].senderName.str(), u"小明");
    EXPECT_TRUE(strip->TimerRunning(kStripScrollTimer));
    g_GlobalData.CurrentProps = before;
}

TEST_F(SpecialGiftsOnTheServer, ARefusedStarGrabSelectionPutsTheConfirmedOneBack)
{
    std::vector<PropCategory> categories(1);
    categories[0].ID = 9;
    std::char_traits<char16_t>::copy(categories[0].Name, u"抢星", 2);
    std::list<PropInfo> props(3);
    LONG id = 4001;
    for (PropInfo& p : props) {
        p.ID = id++;
        p.category = 9;
    }
    std::vector<PropCategory>* categoriesBefore = g_GlobalData.CurrentCategories;
    std::list<PropInfo>* propsBefore = g_GlobalData.CurrentProps;
    g_GlobalData.CurrentCategories = &categories;
    g_GlobalData.CurrentProps = &props;
    RoomStarGrab& grab = g_RoomStarGrab();
    grab.managerId = kViewerId;
    grab.roomId = kRoomId;
    grab.current = grab.saved = {4001};
    server.SetStageAnswer(0x5511);

    CDialogSetStage dialog(room.get());
    dialog.SetRoomWnd(room.get());
    uitest::NextModal<CDialogSetStage> next([&](CDialogSetStage& d) {
        uitest::Click(&d.List(), CPoint(3 + 64 + 31, 34)); // the second cell
        uitest::Click(d.GetDlgItem(IDC_SET_STAGE_OK), CPoint(10, 10));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(grab.current, (std::vector<LONG>{4001, 4002})) << "in force until the server answers";
    ASSERT_TRUE(uitest::PumpUntil([&] { return ChatShows("您没有设置抢星道具的权限！"); }, kWaitMs));
    EXPECT_EQ(grab.current, std::vector<LONG>{4001});
    g_GlobalData.CurrentCategories = categoriesBefore;
    g_GlobalData.CurrentProps = propsBefore;
    grab = RoomStarGrab{};
}
