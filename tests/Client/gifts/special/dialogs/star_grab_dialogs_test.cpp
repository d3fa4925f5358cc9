/*
 * Covers both sides of the star grab and the effect window. The host's dialog edits the room's
 * selection in g_RoomStarGrab() and sends it as a record; the audience's dialog lists that
 * selection and sends a gift with one click. Both work on the same global state, which the fixture
 * fills before each test and resets afterwards. The clicks go to cell centres worked out from the
 * grid, so the tests depend on the cell sizes.
 */
#include "effect_wnd.h"
#include "fake_timers.h"
#include "next_modal.h"
#include "room_prop_state.h"
#include "special_dialog_fixture.h"
#include "star_grab_dialogs.h"
#include "ui_testing.h"

namespace {

class StarGrabDialogs : public SpecialDialogTest {
protected:
    void SetUp() override
    {
        SpecialDialogTest::SetUp();
        PropCategory star{2, 9, {}};
        std::char_traits<char16_t>::copy(star.Name, u"抢星", 2);
        // The global data points to the vector itself, not to its elements, so it stays valid when
        // the vector grows.
        m_categories.push_back(star);
        // Seven props priced 10 to 70 in class 9, the class of the category above. Seven is more
        // than the five allowed and enough to fill a second row of six.
        for (LONG id = 4001; id <= 4007; ++id)
            m_props.push_back(MakeProp(id, 10 * (id - 4000), u"星礼", 9));
        RoomStarGrab& grab = g_RoomStarGrab();
        grab.managerId = 7001;
        grab.roomId = 10001;
        grab.current = grab.saved = {4001};
    }
    void TearDown() override
    {
        // The state is global, so a selection left here would show up in the next test.
        g_RoomStarGrab() = RoomStarGrab{};
        SpecialDialogTest::TearDown();
    }
};

// The centre of gift cell i: five a row for the audience, six for the host.
CPoint CellCentre(int i) { return CPoint(3 + 64 * (i % 5) + 31, 3 + 65 * (i / 5) + 31); }
// Cell 6 is the first of the second row: x = 2 + 31 = 33, y = 3 + 65 + 31 = 99.
CPoint ChoiceCentre(int i) { return CPoint(2 + 64 * (i % 6) + 31, 3 + 65 * (i / 6) + 31); }

// Returns the ids in the order of the cells, not of the clicks.
std::vector<LONG> Ticked(const CWndStarStageSetList& list)
{
    std::vector<LONG> ids;
    for (const PropCell& cell : list.Cells())
        if (cell.selected)
            ids.push_back(cell.propId);
    return ids;
}

} // namespace

TEST_F(StarGrabDialogs, TheHostChoosesAtMostFiveAndTheRecordGoesOut)
{
    RecordingGiftRoom room;
    CDialogSetStage dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetAnchorRect(0, 0, 1000, 700);
    uitest::NextModal<CDialogSetStage> next([&](CDialogSetStage& d) {
        CRect rc;
        d.GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), 204) << "seven props: two rows";
        EXPECT_EQ(d.List().Cells().size(), 7u);
        // 4001 is ticked from the start, so the clicks on cells 1 to 4 fill the five places and
        // those on cells 5 and 6 change nothing.
        for (int i = 1; i < 7; ++i)
            uitest::Click(&d.List(), ChoiceCentre(i));
        EXPECT_EQ(Ticked(d.List()), (std::vector<LONG>{4001, 4002, 4003, 4004, 4005}));
        uitest::Click(d.GetDlgItem(IDC_SET_STAGE_OK), CPoint(10, 10));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(room.stages.size(), 1u);
    EXPECT_EQ(room.stages[0].first, 10001);
    const StarGrabState sent{7001, 10001, {4001, 4002, 4003, 4004, 4005}, {}};
    EXPECT_EQ(room.stages[0].second, SetStageRecord(sent));
    // 12 bytes in front and 4 for each of the five ids, 32 in all.
    EXPECT_EQ(room.stages[0].second.size(), 12u + 4 * 5);
}

TEST_F(StarGrabDialogs, CancelKeepsTheConfirmedSelection)
{
    // Only current is changed; saved still holds 4001 alone. Cancel goes back to saved, which
    // drops 4002 as well as the cell clicked here.
    g_RoomStarGrab().current = {4001, 4002};
    CDialogSetStage dialog(nullptr);
    uitest::NextModal<CDialogSetStage> next([&](CDialogSetStage& d) {
        uitest::Click(&d.List(), ChoiceCentre(3));
        uitest::Click(d.GetDlgItem(IDC_SET_STAGE_CANCEL), CPoint(10, 10));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(g_RoomStarGrab().current, std::vector<LONG>{4001});
}

TEST_F(StarGrabDialogs, TheAudienceSendsTheHostsGiftWithOneClick)
{
    RecordingGiftRoom room;
    room.users[7001] = u"主播";
    room.props[4001] = MakeProp(4001, 10, u"星礼", 9);
    CDialogStarStage dialog(nullptr);
    dialog.SetRoom(&room);
    dialog.SetAnchorRect(0, 0, 1000, 700);
    dialog.SetSize(326, 129);
    uitest::NextModal<CDialogStarStage> next([&](CDialogStarStage& d) {
        EXPECT_EQ(d.List().CellCount(), 1u);
        d.GetDlgItem(IDC_STAR_STAGE_COUNT)->SetWindowText(u"5");
        uitest::Click(&d.List(), CellCentre(0));
        CString count;
        d.GetDlgItem(IDC_STAR_STAGE_COUNT)->GetWindowText(count);
        EXPECT_EQ(count.str(), u"1") << "a sent gift resets the count";
        // Stands for the host clearing his selection: the open dialog shows it once LoadPropList
        // has read the state again.
        g_RoomStarGrab().current.clear();
        d.LoadPropList();
        EXPECT_EQ(d.List().CellCount(), 0u);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(next.Ran());
    ASSERT_EQ(room.gifts.size(), 1u);
    EXPECT_EQ(room.gifts[0].At<LONG>(8), 7001);
    // The gift carries the count at the time of the click, 5, although the box is back at 1 by
    // then.
    EXPECT_EQ(room.gifts[0].At<LONG>(16), 5);
}

TEST_F(StarGrabDialogs, AnEffectFillsItsWindowAfterEightTicks)
{
    uitest::FakeTimers timers;
    CEffectWnd effect;
    effect.SetSize(100, 60);
    ASSERT_TRUE(effect.Create(nullptr));
    EXPECT_EQ(effect.Rects().current.left, 15);
    // Seven ticks of 50 ms take the left edge from 15 to 1, two pixels each. The eighth would pass
    // the edge and stops at 0.
    timers.Advance(7 * 50);
    EXPECT_EQ(effect.Rects().current.left, 1);
    timers.Advance(50);
    EXPECT_EQ(effect.Rects().current.left, 0);
    EXPECT_EQ(effect.Rects().current.bottom, 60);
    effect.DestroyWindow();
}
