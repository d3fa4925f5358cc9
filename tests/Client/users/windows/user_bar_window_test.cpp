/*
 * Drives a user bar through the fixture and checks what its tabs list, how they are captioned and
 * what they ask of the room. Enter puts a record into the fake room's table and into the bar; the
 * results are then read from the lists' item counts, the tab captions and the model. Requests come
 * out in two places: calls land in FakeRoom's vectors, messages in the RecordingWnd, where Clear
 * separates one click from the next. The tests for the dialog-hosted list and the option bar build
 * their own windows and do not call Open.
 */
#include "ui_testing_keys.h"
#include "user_window_fixture.h"
#include "wnd_user_option_bar.h"

// The bar in its fake room window: events keep the lists, the captions and
// the room's requests in step.

TEST_F(UserBarTest, EnteringUsersAreListedInRankOrderWithCaptions)
{
    Open();
    Enter(User("", 30000003, 0, u"路人"));
    Enter(User("vip5", 30000002, 0, u"五级"));
    Enter(User("owner", 30000004, 0, u"房主"));
    Enter(User("vip5", 30000002, 0, u"五级")); // sent again: one row
    // Four entries with three distinct ids give three rows, because a repeated id does not add
    // one.
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 3);
    EXPECT_EQ(bar->TabCaption(UserTab::Users), CString(u"用户/3"));
    EXPECT_EQ(bar->TabCaption(UserTab::Managers), CString(u"管理/1"));
    EXPECT_EQ(bar->TabCaption(UserTab::Mic), CString(u"麦序/0"));
    EXPECT_EQ(Ids(UserTab::Managers), std::vector<LONG>{30000004});
    // Guests have no rows here but count in the caption: 3 listed users and 5 guests give 8.
    bar->SetGuestCount(5);
    EXPECT_EQ(bar->TabCaption(UserTab::Users), CString(u"用户/8"));
}

TEST_F(UserBarTest, TheLeaveLineIsWrittenWhileTheRowIsStillThere)
{
    Open();
    Enter(User("roommgr", 30000005, 0, u"管"));
    Enter(User("", 30000006, 0, u"客"));
    // FakeRoom calls this inside LeaveNotice, so it samples the row count at that very moment. A 2
    // proves that the leaving manager was still listed; if the row went first, it would be 1.
    room->rowsAtLeave = [this] { return bar->List(UserTab::Users)->GetItemCount(); };
    EXPECT_TRUE(bar->RemoveUser(30000005));
    EXPECT_EQ(room->leaveLines, std::vector<LONG>{30000005});
    EXPECT_EQ(room->leaveRows, std::vector<int>{2});
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 1);
    // Neither a manager nor listed: no leave line, not a manager.
    EXPECT_FALSE(bar->RemoveUser(30000006, false));
    EXPECT_EQ(room->leaveLines.size(), 1u);
}

TEST_F(UserBarTest, EachTabKeepsItsOwnSearch)
{
    Open();
    Enter(User("", 30000412, 0, u"甲"));
    Enter(User("", 30000500, 0, u"乙12"));
    Enter(User("roommgr", 30000600, 0, u"丙"));
    bar->ToggleSearch();
    // The text is matched against ids and names alike: 30000412 contains 12 in its id and 乙12 in
    // its name, while 30000600 has it in neither.
    bar->SetSearchText(u"12");
    bar->ApplySearch();
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 2);
    EXPECT_EQ(bar->TabCaption(UserTab::Users), CString(u"用户/2"));
    EXPECT_EQ(bar->TabCaption(UserTab::Managers), CString(u"管理/1"));
    // The managers tab empties the box; back on users the whole list shows.
    bar->SelectTab(UserTab::Managers);
    EXPECT_EQ(bar->List(UserTab::Managers)->GetItemCount(), 1);
    bar->SelectTab(UserTab::Users);
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 3);
    // A user arriving during a search is filtered; the cue text never filters.
    bar->SetSearchText(u"乙");
    bar->ApplySearch();
    Enter(User("", 30000700, 0, u"丁"));
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 1);
    // This is the box's cue text. Taken as a search it would match nobody; instead all four users
    // are back.
    bar->SetSearchText(u"查找用户");
    bar->ApplySearch();
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 4);
}

// Typing into the real box filters on each key's release.
TEST_F(UserBarTest, TypingIntoTheSearchBoxFilters)
{
    Open();
    Enter(User("", 30000412, 0, u"甲"));
    Enter(User("", 30000500, 0, u"乙12"));
    Enter(User("", 30000600, 0, u"丙"));
    bar->ToggleSearch();
    CWnd* box = bar->GetDlgItem(CWndUserBar::kSearchBox);
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    // Only the id 30000412 contains a 4, so one row stays. Backspace empties the box and restores
    // all three, and typing 1 and 2 leaves the two users that contain 12.
    uitest::KeyCombo(box, '4', uitest::NoModifier, u'4');
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 1);
    EXPECT_EQ(bar->TabCaption(UserTab::Users), CString(u"用户/1"));
    uitest::KeyCombo(box, VK_BACK);
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 3);
    uitest::KeyCombo(box, '1', uitest::NoModifier, u'1');
    uitest::KeyCombo(box, '2', uitest::NoModifier, u'2');
    EXPECT_EQ(bar->List(UserTab::Users)->GetItemCount(), 2);
}

TEST_F(UserBarTest, ASelectedRowBecomesTheChatTargetButNotTheViewer)
{
    Open();
    Enter(User("", kViewer, 0, u"我"));
    Enter(User("vip3", 30000008, 0, u"别人"));
    CUserListView& list = *bar->List(UserTab::Users);
    // The row is looked up by id because rank order, not the order of entering, decides where a
    // user stands.
    list.SetItemState(list.Rows().RowOf(30000008), LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(room->targets.size(), 1u);
    EXPECT_EQ(room->targets[0].first, CString(u"别人"));
    EXPECT_EQ(room->targets[0].second, 30000008);
    // Selecting the viewer's own row must not make him his own chat target, so the count stays at
    // the one from before.
    list.SetItemState(list.Rows().RowOf(kViewer), LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(room->targets.size(), 1u);
    // The selection follows its user when others enter above him.
    list.SelectUserRow(30000008);
    Enter(User("owner", 30000009, 0, u"房主"));
    EXPECT_EQ(list.SelectedUserId(), 30000008);
    // Find myself selects the viewer's row.
    g_GlobalData.OwnRoomUser.userId = kViewer;
    bar->FindMyself();
    EXPECT_EQ(list.SelectedUserId(), kViewer);
}

TEST_F(UserBarTest, ARightClickAsksTheRoomForTheMenuWithTheListsId)
{
    Open();
    Enter(User("vip2", 30000010, 0, u"红"));
    // Puts the user on the mic list as well, so that the second pass of the loop has a row to
    // click there.
    ASSERT_TRUE(bar->UpdateMicState(MicRequest{0, 0, 1, 30000010}).has_value());
    for (const auto& [tab, listId] : {std::pair{UserTab::Users, 0}, std::pair{UserTab::Mic, 1}}) {
        bar->SelectTab(tab);
        CUserListView& list = *bar->List(tab);
        CRect row;
        ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
        window->Clear();
        // The point is taken from row 0's rectangle, in the list's client coordinates, as the
        // message expects.
        list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.left + 20, row.top + 5));
        const auto asked = window->Of(WM_USER + 2003);
        ASSERT_EQ(asked.size(), 1u) << static_cast<int>(tab);
        EXPECT_EQ(asked[0].wParam, static_cast<WPARAM>(listId));
        // Below the rows nothing is asked.
        window->Clear();
        list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, row.bottom + 200));
        EXPECT_TRUE(window->Of(WM_USER + 2003).empty());
    }
}

TEST_F(UserBarTest, ADialogHostedListAsksWithItsOwnMessage)
{
    // Open is not used, so the window and room are made here, the window first because FakeRoom
    // keeps a reference to it. The list is a local and is gone before TearDown destroys the
    // window.
    window = std::make_unique<uitest::RecordingWnd>(CRect(20, 20, 320, 620));
    room = std::make_unique<FakeRoom>(*window);
    CUserListViewEx list;
    list.SetRoom(room.get());
    ASSERT_TRUE(list.Create(window.get(), 2155, CRect(0, 0, 260, 300)));
    // This list is filled through its own rows rather than a bar's model, and SyncRows then brings
    // the control in line with them.
    list.OwnRows().Insert(User("vip1", 30000020), 1, events);
    list.SyncRows();
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    // The mass-gift list asks for no menu at all.
    list.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(row.left + 60, row.top + 5));
    EXPECT_TRUE(window->Of(WM_USER + 2003).empty());
    EXPECT_TRUE(window->Of(WM_USER + 2004).empty());
}

TEST_F(UserBarTest, MicSeatsAndQueueFollowTheMode)
{
    struct Case {
        int mode;
        LONG op, value;
        bool listed;
    };
    // In mode 0 both operation 0 and operation 2 list the user. In mode 1 operation 0 does not,
    // and operation 2 does so within a range of seats whose edges are tried from both sides: 3 is
    // out, 4 and 13 are in, 14 is out.
    for (const Case& c : {Case{0, 0, 3, true}, Case{0, 2, 3, true}, Case{1, 2, 3, false}, Case{1, 2, 4, true},
                          Case{1, 2, 13, true}, Case{1, 2, 14, false}, Case{1, 0, 5, false}}) {
        Open(c.mode);
        Enter(User("", 30000030, 0, u"麦"));
        bar->UpdateMicState(MicRequest{0, c.op, c.value, 30000030});
        EXPECT_EQ(bar->List(UserTab::Mic)->GetItemCount(), c.listed ? 1 : 0) << c.mode << " " << c.op << " " << c.value;
        EXPECT_EQ(bar->TabCaption(UserTab::Mic), CString(c.mode == 1 ? u"私麦/" : u"麦序/") + (c.listed ? u"1" : u"0"));
        // Operation 1 takes the user off again; for the cases that were never listed it must leave
        // the count at 0.
        bar->UpdateMicState(MicRequest{0, 1, 0, 30000030});
        EXPECT_EQ(bar->List(UserTab::Mic)->GetItemCount(), 0);
    }
}

TEST_F(UserBarTest, TheNewBarShowsTwoTabsSeventyPixelsWide)
{
    Open(0, true);
    CWnd* users = bar->GetDlgItem(CWndUserBar::kUsersTab);
    CWnd* managers = bar->GetDlgItem(CWndUserBar::kManagersTab);
    CWnd* mic = bar->GetDlgItem(CWndUserBar::kMicTab);
    // The mic tab has to exist even in the new bar, where it is merely hidden.
    ASSERT_TRUE(users && managers && mic);
    CRect a, b;
    users->GetWindowRect(&a);
    managers->GetWindowRect(&b);
    EXPECT_EQ(a.Width(), 70);
    EXPECT_EQ(b.Width(), 70);
    EXPECT_FALSE(mic->IsWindowVisible());
}

TEST_F(UserBarTest, TheOptionButtonOpensTheSettingsOnTheRoomPage)
{
    uitest::RecordingWnd main(CRect(20, 20, 420, 320));
    CWnd roomWindow;
    // The option bar sits two levels below main, so the request has to get past its direct parent
    // to be recorded.
    ASSERT_TRUE(roomWindow.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &main, 100));
    CWndUserOptionBar options;
    options.SetRoomIdSource([] { return 10001; });
    ASSERT_TRUE(options.Create(&roomWindow, 200, CRect(0, 0, 220, 25)));
    options.SendMessage(WM_COMMAND, MAKEWPARAM(CWndUserOptionBar::kOptions, BN_CLICKED), 0);
    const auto asked = main.Of(WM_USER + 512);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wParam, 2u);
    g_GlobalData.BuyDotmoney = u"http://127.0.0.1:8080/user/kscz/index.aspx";
    EXPECT_EQ(CWndUserOptionBar::ChargeUrl(0), CString(u"http://127.0.0.1:8080/user/kscz/index.aspx?roomid=0"));
}
