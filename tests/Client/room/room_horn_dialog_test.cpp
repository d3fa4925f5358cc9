// The room window's horn dialog: opened by the chat view's notice command
// and by the horn commands, its sends through the room connection, and the
// room's answer closing it or giving its buttons back.
#include "room_fixture.h"

#include "dialog_horn.h"
#include "dialog_room_msg.h"
#include "next_modal.h"
#include "room_menus.h"

namespace {

// Builds the room's answer to a horn, with each value at its fixed offset. The text is copied
// without its end mark, which the zeroed buffer supplies.
std::vector<BYTE> HornResult(LONG result, LONG cost, LONG kind, const char16_t* text, LONG at8 = 7)
{
    std::vector<BYTE> p(1128, 0);
    std::memcpy(&p[8], &at8, 4);
    std::memcpy(&p[12], &result, 4);
    std::memcpy(&p[16], &cost, 4);
    std::memcpy(&p[28], &kind, 4);
    std::memcpy(&p[204], text, std::char_traits<char16_t>::length(text) * 2);
    return p;
}

class RoomHornDialogTest : public RoomWindowTest {
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        Open();
        Enter();
        // Opening and entering the room note operations of their own. Clearing them lets the tests
        // compare the whole list.
        room->ops.clear();
    }
    // Works on whichever dialog is open, so ShowDialog has to come first. The click is sent as a
    // command message and is handled before this returns.
    void Send(const CString& text)
    {
        CDialogHorn* d = room->Horns().Dialog();
        ASSERT_NE(d, nullptr);
        d->Edit().SetWindowText(text);
        d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HORN_SEND, BN_CLICKED), 0);
    }
};

TEST_F(RoomHornDialogTest, AHornGoesOutAndTheResultClosesTheDialog)
{
    // Set before the horn so the cost can be followed: 10000 less the 500 in the answer leaves
    // 9500.
    g_GlobalData.CurrentUser.dotMoney = 10000;
    ASSERT_TRUE(room->Horns().ShowDialog(1, 0) >= 0);
    ASSERT_NE(room->Horns().Dialog(), nullptr);
    EXPECT_TRUE(room->Horns().Dialog()->IsWindowVisible());
    EXPECT_TRUE(room->Links().management.HasHornDialog());
    Send(u"大家好");
    ASSERT_EQ(quillet->horns.size(), 1u);
    const SentChat& horn = quillet->horns[0];
    EXPECT_EQ(horn.roomId, kRoomId);
    EXPECT_EQ(horn.target, 3);
    const std::u16string text = u"测试员(20000001):\r\n大家好";
    // The record is a head of 100 bytes and then the text with no end mark. These 19 characters
    // take 38 bytes, so it is 138 long.
    ASSERT_EQ(horn.record.size(), 100 + text.size() * 2);
    EXPECT_EQ(horn.record[0] | horn.record[1], 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(horn.record.data() + 100), text.size()), text);

    const std::vector<BYTE> ok = HornResult(0, 500, 3, u"测试员(20000001):\r\n大家好");
    Notice(22, ok.data(), static_cast<LONG>(ok.size()));
    EXPECT_EQ(room->Horns().Dialog(), nullptr);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 9500);
    // The whole list is compared, so the order counts too. The 7 is the default `at8` that
    // HornResult put into the answer.
    EXPECT_EQ(room->ops, (std::vector<std::string>{"own horn 1024 7 测试员(20000001):\r\n大家好", "horn message"}));

    // A later result finds no dialog and does nothing.
    room->ops.clear();
    Notice(22, ok.data(), static_cast<LONG>(ok.size()));
    EXPECT_TRUE(room->ops.empty());
    // The same answer a second time must not take another 500 from the account.
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 9500);
}

TEST_F(RoomHornDialogTest, AFailedHornKeepsTheDialogLive)
{
    room->Horns().ShowDialog(1, 0);
    Send(u"hi");
    CDialogHorn* d = room->Horns().Dialog();
    // Sending disables the button until the room answers, which stops a second horn going out
    // meanwhile. A refusal therefore has to enable it again.
    ASSERT_FALSE(d->GetDlgItem(IDC_HORN_SEND)->IsWindowEnabled());
    const std::vector<BYTE> refused = HornResult(1, 0, 3, u"");
    Notice(22, refused.data(), static_cast<LONG>(refused.size()));
    EXPECT_EQ(room->Horns().Dialog(), d);
    EXPECT_TRUE(d->GetDlgItem(IDC_HORN_SEND)->IsWindowEnabled());
    EXPECT_FALSE(d->IsReplyTimerRunning()) << "the answer came: no failure line later";
    EXPECT_EQ(RowsShowing({"您的账户余额不足，请及时充值!"}), 1u);

    // The close box lets the room window delete it.
    d->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    uitest::Pump();
    EXPECT_EQ(room->Horns().Dialog(), nullptr);
}

TEST_F(RoomHornDialogTest, TheNoticeCommandAndARelayedTextOpenTheNoticeMode)
{
    // The role is set both in the viewer's own record and in the member entry, so the two agree
    // that he may send notices.
    g_GlobalData.OwnRoomUser.roleWord = 0x8; // a room manager
    AddMember(Member(kViewerId, u"测试员", 0x8));
    room->Horns().ShowDialogText(u"转播的话");
    CDialogHorn* d = room->Horns().Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetHornKind(), 10);
    CString text;
    d->Edit().GetWindowText(text);
    EXPECT_EQ(text.str(), u"转播的话");
    // In this mode the text goes out as a chat message addressed to the viewer himself, not as a
    // horn, and its record starts with the word 266.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HORN_SEND, BN_CLICKED), 0);
    ASSERT_EQ(quillet->chats.size(), 1u);
    EXPECT_EQ(quillet->chats[0].target, kViewerId);
    WORD kind = 0;
    std::memcpy(&kind, quillet->chats[0].record.data(), 2);
    EXPECT_EQ(kind, 266);
    EXPECT_GE(RowsShowing({"转播的话"}), 1u) << "the local echo";
}

TEST_F(RoomHornDialogTest, TheNewLookSendsPackageHornsAsJson)
{
    // The new look has to be chosen before the dialog is shown, as ShowDialog creates it.
    room->Horns().SetNewDialog(1);
    room->Horns().ShowDialog(1, 1);
    Send(u"包裹喇叭");
    ASSERT_EQ(quillet->requests.size(), 1u);
    // `rfind` with position 0 looks only at the start, so this is a prefix check and the rest of
    // the JSON is left open.
    EXPECT_EQ(quillet->requests[0].rfind("package horn 10001 {\n    \"userid\": 20000001,\n    \"packageid\": 1059,", 0), 0u)
        << quillet->requests[0];
    EXPECT_TRUE(quillet->horns.empty());

    // The package-prop result answers the dialog: refused, it may send again; taken, it goes.
    CDialogHorn* d = room->Horns().Dialog();
    ASSERT_FALSE(d->GetDlgItem(IDC_HORN_SEND)->IsWindowEnabled());
    const std::string refused = "{\"errorno\":3,\"userid\":20000001,\"packageid\":1059}";
    // One byte more than the text is sent, so the JSON arrives with its closing zero.
    Notice(40, refused.c_str(), static_cast<LONG>(refused.size() + 1));
    EXPECT_TRUE(d->GetDlgItem(IDC_HORN_SEND)->IsWindowEnabled());
    const std::string taken = "{\"errorno\":0,\"userid\":20000001,\"packageid\":1059}";
    Notice(40, taken.c_str(), static_cast<LONG>(taken.size() + 1));
    EXPECT_EQ(room->Horns().Dialog(), nullptr);
}

TEST_F(RoomHornDialogTest, TheTimedNoticeEditorSendsRoomDataOfType4)
{
    g_GlobalData.OwnRoomUser.roleWord = 0x200000; // the owner
    // This must be set up before the command below. That call does not return until the dialog
    // closes, so the dialog has to be filled in and confirmed from here.
    uitest::NextModal<CDialogRoomMsg> next([](CDialogRoomMsg& d) {
        ChildWindow<CChatRichEdit>(d, IDC_ROOM_MSG_TEXT1).SetWindowText(u"充值送礼");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    room->SendMessage(WM_COMMAND, RoomMenuId::RechargeNotice, 0);
    EXPECT_TRUE(next.Ran());
    // Only the first text is filled in; four line feeds follow it. The data is the raw UTF-16,
    // here 8 characters or 16 bytes.
    const std::u16string text = u"充值送礼\n\n\n\n";
    ASSERT_EQ(quillet->data.size(), 1u);
    EXPECT_EQ(quillet->data[0].first, 4);
    EXPECT_EQ(quillet->data[0].second, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

} // namespace
