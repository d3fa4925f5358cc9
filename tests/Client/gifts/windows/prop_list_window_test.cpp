// The prop lists offscreen in an owner window: what a click chooses, what
// the tips say, how far a wheel step scrolls, and the package cells that
// run out.
#include "gift_window_fixture.h"

#include "message_prop_list_wnd.h"
#include "package_list_wnd.h"
#include "star_prop_list_wnd.h"
#include "stage_list_wnd.h"

#include <memory>

namespace {

// Five props of category 1 with 2004 of category 2 between them. The owner is a fixture member, so
// it outlives the lists a test makes as locals.
class PropListTest : public GiftWindowTest {
protected:
    std::list<PropInfo> props{Prop(2001, u"玫瑰", 1, 100), Prop(2002, u"香吻", 1, 200, 300), Prop(2058, u"喇叭", 1, 10),
                              Prop(2004, u"幸运星", 2, 100),  Prop(2003, u"钻戒", 1, 5000), Prop(2005, u"跑车", 1, 10000)};
    ListOwner owner;
};

// Finds the point to click for a cell: the column is index % columns, the row index / columns,
// plus half a picture to land in the middle. A scrolled list shows its cells higher, so scroll is
// taken off y. The index may lie past the last cell.
CPoint CellCentre(const PropGrid& grid, int index, int scroll = 0)
{
    return CPoint(grid.pictureLeft + grid.columnPitch * (index % grid.columns) + grid.picture / 2,
                  grid.pictureTop + grid.rowPitch * (index / grid.columns) + grid.picture / 2 - scroll);
}

TEST_F(PropListTest, ACategorysCellsChooseTheirPropAndNameItsPrice)
{
    CWndStageListEx list(&owner);
    ASSERT_TRUE(list.CreatePage(&owner));
    list.LoadProps(1, &props, nullptr);
    // 2004 is skipped and the order kept, so 2003 becomes cell 3 and 2005 cell 4.
    ASSERT_EQ(list.Cells().size(), 5u) << "without a room every prop of the category";
    EXPECT_EQ(list.GetContentHeight(), 120);
    list.MoveWindow(0, 0, 230, 200);
    list.ShowWindow(SW_SHOW);
    uitest::Click(&list, CellCentre(kStageGrid, 1));
    uitest::Click(&list, CellCentre(kStageGrid, 4));
    uitest::Click(&list, CPoint(5, 5));                    // beside the pictures
    uitest::Click(&list, CellCentre(kStageGrid, 5));      // a place past the last cell
    EXPECT_EQ(owner.chosen, (std::vector<LONG>{2002, 2005}));
    EXPECT_EQ(list.TipAt(CellCentre(kStageGrid, 0)), CString(u"玫瑰 (价格: 100币)"));
    // The old price is named only where it differs: 香吻 has 200 against 300.
    EXPECT_EQ(list.TipAt(CellCentre(kStageGrid, 1)), CString(u"香吻 (价格: 200币,原价: 300币)"));
    EXPECT_EQ(list.TipAt(CPoint(5, 5)), CString());
    uitest::MouseMove(&list, CellCentre(kStageGrid, 3));
    EXPECT_EQ(list.CurrentTip(), CString(u"钻戒 (价格: 5000币)"));
    uitest::MouseMove(&list, CPoint(5, 5));
    EXPECT_EQ(list.CurrentTip(), CString()) << "the tip goes off the cells";
}

TEST_F(PropListTest, Prop2058IsLeftOutInTheRoomsThatDoNotOfferIt)
{
    RecordingGiftRoom room(&owner);
    CWndStageListEx list(&owner);
    ASSERT_TRUE(list.CreatePage(&owner));
    // LoadProps runs again on the same list for each kind and has to replace its cells, or the
    // counts would add up.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
        room.roomKind = kind;
        list.LoadProps(1, &props, &room);
        // Of the kinds tried, only 1, 6 and 8 offer it.
        const bool hidden = kind == 0 || (kind >= 2 && kind <= 5) || kind == 7 || kind == 11;
        EXPECT_EQ(list.Cells().size(), hidden ? 4u : 5u) << "room kind " << kind;
    }
}

TEST_F(PropListTest, AWheelStepReachesAnEndAndClicksFollowTheScroll)
{
    std::list<PropInfo> many;
    // Eighteen props fill five rows: four steps of 64 and 74 for the last, 330 in all.
    for (LONG id = 1; id <= 18; ++id)
        many.push_back(Prop(3000 + id, u"礼物", 1, id));
    CWndNewStageListEx list(&owner);
    ASSERT_TRUE(list.CreatePage(&owner));
    list.LoadProps(1, &many, nullptr);
    list.MoveWindow(0, 0, 260, 135);
    list.ShowWindow(SW_SHOW);
    list.UpdateScrollBar();
    EXPECT_EQ(list.GetContentHeight(), 4 * 64 + 74);
    uitest::Wheel(&list, CPoint(50, 50), -120);
    // 330 less the 135 in view is 195, the furthest the list can scroll.
    EXPECT_EQ(list.GetScrollPosition(), 4 * 64 + 74 - 135) << "one step down is the end";
    // Place 16 is the seventeenth prop, 3017; without the scroll offset the click would miss it.
    uitest::Click(&list, CellCentre(kNewStageGrid, 16, list.GetScrollPosition()));
    EXPECT_EQ(owner.chosen, std::vector<LONG>{3017});
    uitest::Wheel(&list, CPoint(50, 50), 120);
    EXPECT_EQ(list.GetScrollPosition(), 0) << "one step up is the start";
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(list.GetScrollPosition(), 135);
}

TEST_F(PropListTest, PackageCellsThatRunOutGiveTheirPlaceToTheNext)
{
    // The zeroed record ends the strings, as only their characters are copied. The picture address
    // is 27 characters, so 54 bytes.
    auto record = [](LONG id, const char16_t* name, const char16_t* unit) {
        PackageRecord r{};
        r.packageId = id;
        r.packageInfo = 30;
        std::memcpy(r.name, name, std::char_traits<char16_t>::length(name) * 2);
        std::memcpy(r.context, unit, std::char_traits<char16_t>::length(unit) * 2);
        std::memcpy(r.picture, u"http://127.0.0.1/p/bear.png", 54);
        return r;
    };
    const std::vector<PackageRecord> catalogue{record(1059, u"小喇叭", u"个"), record(1070, u"小熊", u"只"),
                                               record(1071, u"气球", u"只")};
    // Pairs of prop id and count. The order here decides the order of the cells, not that of the
    // catalogue: 1070 comes first although 1059 leads there.
    const std::vector<std::pair<LONG, LONG>> owned{{1070, 2}, {1059, 0}, {1071, 5}, {9999, 1}};
    CWndPackageListEx list(&owner);
    ASSERT_TRUE(list.CreatePage(&owner));
    list.LoadPackageProps(owned, catalogue, nullptr);
    list.MoveWindow(0, 0, 230, 200);
    list.ShowWindow(SW_SHOW);
    // The horn, with a count of 0, still has its entry in Cells; only the places on screen pass
    // over it, so place 1 is the balloon.
    ASSERT_EQ(list.Cells().size(), 3u) << "an owned prop the catalogue lacks gives no cell";
    // Only the file name of the picture address is kept, under Package.
    EXPECT_EQ(list.Cells()[0].localPicture, CString(u"Package\\bear.png"));
    uitest::Click(&list, CellCentre(kStageGrid, 1));
    EXPECT_EQ(owner.given, std::vector<LONG>{1071}) << "the empty horn takes no place";
    EXPECT_EQ(list.TipAt(CellCentre(kStageGrid, 0)), CString(u"小熊 (价格: 30币)"));
    LONG change[23] = {};
    // SetPropCount finds the prop id at index 3 and its new count at index 6.
    change[3] = 1070;
    change[6] = 0;
    list.SetPropCount(change);
    uitest::Click(&list, CellCentre(kStageGrid, 0));
    EXPECT_EQ(owner.given, (std::vector<LONG>{1071, 1071})) << "the balloon moved up";
    EXPECT_EQ(list.CellAt(CellCentre(kStageGrid, 1)), -1);
}

} // namespace

namespace {

class OtherListsTest : public PropListTest {};

class ChosenRecorder : public IStageListOwner {
public:
    void SetChosenProp(LONG propId, int flag) override { chosen.push_back({propId, flag}); }
    std::vector<std::pair<LONG, int>> chosen;
};

TEST_F(OtherListsTest, TheMessagePropListOffersTheDearGiftsAndChoosesOne)
{
    // 4002 is one short of 200000, 4004 is of another category and 2067 is left out despite its
    // price. That leaves 4001, 4003, 4005 and 4006 as buttons 0 to 3.
    std::list<PropInfo> gifts{Prop(4001, u"城堡", 5, 200000), Prop(4002, u"飞机", 5, 199999), Prop(2067, u"烟花", 5, 500000),
                              Prop(4003, u"游轮", 5, 300000), Prop(4004, u"火箭", 4, 900000), Prop(4005, u"宫殿", 5, 800000),
                              Prop(4006, u"岛屿", 5, 900000)};
    ChosenRecorder recorder;
    CWndStageList list(&owner, &recorder, &gifts);
    ASSERT_TRUE(list.CreateList(&owner));
    list.MoveWindow(0, 0, 279, 146);
    ASSERT_EQ(list.ButtonCount(), 4u) << "the gift category from 200000, without the group props";
    EXPECT_EQ(list.ButtonProp(3), 4006);
    EXPECT_EQ(list.GetContentHeight(), 130);
    uitest::Click(&list, CPoint(110, 20)); // the second picture
    EXPECT_EQ(recorder.chosen, (std::vector<std::pair<LONG, int>>{{4003, 1}}));
    EXPECT_EQ(list.Button(1)->GetCheck(), BST_CHECKED);
    // The button's own notification, sent by hand; it has to clear the earlier choice just as a
    // click does.
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CWndStageList::kFirstButton + 3, BN_CLICKED),
                     reinterpret_cast<LPARAM>(list.Button(3)->GetSafeHwnd()));
    EXPECT_EQ(recorder.chosen.back(), (std::pair<LONG, int>{4006, 1}));
    EXPECT_EQ(list.Button(1)->GetCheck(), BST_UNCHECKED) << "one choice at a time";
    uitest::Click(&list, CPoint(190, 80)); // row 2, column 3: no button there
    EXPECT_EQ(recorder.chosen.size(), 2u);
    EXPECT_EQ(list.TipAt(CPoint(30, 20)), CString(u"城堡 (价格: 200000点券)"));
}

TEST_F(OtherListsTest, TheStarListTicksAtMostFive)
{
    std::list<PropInfo> stars;
    for (LONG id = 1; id <= 8; ++id)
        stars.push_back(Prop(5000 + id, u"星", 7, 10));
    // The list works on this very object: count follows the ticks at once, the ids only on commit.
    StarGrabSelection selection{{5002}, 1};
    owner.MoveWindow(20, 20, 420, 200); // six cells across
    CWndStarStageSetList list(&owner, selection);
    ASSERT_TRUE(list.CreateList(&owner));
    list.MoveWindow(0, 0, 390, 140);
    list.ShowWindow(SW_SHOW);
    list.LoadProps(7, &stars);
    list.SetRowCount(2);
    EXPECT_EQ(list.Cells()[1].selected, 1) << "ticked from the selection";
    // Six cells a row, 64 apart across and 65 down, starting at 3; the 30 lands inside the cell.
    auto cell = [](int i) { return CPoint(3 + 64 * (i % 6) + 30, 3 + 65 * (i / 6) + 30); };
    // With cell 1 ticked from the start, the first four clicks make five and the last, on cell 5,
    // is refused.
    for (int i : {0, 2, 3, 4, 5})
        uitest::Click(&list, cell(i));
    EXPECT_EQ(selection.count, 5);
    EXPECT_EQ(list.Cells()[5].selected, 0) << "a sixth is refused";
    uitest::Click(&list, cell(1));
    uitest::Click(&list, cell(6));
    EXPECT_EQ(list.Cells()[6].selected, 1) << "untick one and another may be ticked";
    EXPECT_EQ(selection.ids, std::vector<LONG>{5002}) << "the ids wait for the commit";
    list.CommitSelection();
    // The ids come out in cell order, where cell i is 5001 + i; cell 1 was unticked and cell 6
    // ticked.
    EXPECT_EQ(selection.ids, (std::vector<LONG>{5001, 5003, 5004, 5005, 5007}));
    EXPECT_EQ(selection.count, 5);
}

} // namespace
