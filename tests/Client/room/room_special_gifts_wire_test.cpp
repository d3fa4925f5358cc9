// The special gifts' dialogs on a room window connected to the fake room
// server through the room library: each dialog's request as the server gets
// it, the cheque to a second client in another room once the server found
// him, the exchange closing on the new balances, a lucky gift's awards
// scrolling in the strip over the chat pane; and a picture of the mass gift
// over the room.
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
#include "room_client.h"
#include "room_message_box.h"
#include "wire_bytes.h"
#include "wnd_user_bar.h"
#include "dialog_f_send_gift.h"
#include "dialog_group_props.h"
#include "dialog_message_prop.h"
#include "cmenu.h"
#include "user_menu_ids.h"

#include <algorithm>
#include <filesystem>
#include <list>

namespace {

// Upper limit for each wait below. The waits poll a condition and end as soon as it holds, so only
// a failing test spends the full time.
constexpr int kWaitMs = 10000;
constexpr LONG kTester2 = 20000002, kOtherRoom = 10002;
constexpr LONG kXiaohong = 30000002, kDaliu = 30000003, kWangzhe = 30000007; // of room 10001
// The viewer's balance at the start of each test. Gift requests carry the sender's money, so it is
// also the default of GiftBytes::money.
constexpr LONG kMoney = 900000;

// A gift request as the room server reads it: the 44-byte head, then each
// name as its byte length and UTF-16 text.
struct GiftBytes {
    // The tests fill this aggregate by position: receiver, prop, count, value, receiverClass,
    // flag, amount, names, money. Moving a field would silently shift the values in the expected
    // requests.
    LONG receiver = 0, prop = 0, count = 1, value = 0;
    // 0 for a gift to a single member. When fireworks go to the hosts it is 1 and the receiver is
    // the room's own id.
    uint16_t receiverClass = 0;
    uint8_t flag = 0;
    // The sum of a cheque in full: 60 typed in the cheque dialog is expected here as 600000. Gifts
    // without a sum leave it 0.
    LONG amount = 0;
    std::vector<std::u16string> names;
    // The balance the client holds before this gift is paid. It comes last so that a test names it
    // only once an earlier payment has lowered the balance.
    LONG money = kMoney;

    // Builds the names first, since the head holds the size of their block at offset 2. For 测试员
    // and 小红 that is 4 + 6 + 4 + 4 = 18 bytes, so the whole request is 62 bytes long. An empty
    // name still takes its four length bytes.
    std::string Bytes() const
    {
        std::string block;
        for (const std::u16string& name : names) {
            block += fake::Le32(static_cast<int32_t>(name.size() * 2));
            block.append(reinterpret_cast<const char*>(name.data()), name.size() * 2);
        }
        // The head starts as zeros because byte 35 and bytes 40 to 43 are not written below, yet
        // the tests compare whole requests and so expect zeros there as well.
        std::string head(44, '\0');
        fake::Put16(head, 0, 44);
        fake::Put16(head, 2, static_cast<uint16_t>(block.size()));
        // The sender is fixed to the viewer, so this struct describes only what the viewer's own
        // window sends.
        fake::Put32(head, 4, kViewerId);
        fake::Put32(head, 8, receiver);
        fake::Put32(head, 12, prop);
        fake::Put32(head, 16, count);
        fake::Put32(head, 20, money);
        fake::Put32(head, 24, value);
        fake::Put32(head, 28, kRoomId);
        fake::Put16(head, 32, receiverClass);
        head[34] = static_cast<char>(flag);
        fake::Put32(head, 36, amount);
        return head + block;
    }
};

PropInfo Prop(LONG id, LONG price, const char16_t* name, LONG category = 1)
{
    // The record is zeroed first: the copies below move characters without a terminator and rely
    // on the zeros behind them, so a name must leave room for one. Id 2001 gets the picture
    // Item\2001_6.png.
    PropInfo p{};
    p.ID = id;
    p.PRICEDOT = price;
    p.category = category;
    std::char_traits<char16_t>::copy(p.Name, name, std::char_traits<char16_t>::length(name));
    const std::u16string picture = u"Item\\" + Utf8ToWide(std::to_string(id)) + u"_6.png";
    std::char_traits<char16_t>::copy(p.PICPATH, picture.data(), picture.size());
    return p;
}

// Each test starts with the room window already entered in a room of the fake server, with a known
// balance and a single filtered word. Message boxes are answered instead of shown, and their texts
// collect in boxes.
class SpecialGiftsOnTheServer : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        // The connection takes its library object from this pair, so it has to be in place before
        // the room connects. Both functions name the same type, and an object made by the first
        // must be deleted by the second.
        CRoomConnection::SetQuilletFactory({[] { return new CQuillet; }, [](CQuillet* q) { delete q; }});
        fake::FurnishSampleRooms(server);
        ASSERT_TRUE(server.Start());
        Open();
        // A result of 1 does not yet mean the viewer is in. The waits that follow check in turn
        // that the server counts him, that the connection knows its room id and that the room's
        // record has arrived.
        ASSERT_EQ(room->Visit().ConnectRoom(0, kRoomId, server.address(), server.port(), 0, u"", 0), 1);
        ASSERT_TRUE(server.WaitMembers(kRoomId, 1, kWaitMs));
        ASSERT_TRUE(uitest::PumpUntil([&] { return room->GetConnection().GetRoomId() == kRoomId; }, kWaitMs));
        // The room's record resets the star grab and the manager: a test's own
        // settings must come after it.
        ASSERT_TRUE(uitest::PumpUntil([&] { return !room->GetRoomTitle().IsEmpty(); }, kWaitMs));
        // This sets the client's balance only. A test in which the server pays out or charges
        // gives the server its own figure with SetBalance.
        g_GlobalData.CurrentUser.dotMoney = kMoney;
        // Texts sent with a prop are expected with this word replaced by three asterisks, however
        // long the word is: 不说坏话 becomes 不说***.
        g_GlobalData.WordFilter = {u"坏话"};
        // Answers OK to every box, so a dialog that asks for confirmation goes on without a user.
        // The function captures the fixture, which is why TearDown has to remove it.
        SetRoomMessageBox([this](const CString& text, UINT, CWnd*) {
            boxes.push_back(text.str());
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook goes first because it refers to this fixture. The catalogue pointers are put
        // back while the lists they may point at still exist, and the server stops only after the
        // base class has taken its side down.
        SetRoomMessageBox(nullptr);
        g_GlobalData.WordFilter.clear();
        g_GlobalData.CurrentCategories = categoriesBefore;
        g_GlobalData.CurrentProps = propsBefore;
        RoomWindowTest::TearDown();
        server.Stop();
    }
    // The catalogue the dialogs offer, in place of the room server's.
    void UseCatalogue(std::vector<PropCategory> categories, std::list<PropInfo> props)
    {
        // The globals are raw pointers, so the lists are moved into members that last as long as
        // the test. Call this once per test: a second call would save the fixture's own lists as
        // the ones to restore.
        categoriesBefore = g_GlobalData.CurrentCategories;
        propsBefore = g_GlobalData.CurrentProps;
        m_categories = std::move(categories);
        m_props = std::move(props);
        g_GlobalData.CurrentCategories = &m_categories;
        g_GlobalData.CurrentProps = &m_props;
    }
    // The room's members have come into its user bar.
    bool MembersListed(std::initializer_list<LONG> ids)
    {
        // Members arrive as messages, so the loop has to be pumped until each id is found. Tests
        // that tick or click a member wait for this first, since a dialog or a list can offer only
        // those already known.
        return uitest::PumpUntil([&] {
            return std::all_of(ids.begin(), ids.end(), [&](LONG id) { return room->Users().FindUser(id) != nullptr; });
        }, kWaitMs);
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

    // The requests of one sub-command, their data after the sub-header.
    std::vector<std::string> RequestsOf(int32_t wanted) const
    {
        // The sub-command is the low 16 bits of the number at offset 12 of the body, and its data
        // starts at 16. Requests stay in the order received, so a test may index them by the order
        // of its dialogs.
        std::vector<std::string> out;
        for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest))
            if ((fake::Get32(r.frame.body, 12) & 0xFFFF) == wanted)
                out.push_back(r.frame.body.substr(16));
        return out;
    }

    fake::FakeRoomServer server;
    std::vector<std::u16string> boxes;
    // Read when the fixture is built, so TearDown has valid pointers to restore even in a test
    // that never calls UseCatalogue.
    std::vector<PropCategory>* categoriesBefore = g_GlobalData.CurrentCategories;
    std::list<PropInfo>* propsBefore = g_GlobalData.CurrentProps;
    std::vector<PropCategory> m_categories;
    std::list<PropInfo> m_props;
};

void Click(CWnd& dialog, UINT id) { uitest::Click(dialog.GetDlgItem(id), CPoint(6, 8)); }

// The mass gift from the user bar's button, with the room's managers ticked
// and nine roses each.
void TickManagersAndCount(CDialogFSendGift& d)
{
    Click(d, IDC_FSEND_MANAGERS);
    d.GetDlgItem(IDC_FSEND_COUNT)->SetWindowText(u"9");
    // The edit notification is sent by hand after the text is set, so that the dialog's handler
    // runs on the new count. As in any WM_COMMAND from a control, lParam carries the control's
    // window handle.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEND_COUNT, CBN_EDITCHANGE),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_FSEND_COUNT)->GetSafeHwnd()));
}

} // namespace

TEST_F(SpecialGiftsOnTheServer, TheMassGiftGoesToEachTickedMember)
{
    UseCatalogue({PropCategory{0, 1, u"礼物"}}, {Prop(2001, 10, u"玫瑰")});
    ASSERT_TRUE(MembersListed({kXiaohong, kDaliu, kWangzhe}));
    InstallSpecialGiftDialogs();
    // The function has to be registered before the dialog is opened: OpenMassGift returns only
    // when the dialog is closed, so everything done to the open dialog happens in here.
    uitest::NextModal<CDialogFSendGift> next([&](CDialogFSendGift& d) {
        TickManagersAndCount(d);
        // Who comes and goes while it is open is listed and taken out.
        const int rows = d.List().RowCount();
        {
            // The second client lives only in this block. Its destructor takes it out of the room,
            // and the row count must then fall back to what it was before he came.
            RoomClient tester2(kTester2, u"tester2");
            ASSERT_TRUE(tester2.Enter(server, kRoomId));
            EXPECT_TRUE(uitest::PumpUntil([&] { return d.List().RowCount() == rows + 1; }, kWaitMs));
        }
        EXPECT_TRUE(uitest::PumpUntil([&] { return d.List().RowCount() == rows; }, kWaitMs));
        Click(d, IDC_FSEND_SEND);
        // One request is due for each of the three managers. The result of the wait is not checked
        // here, because a missing request shows in the comparison after the dialog. Ending the
        // dialog by hand keeps a failure from blocking the test.
        uitest::PumpUntil([&] { return RequestsOf(1).size() >= 3; }, kWaitMs);
        d.EndDialog(IDCANCEL);
    });
    room->GetUserBar()->OpenMassGift();
    ASSERT_TRUE(next.Ran());
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"您要发送\"玫瑰\"给以选择的所有用户吗?"});
    std::vector<std::string> gifts = RequestsOf(1);
    // Sorted by the receiver at offset 8, so the test does not depend on the order in which the
    // dialog goes through the ticked members.
    std::sort(gifts.begin(), gifts.end(), [](const std::string& a, const std::string& b) {
        return fake::Get32(a, 8) < fake::Get32(b, 8);
    });
    // All three requests are expected with the same 900000, so the client must not take the cost
    // of one gift off its balance before sending the next.
    const std::vector<std::string> expected = {
        GiftBytes{kXiaohong, 2001, 9, 0, 0, 0, 0, {u"测试员", u"小红"}}.Bytes(),
        GiftBytes{kDaliu, 2001, 9, 0, 0, 0, 0, {u"测试员", u"大刘"}}.Bytes(),
        GiftBytes{kWangzhe, 2001, 9, 0, 0, 0, 0, {u"测试员", u"王者"}}.Bytes(),
    };
    EXPECT_EQ(gifts, expected);
}

// The same dialog has two ways out. Opened for the fireworks prop it sends a binary gift request,
// sub-command 10; opened for a package it sends JSON under sub-command 28.
TEST_F(SpecialGiftsOnTheServer, FireworksGoToAClassOfTheRoomAsAGiftOrFromThePackageAsJson)
{
    UseCatalogue({PropCategory{0, 5, u"特殊道具"}}, {Prop(2067, 1000, u"烟花", 5)});
    ASSERT_TRUE(uitest::PumpUntil([&] { return !room->GetRoomTitle().IsEmpty(); }, kWaitMs));
    {
        uitest::NextModal<CDialogFireWorks> next([&](CDialogFireWorks& d) {
            Click(d, IDC_CLASS_HOSTS);
            Click(d, IDC_FIRE_WORKS_SEND);
        });
        OpenFireworksDialog(room.get(), room->SpecialGiftRoom(), kFireworksProp, kFireworksProp, 0);
        ASSERT_TRUE(next.Ran());
    }
    ASSERT_TRUE(uitest::PumpUntil([&] { return RequestsOf(10).size() == 1; }, kWaitMs));
    // The receiver is the room itself and class 1 stands for the hosts ticked above. The third
    // name is empty but still written, as four zero length bytes.
    EXPECT_EQ(RequestsOf(10)[0], (GiftBytes{kRoomId, 2067, 1, 0, 1, 1, 0, {u"测试员", u"测试房间一", u""}}.Bytes()));

    {
        uitest::NextModal<CDialogFireWorks> next([&](CDialogFireWorks& d) {
            Click(d, IDC_CLASS_REGISTERED);
            Click(d, IDC_FIRE_WORKS_SEND);
        });
        // The 1077 given here comes back as PackageId in the JSON, and the registered class ticked
        // in the dialog as RecvUserType 4.
        OpenFireworksDialog(room.get(), room->SpecialGiftRoom(), kGodOfWealthProp, 1077, 1);
        ASSERT_TRUE(next.Ran());
    }
    ASSERT_TRUE(uitest::PumpUntil([&] { return RequestsOf(28).size() == 1; }, kWaitMs));
    const std::string json = "{\n"
                             "    \"UserId\": 20000001,\n"
                             "    \"RoomId\": 10001,\n"
                             "    \"PackageId\": 1077,\n"
                             "    \"StageNum\": 1,\n"
                             "    \"DotMoney\": 900000,\n"
                             "    \"RecvUserType\": 4,\n"
                             "    \"CanToOtherSrv\": 1,\n"
                             "    \"SrcName\": \"测试员\",\n"
                             "    \"RoomName\": \"测试房间一\"\n"
                             "}";
    // The comparison is byte for byte, so the order of the keys, the four-space indent and the one
    // zero byte after the closing brace all count.
    EXPECT_EQ(RequestsOf(28)[0], json + '\0');
}

TEST_F(SpecialGiftsOnTheServer, TheWorldPropAndTheMessagePropGoToAMemberWithTheirFilteredTexts)
{
    UseCatalogue({PropCategory{0, 5, u"礼物"}}, {Prop(2001, 10, u"玫瑰", 5), Prop(2002, 200000, u"四叶草", 5)});
    ASSERT_TRUE(MembersListed({kXiaohong}));
    {
        uitest::NextModal<CDialogSendAcrossStage> next([&](CDialogSendAcrossStage& d) {
            // The Cupid choice decides the prop: the request below carries 2015, while the test
            // that sends a world prop without touching the choice expects 2053.
            Click(d, IDC_ACROSS_CUPID);
            d.GetDlgItem(IDC_ACROSS_BLESSING)->SetWindowText(u"不说坏话");
            Click(d, IDC_ACROSS_SEND);
        });
        OpenWorldPropDialog(room.get(), room->SpecialGiftRoom(), kXiaohong, 0);
        ASSERT_TRUE(next.Ran());
    }
    {
        uitest::NextModal<CDialogMessageProp> next([&](CDialogMessageProp& d) {
            ASSERT_EQ(d.List()->ButtonCount(), 1u) << "the rose is too cheap for a message";
            uitest::Click(d.List()->Button(0), CPoint(5, 5));
            d.GetDlgItem(IDC_MESSAGE_PROP_COUNT)->SetWindowText(u"520");
            d.GetDlgItem(IDC_MESSAGE_PROP_EDIT)->SetWindowText(u"坏话连篇");
            Click(d, IDOK);
        });
        // From the user menu over her row.
        InstallSpecialGiftDialogs();
        // Returns the chosen command at once in place of showing a menu, which would wait for a
        // user. It must be set before the right click and is removed once the dialog has run.
        SetPopupMenuRunner([](HMENU, POINT) -> UINT { return UserMenuId::SendMessageProp; });
        CUserListView* list = room->GetUserBar()->List(UserTab::Users);
        CRect row;
        // The row's rectangle is asked from the list, so the click lands on her row wherever the
        // list has sorted it.
        ASSERT_TRUE(list->GetItemRect(list->Rows().RowOf(kXiaohong), &row, LVIR_BOUNDS));
        list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.left + 20, row.top + 5));
        ASSERT_TRUE(uitest::PumpUntil([&] { return next.Ran(); }, kWaitMs));
        SetPopupMenuRunner(nullptr);
    }
    // The world prop was sent first and the message prop second, which is why they can be checked
    // as the first and second request.
    ASSERT_TRUE(uitest::PumpUntil([&] { return RequestsOf(1).size() == 2; }, kWaitMs));
    const std::vector<std::string> gifts = RequestsOf(1);
    EXPECT_EQ(gifts[0], (GiftBytes{kXiaohong, 2015, 1, 0, 0, 1, 0, {u"测试员", u"小红", u"不说***"}}.Bytes()));
    EXPECT_EQ(gifts[1], (GiftBytes{kXiaohong, 2002, 520, 0, 0, 0, 0, {u"测试员", u"小红", u"***连篇"}}.Bytes()));
}

TEST_F(SpecialGiftsOnTheServer, AChequeAndAWorldPropToSomeoneInAnotherRoomGoOnceTheServerFindsHim)
{
    // The server needs the same balance as the client here: it takes 600000 off its own figure,
    // and the client is later expected to show the 300000 left.
    server.SetBalance(kViewerId, kMoney);
    RoomClient tester2(kTester2, u"tester2");
    ASSERT_TRUE(tester2.Enter(server, kOtherRoom));
    uitest::NextModal<CDialogSendCheck> next([&](CDialogSendCheck& d) {
        d.GetDlgItem(IDC_CHECK_AMOUNT)->SetWindowText(u"60");
        d.GetDlgItem(IDC_CHECK_ID)->SetWindowText(u"20000002");
        d.GetDlgItem(IDC_CHECK_CONFIRM)->SetWindowText(u"20000002");
        Click(d, IDC_CHECK_SEND);
        // He is not in this room, so the dialog has his id but not his name. It first asks the
        // server to find him, and the gift may go only with the answer, whose name stands in the
        // request checked below.
        EXPECT_TRUE(RequestsOf(1).empty()) << "not before the server found him";
        // On success the dialog has to close by itself. It is ended by hand only when no gift came
        // in time, since otherwise the test would hang in the modal loop.
        if (!uitest::PumpUntil([&] { return !RequestsOf(1).empty(); }, kWaitMs))
            d.EndDialog(IDCANCEL);
    });
    OpenChequeDialog(room.get(), room->SpecialGiftRoom(), 0);
    ASSERT_TRUE(next.Ran());
    EXPECT_EQ(g_GlobalData.CurrentSendCheckDialog, nullptr);
    const std::vector<fake::RoomReceived> finds = server.ReceivedOf(fake::kRoomFindUser);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(fake::Get32(finds[0].frame.body, 4), kTester2);
    const std::vector<std::string> gifts = RequestsOf(1);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0], (GiftBytes{kTester2, 2082, 1, 0, 0, 1, 600000, {u"测试员", u"tester2"}}.Bytes()));
    // He hears of it in his room, from the sender's.
    ASSERT_TRUE(tester2.sink.WaitUntil([](const SinkCall& c) {
        return c.slot == "OnGiftNotify" && c.bytes.size() >= 68 && fake::Get32(c.bytes, 12) == 2082;
    }));
    for (const SinkCall& c : tester2.sink.CallsOf("OnGiftNotify"))
        if (fake::Get32(c.bytes, 12) == 2082) {
            EXPECT_EQ(fake::Get32(c.bytes, 8), kTester2);
            EXPECT_EQ(fake::Get32(c.bytes, 28), 600000);
            EXPECT_EQ(fake::Get32(c.bytes, 60), kRoomId);
        }
    EXPECT_EQ(server.Balance(kViewerId), kMoney - 600000);

    // The next dialog must not open before this: its request carries the balance, and the expected
    // bytes below count on 300000.
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == kMoney - 600000; }, kWaitMs))
        << "the sender pays";

    // The world prop the same way, its blessing filtered on the answer's path too.
    uitest::NextModal<CDialogSendAcrossStage> world([&](CDialogSendAcrossStage& d) {
        d.GetDlgItem(IDC_ACROSS_ID)->SetWindowText(u"20000002");
        d.GetDlgItem(IDC_ACROSS_BLESSING)->SetWindowText(u"坏话");
        Click(d, IDC_ACROSS_SEND);
        if (!uitest::PumpUntil([&] { return RequestsOf(1).size() == 2; }, kWaitMs))
            d.EndDialog(IDCANCEL);
    });
    OpenWorldPropDialog(room.get(), room->SpecialGiftRoom(), 0, 0);
    ASSERT_TRUE(world.Ran());
    // Two searches for the same man: each dialog asks the server anew and does not reuse the
    // answer the cheque got.
    EXPECT_EQ(server.ReceivedOf(fake::kRoomFindUser).size(), 2u);
    ASSERT_EQ(RequestsOf(1).size(), 2u);
    EXPECT_EQ(RequestsOf(1)[1], (GiftBytes{kTester2, 2053, 1, 0, 0, 1, 0, {u"测试员", u"tester2", u"***"}, kMoney - 600000}.Bytes()));
}

TEST_F(SpecialGiftsOnTheServer, TheExchangeClosesOnTheNewBalances)
{
    server.SetPoints(kViewerId, 5000);
    // The server's 300 differs on purpose from the client's 900000. The client can reach 300 +
    // 1000 = 1300 only by taking the balance from the answer; adding the points to its own figure
    // would give 901000.
    server.SetBalance(kViewerId, 300);
    bool closedByAnswer = false;
    uitest::NextModal<CDialogExchange> next([&](CDialogExchange& d) {
        d.GetDlgItem(IDC_EXCHANGE_POINTS)->SetWindowText(u"1000");
        uitest::Click(d.GetDlgItem(IDC_EXCHANGE_OK), CPoint(10, 10));
        // The dialog is expected to close itself on the answer, so it is ended by hand only if the
        // new balance never comes.
        closedByAnswer = uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.dotMoney == 1300; }, kWaitMs);
        if (!closedByAnswer)
            d.EndDialog(IDCANCEL);
    });
    OpenExchangeDialog(room.get(), room->SpecialGiftRoom(), 5000);
    ASSERT_TRUE(next.Ran());
    EXPECT_TRUE(closedByAnswer);
    EXPECT_EQ(g_GlobalData.CurrentUser.coins, 4000);
    // 16, 0, the session id twice, the points.
    const std::vector<std::string> requests = RequestsOf(7);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].size(), 16u);
    EXPECT_EQ(fake::Get16(requests[0], 0), 16);
    EXPECT_EQ(fake::Get16(requests[0], 2), 0);
    // The test does not know the session id the server gave out, so it only requires both copies
    // to be equal.
    EXPECT_EQ(fake::Get32(requests[0], 4), fake::Get32(requests[0], 8));
    EXPECT_EQ(fake::Get32(requests[0], 12), 1000);
}

TEST_F(SpecialGiftsOnTheServer, ALuckyGiftsAwardsScrollOverTheChatPane)
{
    // This list is local, so the global pointer is set back at the end of the test. If an
    // assertion leaves early, TearDown restores it.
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
    // Each pair is an amount and its multiplier, and each makes one line in the strip, so two
    // lines are awaited.
    ASSERT_TRUE(server.PushNotice(kRoomId, 1, fake::WriteLuckyAwardNotice(gift, {{1000, 10}, {52000, 500}})));
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return room->GetChatView()->AwardWnd() && room->GetChatView()->AwardWnd()->Strip().Lines().size() == 2; },
        kWaitMs));
    const CDialogAttach* strip = room->GetChatView()->AwardWnd();
    EXPECT_EQ(strip->Strip().Lines()[1].multiplier, 500);
    EXPECT_EQ(strip->Strip().Lines()[1].senderName.str(), u"小明");
    EXPECT_TRUE(strip->TimerRunning(kStripScrollTimer));

    // A second client's lucky package prop: the room hears its wins, a line each.
    fake::LuckyWins wins;
    // Two wins at the first multiplier share 150, which gives two lines of 75 at 10x; one win at
    // the third gives a line of 5000 at 500x. The second entry stays zero and adds no line, so the
    // strip goes from 2 lines to 5.
    wins.times[0] = 2;
    wins.wins[0] = 150;
    wins.times[2] = 1;
    wins.wins[2] = 5000;
    server.SetLuckyWins(3001, wins);
    // The sender must own the package on the server before he can use one of it.
    server.SetPackageCount(kTester2, 3001, 5);
    RoomClient tester2(kTester2, u"tester2");
    ASSERT_TRUE(tester2.Enter(server, kRoomId));
    ASSERT_TRUE(uitest::PumpUntil([&] { return room->Users().FindUser(kTester2) != nullptr; }, kWaitMs));
    const std::string json = "{\n    \"userid\": 20000002,\n    \"dstuserid\": 30000001,\n    \"packageid\": 3001,\n"
                             "    \"packagenum\": 1\n}";
    ASSERT_EQ(tester2.quillet.SendPaperCrane(kRoomId, json.data(), static_cast<LONG>(json.size()), kMemberId), 1);
    ASSERT_TRUE(uitest::PumpUntil([&] { return strip->Strip().Lines().size() == 5; }, kWaitMs));
    const auto& lines = strip->Strip().Lines();
    EXPECT_EQ(lines[2].multiplier, 10);
    EXPECT_EQ(lines[2].amount, 75) << "the two 10x wins share their total";
    EXPECT_EQ(lines[3].amount, 75);
    EXPECT_EQ(lines[4].multiplier, 500);
    EXPECT_EQ(lines[4].amount, 5000);
    EXPECT_EQ(lines[4].senderId, kTester2);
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
    // The saved list is what a refusal brings back. Both start as 4001, so the return to it can be
    // told from the new selection of 4001 and 4002.
    grab.current = grab.saved = {4001};
    // The client takes this answer as a refusal: the chat line and the restored selection at the
    // end of the test both follow from it.
    server.SetStageAnswer(0x5511);

    CDialogSetStage dialog(room.get());
    dialog.SetRoomWnd(room->SpecialGiftRoom());
    uitest::NextModal<CDialogSetStage> next([&](CDialogSetStage& d) {
        // The click adds to the selection: 4001 is already chosen from the confirmed list, and the
        // second cell holds 4002.
        uitest::Click(&d.List(), CPoint(3 + 64 + 31, 34)); // the second cell
        uitest::Click(d.GetDlgItem(IDC_SET_STAGE_OK), CPoint(10, 10));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(grab.current, (std::vector<LONG>{4001, 4002})) << "in force until the server answers";
    ASSERT_TRUE(uitest::PumpUntil([&] { return RequestsOf(30).size() == 1; }, kWaitMs));
    std::string record;
    // Manager, room, number of ids, then the ids: five numbers of four bytes, 20 in all, followed
    // by one zero byte.
    for (int32_t v : {kViewerId, kRoomId, LONG{2}, LONG{4001}, LONG{4002}})
        record += fake::Le32(v);
    EXPECT_EQ(RequestsOf(30)[0], record + '\0') << "12 bytes and 4 an id, as a text";
    // The chat line shows that the refusal has been handled, so only after it can the selection be
    // expected to be back.
    ASSERT_TRUE(uitest::PumpUntil([&] { return ChatShows("您没有设置抢星道具的权限！"); }, kWaitMs));
    EXPECT_EQ(grab.current, std::vector<LONG>{4001});
    g_GlobalData.CurrentCategories = categoriesBefore;
    g_GlobalData.CurrentProps = propsBefore;
    // The star grab is global and would otherwise carry its manager and selection into the next
    // test.
    grab = RoomStarGrab{};
}

namespace {

// A suite name of its own lets the picture be run or left out by a test filter, with the same
// connected room behind it.
class SpecialGiftsPicture : public SpecialGiftsOnTheServer {};

} // namespace

// For a look by eye, under a display server: the mass gift over the room,
// its managers ticked.
TEST_F(SpecialGiftsPicture, TheMassGiftOverTheRoom)
{
    // The variable may be unset, and a std::string must not be made from a null pointer, so that
    // is tested first.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "pictures are taken under a display server";
    UseCatalogue({PropCategory{0, 1, u"礼物"}, PropCategory{1, 2, u"奢侈"}},
                 {Prop(2001, 10, u"玫瑰"), Prop(2002, 20, u"四叶草"), Prop(2005, 5000, u"跑车", 2)});
    ASSERT_TRUE(MembersListed({kXiaohong, kDaliu, kWangzhe}));
    InstallSpecialGiftDialogs();
    room->ShowWindow(SW_SHOW);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    uitest::NextModal<CDialogFSendGift> next([&](CDialogFSendGift& d) {
        TickManagersAndCount(d);
        // Gives both windows time to lay out and paint before they are captured.
        uitest::PumpFor(600);
        // The file name is joined on without a separator, so the output directory must be defined
        // with a trailing slash.
        EXPECT_TRUE(uitest::SaveStackedScreenshot({room.get(), &d}, std::string(OSTREL_TEST_OUTPUT_DIR) + "mass_gift.png"));
        d.EndDialog(IDCANCEL);
    });
    room->GetUserBar()->OpenMassGift();
    EXPECT_TRUE(next.Ran());
}
