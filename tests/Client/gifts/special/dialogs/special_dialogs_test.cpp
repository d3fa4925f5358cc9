/*
 * Drives the special props' dialogs through their real controls and checks what reaches the room.
 * A NextModal callback is set up before the dialog opens, works the controls while the modal loop
 * runs, and then either ends the dialog or lets it close by itself. RecordingGiftRoom collects the
 * gifts, lookups and lines, which are mostly checked after the dialog has returned. Replies from
 * the server are played by calling the dialog directly or through its pointer in the global data.
 */
#include "dialog_attach.h"
#include "dialog_f_send_gift.h"
#include "dialog_gifts_by_id.h"
#include "dialog_group_props.h"
#include "dialog_message_prop.h"
#include "dialog_prop_records.h"
#include "fake_timers.h"
#include "multi_tip_wnd.h"
#include "recording_wnd.h"
#include "wnd_host_av_bar.h"
#include "next_modal.h"
#include "special_dialog_fixture.h"
#include "special_prop_dialogs.h"
#include "ui_testing.h"
#include "child_window.h"

namespace {

class SpecialDialogs : public SpecialDialogTest {};

void ClickBox(CWnd& dialog, UINT id) { uitest::Click(dialog.GetDlgItem(id), CPoint(6, 8)); }

// Sets the whole text at once rather than key by key. Where a dialog waits for a combo box's
// notification, the test has to send it as well.
void Type(CWnd& dialog, UINT id, const char16_t* text) { dialog.GetDlgItem(id)->SetWindowText(text); }

} // namespace

TEST_F(SpecialDialogs, MassGiftTicksByClassFollowsTheRoomAndSends)
{
    RecordingGiftRoom room;
    // 5007 is known to the room but not in RoomUsers(), so he can join later while the dialog is
    // open.
    room.users = {{5000, u"tester"}, {5001, u"主播小红"}, {5006, u"主播小蓝"}, {5007, u"新主播"}};
    uitest::NextModal<CDialogFSendGift> next([&](CDialogFSendGift& d) {
        d.SetRoomWindow(&room);
        // Not the viewer, guests or the invisible.
        EXPECT_EQ(d.List().RowCount(), 5);
        EXPECT_EQ(StaticText(d, IDC_FSEND_SELECTED).str(), u"您已经选中：0人");
        EXPECT_EQ(StaticText(d, IDC_FSEND_TOTAL).str(), u"0");
        ASSERT_NE(d.ChosenProp(), nullptr);
        EXPECT_EQ(d.ChosenProp()->ID, 1001); // 2108 has its own dialog
        // Ticks 5001 and 5006: 2 receivers at 10 each, with a count of 1, make 20.
        ClickBox(d, IDC_FSEND_HOSTS);
        EXPECT_EQ(StaticText(d, IDC_FSEND_SELECTED).str(), u"您已经选中：2人");
        EXPECT_EQ(StaticText(d, IDC_FSEND_TOTAL).str(), u"20");
        // A host who comes in while it is open is ticked at once; one who goes is gone.
        ASSERT_EQ(g_GlobalData.CurrentFSendGiftDialog, &d);
        // One joins and one leaves, so the number stays at 2 while the receivers change to 5001
        // and 5007. The guest is refused with 0.
        EXPECT_EQ(g_GlobalData.CurrentFSendGiftDialog->AddUser(MakeUser(5007, u"新主播", 0x01000000)), 1);
        EXPECT_EQ(g_GlobalData.CurrentFSendGiftDialog->AddUser(MakeUser(1000000010, u"游客10")), 0);
        EXPECT_EQ(g_GlobalData.CurrentFSendGiftDialog->RemoveUser(5006), 1);
        EXPECT_EQ(StaticText(d, IDC_FSEND_SELECTED).str(), u"您已经选中：2人");
        Type(d, IDC_FSEND_COUNT, u"50");
        // Setting the text of a combo box from code raises no CBN_EDITCHANGE, so it is sent by
        // hand; the total then becomes 2 * 10 * 50 = 1000.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEND_COUNT, CBN_EDITCHANGE),
                      reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_FSEND_COUNT)->GetSafeHwnd()));
        EXPECT_EQ(StaticText(d, IDC_FSEND_TOTAL).str(), u"1000");
        ClickBox(d, IDC_FSEND_SEND);
        EXPECT_EQ(room.gifts.size(), 2u);
        d.EndDialog(IDCANCEL);
    });
    OpenMassGiftDialog(nullptr, RoomUsers());
    EXPECT_TRUE(next.Ran());
    // The room reaches the dialog through this pointer, so it must not outlive the dialog.
    EXPECT_EQ(g_GlobalData.CurrentFSendGiftDialog, nullptr);
    ASSERT_EQ(room.gifts.size(), 2u);
    // In the gift record the receiver is read at byte 8 and the count at byte 16. There is one
    // record per receiver, each with the full count of 50.
    EXPECT_EQ(room.gifts[0].At<LONG>(16), 50);
    std::vector<LONG> receivers{room.gifts[0].At<LONG>(8), room.gifts[1].At<LONG>(8)};
    // The order of sending is not part of what is checked.
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, (std::vector<LONG>{5001, 5007}));
}

TEST_F(SpecialDialogs, MassGiftCategoryChangeListsItsProps)
{
    uitest::NextModal<CDialogFSendGift> next([&](CDialogFSendGift& d) {
        auto* category = static_cast<CComboBox*>(d.GetDlgItem(IDC_FSEND_CATEGORY));
        category->SetCurSel(1);
        // SetCurSel does not raise CBN_SELCHANGE either; without this message the prop list would
        // stay on the first category.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEND_CATEGORY, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(category->GetSafeHwnd()));
        ASSERT_NE(d.ChosenProp(), nullptr);
        EXPECT_EQ(d.ChosenProp()->ID, 3001);
        EXPECT_EQ(StaticText(d, IDC_FSEND_PRICE).str(), u"价格：5000");
        d.EndDialog(IDCANCEL);
    });
    OpenMassGiftDialog(nullptr, RoomUsers());
    EXPECT_TRUE(next.Ran());
}

TEST_F(SpecialDialogs, AChequeToSomeoneElsewhereGoesWhenTheRoomFindsHim)
{
    RecordingGiftRoom room;
    CDialogSendCheck dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetTargetUserId(5002);
    // Puts the dialog where the reply below looks for it. Declared after the dialog, the slot is
    // destroyed before it.
    OpenGiftDialogSlot<IUserLookupDialog> slot(g_GlobalData.CurrentSendCheckDialog, &dialog);
    uitest::NextModal<CDialogSendCheck> next([&](CDialogSendCheck& d) {
        Type(d, IDC_CHECK_AMOUNT, u"60");
        ClickBox(d, IDC_CHECK_SEND);
        // The room has no users here, so the click can only ask for 5002; the gift has to wait for
        // the reply.
        EXPECT_EQ(room.lookups, std::vector<LONG>{5002});
        const RoomUserRecord found = MakeUser(5002, u"tester2");
        g_GlobalData.CurrentSendCheckDialog->OnUserInfoReply(&found, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(next.Ran());
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(8), 5002);
    // The amount typed as 60 goes out as 600000, that is, times 10000.
    EXPECT_EQ(room.gifts[0].At<LONG>(36), 600000);
}

TEST_F(SpecialDialogs, AFindWithoutAnswerFailsAfterTenSeconds)
{
    // Time moves only through Advance, so the limit can be checked to the millisecond: nothing at
    // 9999, the failure line at 10000.
    uitest::FakeTimers timers;
    RecordingGiftRoom room;
    CDialogSendAcrossStage dialog(nullptr);
    dialog.SetRoom(&room);
    uitest::NextModal<CDialogSendAcrossStage> next([&](CDialogSendAcrossStage& d) {
        Type(d, IDC_ACROSS_ID, u"5002");
        Type(d, IDC_ACROSS_BLESSING, u"说坏话");
        ClickBox(d, IDC_ACROSS_SEND);
        EXPECT_EQ(room.lookups, std::vector<LONG>{5002});
        timers.Advance(9999);
        EXPECT_TRUE(room.lines.empty());
        timers.Advance(1);
        EXPECT_EQ(room.lines, std::vector<std::u16string>{u"赠送道具失败"});
        // A late answer after the time-out still sends, filtered.
        const RoomUserRecord found = MakeUser(5002, u"tester2");
        // The time-out has left the dialog open; it is this reply that sends the gift and ends the
        // dialog with IDOK.
        d.OnUserInfoReply(&found, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(12), kMissileProp);
    // The blessing is the third text of the record. The filtered word has two characters but is
    // replaced by three asterisks.
    EXPECT_EQ(room.gifts[0].Names()[2], u"说***");
}

TEST_F(SpecialDialogs, SpreadingKeepsItsResultsAndCountsCharacters)
{
    RecordingGiftRoom room;
    CDialogSpreading dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetPropId(2099);
    dialog.SetRoomId(10001);
    uitest::NextModal<CDialogSpreading> next([&](CDialogSpreading& d) {
        CWnd* message = d.GetDlgItem(IDC_SPREADING_MESSAGE);
        message->SetFocus();
        uitest::Key(message, 'A', u'a');
        // The key reaches the edit box by way of the message loop, so the counter is awaited
        // rather than read at once. One character of 20 leaves 19.
        uitest::PumpUntil([&] { return StaticText(d, IDC_SPREADING_LEFT) == u"你还剩下19个字"; });
        EXPECT_EQ(StaticText(d, IDC_SPREADING_LEFT).str(), u"你还剩下19个字");
        Type(d, IDC_SPREADING_ROOM, u"10002");
        ClickBox(d, IDC_SPREADING_SEND);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The announcement goes out from the dialog's own room, 10001; the room typed in, 10002, comes
    // back only as the target.
    EXPECT_EQ(room.hallTexts, std::vector<LONG>{10001});
    CString message;
    LONG target = 0, prop = 0, cls = 0;
    // The controls are gone once DoModal has returned, so the results must come from copies the
    // dialog made earlier. The class is 2 although the test never picked one.
    dialog.GetResult(message, target, prop, cls);
    EXPECT_EQ(message.str(), u"a");
    EXPECT_EQ(target, 10002);
    EXPECT_EQ(prop, 2099);
    EXPECT_EQ(cls, 2);
}

TEST_F(SpecialDialogs, FireworksFromThePackageGoAsJsonForTheChosenClass)
{
    RecordingGiftRoom room;
    CDialogFireWorks dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetPropId(91);
    dialog.SetPackageMode(1);
    uitest::NextModal<CDialogFireWorks> next([&](CDialogFireWorks& d) {
        // Picking the VIP class is what makes the receiver class 3 in the record below.
        ClickBox(d, IDC_CLASS_VIP);
        ClickBox(d, IDC_FIRE_WORKS_SEND);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(room.fireworks.size(), 1u);
    EXPECT_EQ(room.fireworks[0].receiverClass, 3);
    // Compared as raw text, so the space after the colon counts too.
    EXPECT_NE(room.fireworks[0].json.find("\"PackageId\": 91"), std::string::npos);
}

// The list offers the dear gifts of the gift category, the props with
// dialogs of their own left out.
TEST_F(SpecialDialogs, MessagePropSendsTheListsChoice)
{
    // Each prop tests one condition: 2001 sits exactly on the lowest price of 200000, 2002 is one
    // below it, 2067 has a dialog of its own, and 3001 is in class 1 instead of 5. That leaves
    // 2001 and 2003.
    std::list<PropInfo> props = {MakeProp(2001, 200000, u"钻石", 5), MakeProp(2002, 199999, u"玫瑰", 5),
                                 MakeProp(2067, 300000, u"烟花", 5), MakeProp(3001, 500000, u"跑车", 1),
                                 MakeProp(2003, 800000, u"城堡", 5)};
    g_GlobalData.CurrentProps = &props;
    RecordingGiftRoom room;
    room.users = {{5000, u"tester"}, {5001, u"小红"}};
    CDialogMessageProp dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetTargetUserId(5001);
    dialog.SetTargetName(u"小红");
    uitest::NextModal<CDialogMessageProp> next([&](CDialogMessageProp& d) {
        CWndStageList* list = d.List();
        ASSERT_TRUE(list && list->IsWindowVisible());
        ASSERT_EQ(list->ButtonCount(), 2u);
        EXPECT_EQ(list->ButtonProp(0), 2001);
        EXPECT_EQ(list->ButtonProp(1), 2003);
        uitest::Click(list->Button(1), CPoint(5, 5));
        EXPECT_EQ(d.ChosenProp(), 2003);
        // A count of 0 gives a line in the room and keeps the dialog open, so the same dialog can
        // go on to send 520.
        Type(d, IDC_MESSAGE_PROP_COUNT, u"0");
        ClickBox(d, IDOK);
        EXPECT_EQ(room.lines, std::vector<std::u16string>{u"您选择赠送道具的数目不对，请重新选择数目!"});
        Type(d, IDC_MESSAGE_PROP_COUNT, u"520");
        Type(d, IDC_MESSAGE_PROP_EDIT, u"没坏话");
        ClickBox(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(16), 520);
    // The order is sender, receiver, message, and only the message has been through the word
    // filter.
    EXPECT_EQ(room.gifts[0].Names(), (std::vector<std::u16string>{u"tester", u"小红", u"没***"}));
}

TEST_F(SpecialDialogs, GiftRecordsFollowTheWeeklyTable)
{
    // Finds no user at all, so the rows have to fall back to a name made from the id.
    struct NoUsers : IPropRecordLookup {
        CString PropName(LONG id) override { return id == 1001 ? CString(u"玫瑰") : CString(); }
        bool FindUser(LONG, CString&, DWORD&) override { return false; }
        DWORD ViewerRole() override { return 0; }
    } lookup;
    // The third number is the amount sent and the fourth the amount received. With 2 and 0 the
    // record gets a row in the sent list only.
    CDialogPropInfo dialog(nullptr, {{1001, 6001, 2, 0}});
    dialog.SetLookup(&lookup);
    uitest::NextModal<CDialogPropInfo> next([&](CDialogPropInfo& d) {
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_SENT).GetItemCount(), 1);
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_RECEIVED).GetItemCount(), 0);
        const UserDatRecord received{1001, 6002, 0, 5};
        d.SendMessage(WM_PROP_RECORD, 0, reinterpret_cast<LPARAM>(&received));
        // A record for the same prop and user replaces the old amount: the row shows 9, not 2 + 9
        // = 11.
        const UserDatRecord more{1001, 6001, 9, 0};
        d.SendMessage(WM_PROP_RECORD, 1, reinterpret_cast<LPARAM>(&more));
        // A null record must leave both lists as they are.
        d.SendMessage(WM_PROP_RECORD, 0, 0); // ignored
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_RECEIVED).GetItemText(0, 1).str(), u"用户(6002)");
        EXPECT_EQ(ChildWindow<CListCtrlEx>(d, IDC_PROP_SENT).GetItemText(0, 2).str(), u"9");
        ClickBox(d, IDC_PROP_TAB_SENT);
        EXPECT_TRUE(ChildWindow<CListCtrlEx>(d, IDC_PROP_SENT).IsWindowVisible());
        EXPECT_FALSE(ChildWindow<CListCtrlEx>(d, IDC_PROP_RECEIVED).IsWindowVisible());
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(next.Ran());
}

TEST_F(SpecialDialogs, TheExchangeClosesOnTheNewBalances)
{
    RecordingGiftRoom room;
    // With 999 points the button is disabled, while 5000 points allow the exchange of 1000 below.
    CDialogExchange few(nullptr, 999);
    uitest::NextModal<CDialogExchange> disabled([&](CDialogExchange& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_EXCHANGE_OK)->IsWindowEnabled());
        d.EndDialog(IDCANCEL);
    });
    few.DoModal();
    EXPECT_TRUE(disabled.Ran());

    CDialogExchange dialog(nullptr, 5000);
    dialog.SetRoom(&room);
    uitest::NextModal<CDialogExchange> next([&](CDialogExchange& d) {
        Type(d, IDC_EXCHANGE_POINTS, u"1000");
        ClickBox(d, IDC_EXCHANGE_OK);
        // The click only sends the request. The dialog stays open until OnExchangeDone, which ends
        // it with IDOK.
        EXPECT_EQ(room.exchanges, std::vector<LONG>{1000});
        d.OnExchangeDone(0); // as the gift bar does when the new balances come
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SpecialDialogs, TheTipsCloseButtonRunsItsOwnersCloseCommand)
{
    uitest::RecordingWnd owner(CRect(300, 200, 530, 401));
    CMultiTipWnd tip;
    ASSERT_TRUE(tip.Create(&owner));
    tip.SetItemSize(16, 16);
    tip.AddTool(&owner, -1);
    const POINT inside{400, 250};
    // Replaces the real mouse position with a fixed point over the owner, so the result doesn't
    // depend on where the pointer is.
    tip.SetCursorSource([inside] { return inside; });
    // The second move is one pixel further on, so it can't be taken for a repeat of the first.
    for (LONG dx : {0, 1}) {
        MSG move{owner.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {inside.x + dx, inside.y}};
        tip.RelayEvent(&move);
    }
    // Fires the show timer by hand instead of waiting for the delay.
    tip.SendMessage(WM_TIMER, CMultiTipWnd::kShowTimer, 0);
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect shown;
    tip.GetWindowRect(&shown);
    // The item of 16 by 16 plus 5 pixels each way.
    EXPECT_EQ(shown.Width(), 21);
    EXPECT_EQ(shown.Height(), 21);
    tip.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MULTI_TIP_CLOSE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(tip.CloseButton().GetSafeHwnd()));
    EXPECT_FALSE(tip.IsWindowVisible());
    // The tip hides at once, but its owner's command arrives through the message loop, so the
    // queue has to be pumped before the command can be read.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !owner.commands.empty(); }));
    EXPECT_EQ(LOWORD(owner.commands.back()), IDC_AVBAR_CLOSE);
    tip.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(SpecialDialogs, TheAwardStripClosesTenSecondsAfterComingToRest)
{
    struct Room : IAwardStripRoom {
        bool HasProp(LONG id) override { return id == 1001; }
        bool GetUserName(LONG, CString& name) override
        {
            name = u"小明";
            return true;
        }
        bool ViewerIsSysManager() override { return false; }
    } lookups;
    uitest::FakeTimers timers;
    uitest::RecordingWnd owner(CRect(100, 100, 700, 300));
    // Allocated here and deleted at the end of the test: when the strip closes itself only the
    // window goes, not the object.
    auto* strip = new CDialogAttach(&owner);
    ASSERT_TRUE(strip->Create());
    strip->SetRoom(&lookups);
    strip->SetTopWnd(&owner);
    // A notice without names: 小明 comes from the room's list; two awards.
    std::string notice(68, '\0');
    const LONG prop = 1001;
    std::memcpy(notice.data() + 12, &prop, 4);
    notice[44] = 1;
    std::string block(68, '\0');
    const SHORT awards = 16;
    std::memcpy(block.data() + 2, &awards, 2);
    block += std::string(16, '\0');
    notice += block;
    strip->AddAwardList(reinterpret_cast<const BYTE*>(notice.data()), notice.size());
    ASSERT_EQ(strip->Strip().Lines().size(), 2u);
    EXPECT_TRUE(strip->IsWindowVisible());
    // 26 is not a multiple of 4: six ticks reach 24 and the seventh is cut short at 26.
    timers.Advance(700); // 4 px a tick to 26
    EXPECT_EQ(strip->Strip().Offset(), 26);
    EXPECT_FALSE(strip->TimerRunning(kStripScrollTimer));
    // The ten seconds count from the moment of rest, so this split at 9999 + 1 holds only if the
    // scroll ended exactly at 700.
    timers.Advance(9999);
    EXPECT_TRUE(strip->GetSafeHwnd());
    timers.Advance(1);
    EXPECT_FALSE(strip->GetSafeHwnd());
    ASSERT_TRUE(uitest::PumpUntil([&] { return !owner.Of(WM_AWARD_STRIP_CLOSED).empty(); }));
    delete strip;
    EXPECT_EQ(g_pCurrentAwardWnd, nullptr);
}
