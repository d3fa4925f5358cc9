/*
 * Exercises the user lists without a bar around them. Make builds the window, the room and the
 * list; a test then fills a CUserOrderList, hands it over with SetSource and calls SyncRows, after
 * which the control's item count follows those rows. The list draws, hit-tests and answers from
 * that order list, so the order list must stay alive while the list uses it. The check-box list
 * keeps its own rows instead, and the card test replaces both the clock and the pointer to make
 * its delays exact.
 */
#include "fake_timers.h"
#include "user_window_fixture.h"

// A list that records the cells the animation tick redraws.
class RecordingList : public CNewUserListView {
public:
    // The (row, column) pairs in the order in which they were redrawn.
    std::vector<std::pair<int, int>> redrawn;
    using CUserListView::Tick;

protected:
    void RedrawCell(int row, int column, const CRect& cell) override
    {
        redrawn.emplace_back(row, column);
        // The real redraw still runs, so recording does not change what the list does.
        CNewUserListView::RedrawCell(row, column, cell);
    }
};

class UserListTest : public UserBarTest {
protected:
    template <class List>
    void Make(List& list, CRect rect = CRect(0, 0, 260, 300))
    {
        window = std::make_unique<uitest::RecordingWnd>(CRect(20, 20, 320, 620));
        room = std::make_unique<FakeRoom>(*window);
        list.SetRoom(room.get());
        list.SetEvents(&events);
        // A failed ASSERT returns from Make only; the calling test carries on.
        ASSERT_TRUE(list.Create(window.get(), 2155, rect));
    }
};

TEST_F(UserListTest, RowsComeFromTheOrderedListWithoutItemsOfTheirOwn)
{
    CNewUserListView list;
    Make(list);
    CUserOrderList rows(UserOrder::Rank);
    // Every seventh user is a vip5, 72 in all, and rank order moves them to the top. The first of
    // them, 30001000, is therefore row 0.
    for (LONG i = 0; i < 500; ++i)
        rows.Insert(User(i % 7 == 0 ? "vip5" : "", 30001000 + i), static_cast<uint64_t>(i), events);
    list.SetSource(&rows);
    list.SyncRows();
    EXPECT_EQ(list.GetItemCount(), 500);
    CRect second;
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_EQ(second.Height(), 23);
    EXPECT_EQ(list.HitTest(CPoint(second.left + 30, second.top + 3)), 1);
    // The ranked users come first; hit tests and tips read the row's user.
    EXPECT_EQ(list.RecordAt(0)->userId, 30001000);
    EXPECT_EQ(list.TipAt(CPoint(second.left + 3, second.top + 3)), CString());
    CRect last;
    // Row 499 lies far below a list 300 pixels high, so it must be scrolled into view before its
    // rectangle can be hit.
    list.EnsureVisible(499, FALSE);
    ASSERT_TRUE(list.GetItemRect(499, &last, LVIR_BOUNDS));
    EXPECT_EQ(list.HitTest(CPoint(last.left + 30, last.top + 3)), 499);
}

TEST_F(UserListTest, TheTickRedrawsOnlyVisibleAnimatedCells)
{
    RecordingList list;
    // Four rows of 23 pixels, so the moving users added from 30000200 on stay out of sight.
    Make(list, CRect(0, 0, 260, 23 * 4));
    CUserOrderList rows(UserOrder::UserId);
    rows.Insert(User("vip3", 30000101), 0, events);  // RedCap: animated rank
    rows.Insert(User("vip1", 30000102), 0, events);  // still picture
    rows.Insert(User("sys", 30000103), 0, events);   // animated tag only
    rows.Insert(User("", 30000104), 0, events);      // nothing moves
    for (LONG i = 0; i < 20; ++i)
        rows.Insert(User("vip3", 30000200 + i), 0, events); // below the fold
    list.SetSource(&rows);
    list.SyncRows();
    list.Tick();
    // Row 0 moves in the rank column 0, row 2 in column 1. Rows 1 and 3 have nothing that moves.
    EXPECT_EQ(list.redrawn, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));
}

TEST_F(UserListTest, CheckedIdsStopAtTheArraysEndAndSkipGuests)
{
    CUserListViewEx list;
    Make(list);
    for (LONG id : {30000301, 30000302, kGuest, 30000303})
        list.OwnRows().Insert(User("", id), static_cast<uint64_t>(id), events);
    list.SyncRows();
    list.SetCheckAll(true);
    EXPECT_EQ(list.CountChecked(), 4);
    LONG ids[3] = {};
    // The result is a success flag, not a count: the three users who are not guests fit into three
    // places, giving 1. With two places it is 0, yet both have been filled.
    EXPECT_EQ(list.GetCheckedUserIds(ids, 3), 1);
    LONG two[2] = {};
    EXPECT_EQ(list.GetCheckedUserIds(two, 2), 0);
    EXPECT_NE(two[0], 0);
    EXPECT_NE(two[1], 0);
    // No key ticks a box.
    list.SetCheckAll(false);
    MSG key{list.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0};
    // TRUE means the key was consumed, so the space never reaches the control to toggle a box.
    EXPECT_TRUE(list.PreTranslateMessage(&key));
    EXPECT_EQ(list.CountChecked(), 0);
}

TEST_F(UserListTest, TheCardHidesOnceThePointerLeftListAndCard)
{
    CNewUserListView list;
    Make(list);
    window->MoveWindow(20, 20, 300, 600);
    uitest::FakeTimers clock;
    CPoint pointer;
    CUserInfoPopup& card = list.Card();
    // The card asks this function for the pointer. It captures by reference, so assigning to
    // pointer is enough to move it.
    card.m_cursor = [&] { return pointer; };
    CRect owner;
    list.GetWindowRect(&owner);
    CUserOrderList rows(UserOrder::UserId);
    const RoomUserRecord user = User("vip2", 30000401, 12, u"卡片");
    rows.Insert(user, 0, events);
    list.SetSource(&rows);
    list.SyncRows();

    // Over the list: the first delay keeps it; away for the delay: hidden.
    pointer = owner.CenterPoint();
    MSG over{list.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0};
    card.RelayEvent(&over);
    list.SelectUserRow(30000401);
    list.ShowUserCard(list.FindUser(30000401));
    ASSERT_TRUE(card.IsShown());
    EXPECT_EQ(card.Tag(), 2);
    clock.Advance(5000);
    EXPECT_TRUE(card.IsShown());
    pointer = CPoint(owner.right + 400, owner.bottom + 400);
    MSG away{window->GetSafeHwnd(), WM_MOUSEMOVE, 0, 0};
    card.RelayEvent(&away); // the move restarts the wait with the hide delay
    // The hide delay is 500: at 499 the card still stands, one step later it is gone.
    clock.Advance(499);
    EXPECT_TRUE(card.IsShown());
    clock.Advance(1);
    EXPECT_FALSE(card.IsShown());
    EXPECT_EQ(card.Owner(), nullptr);

    // Onto the card: its own timer keeps it while the pointer stays inside.
    pointer = owner.CenterPoint();
    list.ShowUserCard(list.FindUser(30000401));
    CRect shown;
    card.GetWindowRect(&shown);
    pointer = shown.CenterPoint();
    card.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(shown.Width() / 2, shown.Height() / 2));
    clock.Advance(6000);
    EXPECT_TRUE(card.IsShown());
    pointer = CPoint(shown.right + 300, shown.bottom + 300);
    // No further message is sent after the pointer left, so the card's own timer has to notice it.
    clock.Advance(500);
    EXPECT_FALSE(card.IsShown());

    // A click in the list hides it at once.
    pointer = owner.CenterPoint();
    list.ShowUserCard(list.FindUser(30000401));
    // The pointer is over the list and the clock stands still, so nothing but the click can hide
    // the card.
    MSG click{list.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0};
    card.RelayEvent(&click);
    EXPECT_FALSE(card.IsShown());
}
