/*
 * Drives the face picker with simulated mouse input and checks its place, painting, hover preview,
 * picks, refusals and closing. Open replaces the global faces with a made-up catalogue and opens a
 * picker that reports to a receiver window, whose parent is a recording room: picks land in the
 * receiver, refusal notices in a room. The last category and the own user's role are global state,
 * so SetUp resets them before each test, and a test that needs other values sets them before it
 * opens the picker. Input is followed by a pump where its effects have to be handled before they
 * are read.
 */
#include "chat_input_window_fixture.h"
#include "chat_tool_bar_rules.h"
#include "child_window.h"
#include "face_picker_wnd.h"
#include "format_text.h"
#include "ui_testing.h"

#include <cstring>

namespace {

// Categories of the given sizes; every face shows one of the shipped pictures.
std::vector<std::vector<FaceEntry>> Catalogue(std::initializer_list<int> sizes)
{
    std::vector<std::vector<FaceEntry>> faces;
    int category = 0;
    for (int size : sizes) {
        // The reference stays valid while the faces are added, because the outer vector grows only
        // when the next category begins.
        std::vector<FaceEntry>& list = faces.emplace_back();
        for (int i = 0; i < size; ++i) {
            // The zeroed entry ends the three strings, which are copied below without their
            // terminators.
            FaceEntry face{};
            // The category gives the letter and the position, counted from 1, gives the digits:
            // index 13 of category 0 is 0A14, and index 0 of category 1 is 0B01.
            const CString code(FormatText(u"0%c%02d", u'A' + category, i + 1));
            // The pictures repeat after eight: index 7 shows 08.gif and index 8 shows 01.gif
            // again.
            const CString path(FormatText(u"Face\\default\\%02d.gif", i % 8 + 1));
            const CString tip(FormatText(u"表情%d", i + 1));
            std::memcpy(face.id, code.GetString(), code.GetLength() * 2);
            std::memcpy(face.path, path.GetString(), path.GetLength() * 2);
            std::memcpy(face.tip, tip.GetString(), tip.GetLength() * 2);
            list.push_back(face);
        }
        ++category;
    }
    return faces;
}

// Gives null when the picker has no button of that index, which the tests use to check that there
// is none past the last category.
CZWDflBtn* CategoryButton(const CFacePickerWnd& picker, int index)
{
    return FindChild<CZWDflBtn>(picker, CFacePickerLayout::kFirstCategoryButton + index);
}

CChatRichEdit& Preview(const CFacePickerWnd& picker) { return ChildWindow<CChatRichEdit>(picker, CFacePickerWnd::kPreviewId); }

// The centre of a cell of the grid, in the picker's client area.
CPoint Cell(int column, int row)
{
    // Cells are 30 pixels square and the grid starts 22 below the top, under the category buttons,
    // so the first centre is at y 22 + 15 = 37. Cell(1, 1) is (45, 67).
    return CPoint(column * 30 + 15, row * 30 + 37);
}

class FacePicker : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        // The base saves the own user for TearDown, so it has to run before the reset below.
        ChatInputWindowTest::SetUp();
        // A new picker starts in the category the last one was left in, so without this one test's
        // choice would carry over into the next.
        g_ChatInputChoices.faceCategory = 0;
        g_GlobalData.OwnRoomUser = {};
        ASSERT_TRUE(receiver.Create(&room));
    }

    std::unique_ptr<CFacePickerWnd> Open(std::initializer_list<int> sizes, int mode = CFacePickerWnd::kChatToolBar)
    {
        g_GlobalData.Faces = Catalogue(sizes);
        // The final 7 is the pick parameter, which comes back as the first half of a recorded
        // pick.
        auto picker = OpenFacePicker(&receiver, CRect(200, 500, 222, 522), mode, 7);
        // An ASSERT cannot be used here, since it returns no value and this function has to return
        // the picker.
        EXPECT_TRUE(picker);
        uitest::Pump();
        return picker;
    }

    // The room is declared first and so destroyed last, after the receiver, which is its child
    // window.
    RecordingRoom room;
    FaceReceiver receiver;
};

TEST_F(FacePicker, SitsAboveTheButtonSizedByTheLargestCategory)
{
    struct Case {
        std::initializer_list<int> sizes;
        CRect window;
    };
    // The width follows the largest category, 30 pixels a face up to eleven: 10 faces give 300, 11
    // or 23 give 330. The height is 22 for the buttons, 30 a row and 3 more: one row makes 55, and
    // 23 faces need three rows, so 115. The bottom stays at 501, one pixel below the button's top
    // edge of 500, and the window grows upward from there.
    const Case cases[] = {
        {{10}, CRect(200, 446, 500, 501)},
        {{11, 3}, CRect(200, 446, 530, 501)},
        {{4, 23, 7}, CRect(200, 386, 530, 501)},
    };
    for (const Case& c : cases) {
        auto picker = Open(c.sizes);
        CRect window;
        picker->GetWindowRect(&window);
        EXPECT_EQ(RectText(window), RectText(c.window));
        for (int k = 0; k < static_cast<int>(c.sizes.size()); ++k) {
            CZWDflBtn* button = CategoryButton(*picker, k);
            ASSERT_TRUE(button);
            CRect at;
            button->GetWindowRect(&at);
            picker->ScreenToClient(&at);
            // The buttons are 45 wide and stand edge to edge from x 7, so the second runs from 52
            // to 97.
            EXPECT_EQ(RectText(at), RectText(CRect(7 + 45 * k, 2, 52 + 45 * k, 22)));
            EXPECT_EQ(button->GetDlgCtrlID(), 1002 + k);
        }
        EXPECT_EQ(CategoryButton(*picker, static_cast<int>(c.sizes.size())), nullptr);
    }
}

TEST_F(FacePicker, PaintsTheFrameGridAndHoveredCell)
{
    auto picker = Open({23});
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 0, 60), RGB(98, 196, 244));
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 30, 40), RGB(221, 221, 221)) << "a column line";
    // The line under the buttons is broken beneath the current one, which spans x 7 to 52. The
    // points at 100 and 4 lie outside that span and show the line, while 30 lies in the gap.
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 100, 22), RGB(140, 182, 196)) << "the tab line";
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 4, 22), RGB(140, 182, 196));
    EXPECT_NE(uitest::BackingPixel(picker.get(), 30, 22), RGB(140, 182, 196)) << "the gap under category 0";
    uitest::MouseMove(picker.get(), Cell(1, 1));
    uitest::Pump();
    // One full row of 11 and one more cell: 1 * 11 + 1 = 12.
    EXPECT_EQ(picker->GetHoveredIndex(), 12);
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 32, 57), RGB(132, 134, 132)) << "the hovered cell's frame";
    // Moving to the neighbour has to repaint the cell that was left, so the same pixel is read
    // again and must be white.
    uitest::MouseMove(picker.get(), Cell(2, 1));
    uitest::Pump();
    EXPECT_EQ(uitest::BackingPixel(picker.get(), 32, 57), RGB(255, 255, 255)) << "the old frame is gone";
}

TEST_F(FacePicker, HoverPreviewsTheFaceOppositeWithItsTip)
{
    auto picker = Open({23, 4});
    struct Case {
        CPoint point;
        int index;
        CRect preview; // in the picker's client area
        const char16_t* tip;
    };
    // The grid is 330 wide, so its middle is at 165. Cell(0, 0) at x 15 puts the preview 30 pixels
    // from the right edge, and Cell(7, 0) at x 225 puts it 30 from the left, so it does not cover
    // the pointer. Index 22 is 2 * 11 + 0, the last of the 23 faces.
    const Case cases[] = {
        {Cell(0, 0), 0, CRect(270, 50, 300, 80), u"表情1"}, // left half: the preview on the right
        {Cell(0, 2), 22, CRect(270, 50, 300, 80), u"表情23"},
        {Cell(7, 0), 7, CRect(30, 50, 60, 80), u"表情8"},
    };
    // One picker serves all the cases, so a tool count and an object count of 1 also show that a
    // new hover replaces the earlier tip and face instead of adding to them.
    for (const Case& c : cases) {
        uitest::MouseMove(picker.get(), c.point);
        uitest::Pump();
        EXPECT_EQ(picker->GetHoveredIndex(), c.index);
        CRect preview;
        Preview(*picker).GetWindowRect(&preview);
        picker->ScreenToClient(&preview);
        EXPECT_EQ(RectText(preview), RectText(c.preview));
        EXPECT_EQ(picker->ToolTip().GetToolCount(), 1);
        CString tip;
        picker->ToolTip().GetText(tip, picker.get());
        EXPECT_EQ(tip, CString(c.tip));
        EXPECT_EQ(Preview(*picker).GetIRichEditOle()->GetObjectCount(), 1) << "the animated face";
    }
    picker->SelectCategory(1);
    uitest::MouseMove(picker.get(), Cell(1, 0));
    uitest::Pump();
    CRect preview;
    Preview(*picker).GetWindowRect(&preview);
    picker->ScreenToClient(&preview);
    EXPECT_EQ(RectText(preview), RectText(CRect(241, 26, 328, 114))) << "other categories preview large";
    // The cell would be index 6, but the category ends at 3, so nothing is hovered: the preview
    // shrinks to no width and the tip is taken away.
    uitest::MouseMove(picker.get(), Cell(6, 0)); // past the four faces of the category
    uitest::Pump();
    EXPECT_EQ(picker->GetHoveredIndex(), -1);
    Preview(*picker).GetWindowRect(&preview);
    EXPECT_EQ(preview.Width(), 0);
    EXPECT_EQ(picker->ToolTip().GetToolCount(), 0);
}

TEST_F(FacePicker, APickGoesToTheNotifyWindowAndClosesThePicker)
{
    auto picker = Open({23, 4});
    // The cell is index 1 * 11 + 2 = 13, whose code is 0A14 because codes count from 1.
    uitest::Click(picker.get(), Cell(2, 1));
    uitest::Pump();
    ASSERT_EQ(receiver.picks.size(), 1u);
    EXPECT_EQ(receiver.picks[0].first, 7u) << "the pick parameter";
    EXPECT_EQ(receiver.picks[0].second, CString(u"0A14"));
    // The picker object is still owned here; only its window is gone, which shows as a null
    // handle.
    EXPECT_EQ(picker->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(room.records.empty());

    picker = Open({23, 4});
    // This would be index 2 * 11 + 10 = 32, past the last face at 22.
    uitest::Click(picker.get(), Cell(10, 2)); // an empty cell
    uitest::Click(picker.get(), CPoint(50, 12)); // the button row
    uitest::Pump();
    // The count is still the one from the first picker, as the receiver was not cleared, so
    // neither click added a pick.
    EXPECT_EQ(receiver.picks.size(), 1u);
    EXPECT_NE(picker->GetSafeHwnd(), nullptr);
}

TEST_F(FacePicker, RanksGateTheMemberAndCrownCategories)
{
    const CString vip(u"对不起只有vip用户,房主和主持才能使用此表情，立即成为vip！");
    const CString crown(u"对不起，只有冠用户,房主,高级主持才能使用此表情，立即成为高级vip！");
    struct Case {
        int category;
        DWORD role;
        CString refusal; // empty: picked
    };
    // Category 0 is open to role 0. Categories 1 and 2 refuse 0 and 0x8 but accept 0x2 and 0x100,
    // which are in turn refused by 3 and 4; those accept 0x200 and 0x200000.
    const Case cases[] = {
        {0, 0, {}},       {1, 0, vip},         {2, 0, vip},    {1, 0x2, {}},   {2, 0x100, {}},
        {3, 0x2, crown},  {4, 0x100, crown},   {3, 0x200, {}}, {4, 0x200000, {}}, {1, 0x8, vip},
    };
    for (const Case& c : cases) {
        g_GlobalData.OwnRoomUser.roleWord = c.role;
        g_ChatInputChoices.faceCategory = c.category;
        // The cases share one room and one receiver, so the results of the last case are cleared
        // before the next is counted.
        room.records.clear();
        receiver.picks.clear();
        auto picker = Open({4, 4, 4, 4, 4});
        EXPECT_EQ(picker->GetCurrentCategory(), c.category);
        uitest::Click(picker.get(), Cell(0, 0));
        uitest::Pump();
        if (c.refusal.IsEmpty()) {
            EXPECT_EQ(receiver.picks.size(), 1u) << c.category << " " << c.role;
            EXPECT_TRUE(room.records.empty());
            continue;
        }
        EXPECT_TRUE(receiver.picks.empty()) << c.category << " " << c.role;
        ASSERT_EQ(room.records.size(), 1u) << c.category << " " << c.role;
        EXPECT_EQ(room.records[0].first, 505);
        EXPECT_EQ(room.records[0].second, c.refusal);
        EXPECT_NE(picker->GetSafeHwnd(), nullptr) << "a refusal keeps the picker open";
    }
}

TEST_F(FacePicker, HornDialogsAndEditorsNameTheirRoomWindow)
{
    RecordingRoom hornRoom;
    // SetUp left the role at 0, which category 1 refuses, so the click yields a notice. It has to
    // reach the room named by SetRoomWindow and not the receiver's parent.
    g_ChatInputChoices.faceCategory = 1;
    auto picker = Open({4, 4}, CFacePickerWnd::kHornDialog);
    picker->SetRoomWindow(&hornRoom);
    uitest::Click(picker.get(), Cell(0, 0));
    uitest::Pump();
    EXPECT_TRUE(room.records.empty());
    ASSERT_EQ(hornRoom.records.size(), 1u);
    EXPECT_EQ(hornRoom.records[0].first, 505);
}

TEST_F(FacePicker, CategoryButtonsSwitchAndTheChoiceIsRemembered)
{
    auto picker = Open({4, 4, 4, 4, 4, 4, 4, 4});
    uitest::Click(CategoryButton(*picker, 2), CPoint(10, 10));
    uitest::Pump();
    EXPECT_EQ(picker->GetCurrentCategory(), 2);
    EXPECT_EQ(CategoryButton(*picker, 2)->GetState(), 1);
    EXPECT_EQ(CategoryButton(*picker, 0)->GetState(), 0);
    // The button is there, since eight categories were given, but the picker stays in category 2.
    uitest::Click(CategoryButton(*picker, 7), CPoint(10, 10)); // the eighth switches nothing
    uitest::Pump();
    EXPECT_EQ(picker->GetCurrentCategory(), 2);
    // Without this the old picker would live on while Open makes the new one, because the
    // assignment releases it only afterwards.
    picker.reset();
    picker = Open({4, 4, 4, 4, 4, 4, 4, 4});
    EXPECT_EQ(picker->GetCurrentCategory(), 2) << "a new picker starts where the last one was left";
    EXPECT_EQ(CategoryButton(*picker, 2)->GetState(), 1);
}

TEST_F(FacePicker, LosingTheFocusClosesItOnlyWithThePointerOutside)
{
    auto picker = Open({23});
    // The pointer's place decides what the loss of focus does, so it is put over the grid first;
    // the visible preview proves that the move was noticed.
    uitest::MouseMove(picker.get(), Cell(1, 0));
    uitest::Pump();
    CRect preview;
    Preview(*picker).GetWindowRect(&preview);
    EXPECT_GT(preview.Width(), 0);
    // SendMessage returns after the message has been handled, so the handle can be checked without
    // a pump.
    picker->SendMessage(WM_KILLFOCUS); // the pointer is still over the grid
    EXPECT_NE(picker->GetSafeHwnd(), nullptr);
    Preview(*picker).GetWindowRect(&preview);
    EXPECT_EQ(preview.Width(), 0) << "only the preview goes";

    uitest::MouseMove(&room, CPoint(5, 5)); // the pointer leaves for the room
    picker->SendMessage(WM_KILLFOCUS);
    uitest::Pump();
    EXPECT_EQ(picker->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(receiver.picks.empty());
}

TEST_F(FacePicker, AnEmptyCatalogueGivesAnEmptyPicker)
{
    // With no categories there are no buttons and no columns, so the click below the button row
    // has no cell to hit and must pass without a pick.
    auto picker = Open({});
    EXPECT_EQ(CategoryButton(*picker, 0), nullptr);
    EXPECT_EQ(picker->Layout().Columns(), 0);
    uitest::Click(picker.get(), CPoint(5, 30));
    uitest::Pump();
    EXPECT_TRUE(receiver.picks.empty());
}

} // namespace
