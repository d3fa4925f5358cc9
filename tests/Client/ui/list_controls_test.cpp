// The skinned report list with its header, and the page list box: sorting by
// header clicks, whole rows moving, the saved widths, the header's sort arrow
// and the selected row by their pixels, the list box's hover.
#include "cwinapp.h"
#include "list_ctrl_ex.h"
#include "test_pictures.h"
#include "skin_list_box.h"
#include "test_parent.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The parts have distinct colours, so a single pixel tells which picture was drawn there.
constexpr COLORREF kHeadBack = RGB(200, 200, 210), kSplitter = RGB(90, 90, 90);
constexpr COLORREF kDescending = RGB(250, 0, 0), kAscending = RGB(0, 0, 250);
constexpr COLORREF kRowNormal = RGB(0, 120, 0), kRowFocused = RGB(0, 160, 0);
constexpr COLORREF kHot = RGB(240, 200, 0), kSelected = RGB(0, 200, 240);

// The test skin with the list's pictures: a header background, a splitter,
// the two arrows side by side (keyed frame), three selection rows, two list
// box rows and six icons.
class ListSkin : public TestSkin {
public:
    // The base class is constructed first, so its skin directory is there to be added to. The
    // pictures are loaded only by the reload at the end.
    ListSkin()
    {
        std::string dir = skinDir();
        WriteBmp(dir + "listctrl_head_bk.bmp", 4, 24, [](int, int) { return kHeadBack; });
        WriteBmp(dir + "listctrl_head_splitter.bmp", 2, 24, [](int, int) { return kSplitter; });
        // Two 8 x 8 arrows side by side. Row 0 and columns 0 and 8 are key colour, columns 1 to 7
        // descending and 9 to 15 ascending.
        WriteBmp(dir + "listctrl_head_arrow.bmp", 16, 8, [](int x, int y) {
            if (y == 0 || (x % 8) == 0)
                return kSkinKey;
            return x < 8 ? kDescending : kAscending;
        });
        const COLORREF rows[3] = {kRowNormal, kRowFocused, RGB(0, 200, 0)};
        // Three bands of 20 pixels, one for each row look: y = 0 to 19 is normal, 20 to 39
        // focused.
        WriteBmp(dir + "listctrl_item.bmp", 9, 60, [&](int, int y) { return rows[y / 20]; });
        // Six icons of 10 x 10 that differ in red: icon 0 has 5, icon 1 has 15, icon 5 has 55.
        WriteBmp(dir + "head_listbox.bmp", 60, 10, [](int x, int) { return RGB(10 * (x / 10) + 5, 0, 100); });
        // Must follow all the writes, or the manager would be loading pictures that are not there
        // yet.
        g_SkinManager.ReloadSkinBitmaps();
    }
};

// A report list of names and scores; the data value is the row's id.
struct ScoreList {
    explicit ScoreList(TestParent& parent)
    {
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(10, 10, 290, 190), &parent, 51);
        list.InsertColumn(0, u"名字", LVCFMT_LEFT, 120);
        list.InsertColumn(1, u"分数", LVCFMT_RIGHT, 80);
        list.SetNumericColumn(1);
        // Mixed case and a score that is no number, so that ordinal order differs from
        // alphabetical order, and numeric order from text order.
        const char16_t* names[] = {u"b", u"C", u"a", u"B"};
        const char16_t* scores[] = {u"10", u"9", u"x", u"100"};
        for (int i = 0; i < 4; ++i) {
            list.InsertItem(i, names[i]);
            list.SetItemText(i, 1, scores[i]);
            // Ids run from 1 in insertion order (b = 1, C = 2, a = 3, B = 4), so a row that lost
            // its data and reads 0 is noticed.
            list.SetItemData(i, static_cast<DWORD_PTR>(i + 1));
        }
        uitest::Pump();
    }
    std::vector<CString> Column(int c)
    {
        std::vector<CString> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemText(i, c));
        return out;
    }
    std::vector<DWORD_PTR> Data()
    {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemData(i));
        return out;
    }
    // Looks the rectangle up at each click and hits the middle of the item, away from the
    // dividers, where a press would start a column resize instead of a sort.
    void ClickHeader(int column)
    {
        CRect r;
        list.m_header.GetItemRect(column, &r);
        uitest::Click(&list.m_header, r.CenterPoint());
        uitest::Pump();
    }
    CListCtrlEx list;
};

using Texts = std::vector<CString>;

} // namespace

TEST(ListCtrlEx, HeaderClicksSortUpThenDownAndAnotherColumnUp)
{
    ListSkin skin;
    TestParent parent;
    ScoreList s(parent);
    ASSERT_TRUE(s.list.m_header.m_hWnd);
    EXPECT_EQ(s.list.GetHeaderCtrl(), &s.list.m_header);

    s.ClickHeader(0);
    EXPECT_EQ(s.Column(0), (Texts{u"B", u"C", u"a", u"b"})); // ordinal: capitals first
    EXPECT_EQ(s.Column(1), (Texts{u"100", u"9", u"x", u"10"}));
    // The ids confirm that the rows moved whole: B is 4, C is 2, a is 3, b is 1.
    EXPECT_EQ(s.Data(), (std::vector<DWORD_PTR>{4, 2, 3, 1}));
    EXPECT_EQ(s.list.m_header.m_nSortColumn, 0);
    EXPECT_TRUE(s.list.m_header.m_bAscending);

    s.ClickHeader(0);
    EXPECT_EQ(s.Column(0), (Texts{u"b", u"a", u"C", u"B"}));
    EXPECT_FALSE(s.list.m_header.m_bAscending);

    // The score column sorts as numbers, a non-number as 0, and starts ascending.
    s.ClickHeader(1);
    EXPECT_EQ(s.Column(1), (Texts{u"x", u"9", u"10", u"100"}));
    EXPECT_EQ(s.Column(0), (Texts{u"a", u"C", u"b", u"B"}));
    EXPECT_EQ(s.list.m_header.m_nSortColumn, 1);
    // The last click on column 0 left the order descending, so this shows that a change of column
    // starts over instead of toggling.
    EXPECT_TRUE(s.list.m_header.m_bAscending);
    // The sorted column's item is owner drawn from then on.
    HDITEMW item{};
    // The mask says which fields GetItem fills in; only fmt is wanted.
    item.mask = HDI_FORMAT;
    s.list.m_header.GetItem(1, &item);
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
    // The owner-draw bit must be added to the format without losing the column's right alignment.
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
}

TEST(ListCtrlEx, SortRangesAndRowsThatMoveWhole)
{
    ListSkin skin;
    TestParent parent;
    ScoreList s(parent);
    // Row 1 is "C". In the ordinal order B, C, a, b its index is 1 again, so the image, selection
    // and data are expected at the same index after the sort.
    s.list.SetItemImage(1, 3);
    s.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    // The result is 1 when the range was sorted and 0 when there was nothing to sort. A high bound
    // of -1 stands for the last row.
    EXPECT_EQ(s.list.SortByText(2, TRUE, 0, -1), 0); // past the header's columns
    EXPECT_EQ(s.list.SortByText(0, TRUE, 2, 2), 0);  // low not below high
    EXPECT_EQ(s.list.SortByText(0, TRUE, 0, -1), 1);
    // "C" went to row 1 with its image, selection and data.
    ASSERT_EQ(s.list.GetItemText(1, 0), CString(u"C"));
    EXPECT_EQ(s.list.GetItemImage(1), 3);
    EXPECT_EQ(s.list.GetSelectedItem(), 1);
    EXPECT_EQ(s.list.GetItemData(1), 2u);
    // Row 0 now holds "B", which was never given an image.
    EXPECT_EQ(s.list.GetItemImage(0), -1);

    s.list.DeleteAllItems();
    s.list.InsertItem(0, u"only");
    EXPECT_EQ(s.list.SortByText(0, TRUE, 0, -1), 0);
    EXPECT_EQ(s.list.SortByNumber(1, FALSE, 0, -1), 0);
    EXPECT_EQ(s.list.GetItemText(0, 0), CString(u"only"));
}

TEST(ListCtrlEx, RowHeightAndWidthsWrittenOnDestroy)
{
    ListSkin skin;
    CWinApp app(u"ListTest");
    app.m_pszProfileName = u"list.ini";
    TestParent parent;
    {
        ScoreList s(parent);
        EXPECT_EQ(s.list.m_nRowHeight, 20);
        CRect row;
        s.list.GetItemRect(0, &row, LVIR_BOUNDS);
        EXPECT_EQ(row.Height(), 20);
        s.list.SetItemHeight(26);
        uitest::Pump();
        s.list.GetItemRect(0, &row, LVIR_BOUNDS);
        EXPECT_EQ(row.Height(), 26);

        // The flag, section and entry must be set before DestroyWindow, since that is when the
        // widths are written. Column 0 keeps its 120 from ScoreList and column 1 was set to 64,
        // which gives "120,64,".
        s.list.m_bSaveColumnWidths = TRUE;
        s.list.m_strProfileSection = u"Lists";
        s.list.m_strProfileEntry = u"Scores";
        s.list.SetColumnWidth(1, 64);
        s.list.DestroyWindow();
    }
    EXPECT_EQ(app.GetProfileString(u"Lists", u"Scores"), CString(u"120,64,"));
}

TEST(ListCtrlEx, ArrowAndSelectedRowByPixels)
{
    ListSkin skin;
    TestParent parent;
    ScoreList s(parent);
    s.list.m_header.SetSortArrow(0, TRUE);
    s.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    s.list.m_header.Invalidate();
    s.list.Invalidate();

    // Arrow box: right = item right - 16 / 4, left = right - 8, centred.
    CRect head;
    s.list.m_header.GetItemRect(0, &head);
    // With column 0 ending at 120 the arrow starts at 120 - 4 - 8 = 108. The probe at left + 3
    // falls on column 3 of the descending arrow or 8 + 3 = 11 of the ascending one, both clear of
    // the keyed frame.
    int left = head.right - 4 - 8, top = head.top + (head.Height() - 8) / 2;
    CWnd& header = s.list.m_header;
    // Invalidate only marks the area, so messages are pumped until the paint has arrived.
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&header, left + 3, top + 4) == kAscending; }));
    EXPECT_EQ(uitest::BackingPixel(&header, left, top + 4), kHeadBack); // keyed out
    EXPECT_EQ(uitest::BackingPixel(&header, head.left + 3, 2), kHeadBack);
    EXPECT_EQ(uitest::BackingPixel(&header, head.right + 1, 2), kSplitter);

    s.list.m_header.SetSortArrow(0, FALSE);
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&header, left + 3, top + 4) == kDescending; }));

    CRect row;
    s.list.GetItemRect(2, &row, LVIR_BOUNDS);
    // Offset 150 lies in the second column (120 to 200), so the selection picture has to cover the
    // whole row and not just the first cell. The score there is right-aligned, away from the
    // probe.
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&s.list, row.left + 150, row.top + 5) == kRowNormal; }));
    CRect other;
    s.list.GetItemRect(1, &other, LVIR_BOUNDS);
    EXPECT_EQ(uitest::BackingPixel(&s.list, other.left + 150, other.top + 5), s.list.GetBkColor());

    // The mask covers the focus bit only, so the row stays selected and changes to the focused
    // look.
    s.list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    s.list.Invalidate();
    EXPECT_TRUE(uitest::PumpUntil([&] { return uitest::BackingPixel(&s.list, row.left + 150, row.top + 5) == kRowFocused; }));
}

// A timer that redraws one row (an animated badge) must not have every row
// drawn again.
TEST(ListCtrlEx, ARowInvalidatedAloneIsTheOnlyOneDrawnAgain)
{
    // Notes each row index before passing the drawing on, so the list is painted as usual while
    // drawn shows which rows were asked for and how often.
    struct CountingList : CListCtrlEx {
        std::vector<UINT> drawn;
        void DrawItem(LPDRAWITEMSTRUCT item) override
        {
            drawn.push_back(item->itemID);
            CListCtrlEx::DrawItem(item);
        }
    };
    ListSkin skin;
    TestParent parent;
    CountingList list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(10, 10, 290, 190), &parent, 51);
    list.InsertColumn(0, u"名字", LVCFMT_LEFT, 120);
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, u"行");
    // Row 3 is the last one, so once it is drawn the first paint has got through the list. The
    // Pump below uses up what is still queued before the record is cleared.
    ASSERT_TRUE(uitest::PumpUntil([&] { return std::count(list.drawn.begin(), list.drawn.end(), 3u) > 0; }));
    CRect row;
    list.GetItemRect(2, &row, LVIR_BOUNDS);
    uitest::Pump();
    list.drawn.clear();
    list.InvalidateRect(&row, FALSE);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !list.drawn.empty(); }));
    uitest::Pump();
    // Comparing the whole vector rules out both other rows and a second drawing of row 2.
    EXPECT_EQ(list.drawn, std::vector<UINT>{2});
}

TEST(SkinListBox, HoverOnlyWithARowPictureAndIconsFromTheStrip)
{
    ListSkin skin;
    TestParent parent;
    CSkinListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 210), &parent, 52));
    for (const char16_t* page : {u"常规", u"声音", u"视频", u"消息", u"热键", u"隐私", u"其他"})
        box.AddString(page);
    uitest::Pump();
    EXPECT_EQ(box.GetItemHeight(0), 25);
    CRect r1;
    box.GetItemRect(1, &r1);

    // No row picture: moving over a row changes nothing.
    uitest::MouseMove(&box, r1.CenterPoint());
    EXPECT_EQ(box.m_nHot, -1);
    EXPECT_EQ(box.ItemFromPoint(r1.left + 2, r1.top + 2), 1);
    // Seven rows of 25 pixels end at 175, so y = 199 is inside the box but below its last row.
    EXPECT_EQ(box.ItemFromPoint(5, 199), -1);

    // The picture's two bands are the hover look and then the selected look. Setting it is what
    // switches hovering on.
    box.m_hRowPicture = MakeRows(9, 25, {kHot, kSelected});
    box.SetCurSel(2);
    uitest::MouseMove(&box, r1.CenterPoint());
    EXPECT_EQ(box.m_nHot, 1);
    // While a row is hot the box holds the mouse capture, so moves outside it still reach it and
    // the hover can be ended.
    EXPECT_EQ(CWnd::GetCapture(), &box);
    // Near the right edge and halfway down the 25-pixel row, clear of icon and text.
    EXPECT_EQ(uitest::BackingPixel(&box, r1.right - 4, r1.top + 12), kHot);
    // Icon 1 of the strip at left + 18.
    EXPECT_EQ(uitest::BackingPixel(&box, r1.left + 18 + 4, r1.top + 12), RGB(15, 0, 100));

    CRect r2;
    box.GetItemRect(2, &r2);
    uitest::MouseMove(&box, r2.CenterPoint());
    EXPECT_EQ(box.m_nHot, 2);
    EXPECT_EQ(uitest::BackingPixel(&box, r1.right - 4, r1.top + 12), g_SkinManager.PanelColor);
    EXPECT_EQ(uitest::BackingPixel(&box, r2.right - 4, r2.top + 12), kSelected); // the selection keeps its look

    // Outside the 150 x 200 box: the hover ends and the capture must be given back, or other
    // windows would get no mouse input.
    uitest::MouseMove(&box, CPoint(300, 300));
    EXPECT_EQ(box.m_nHot, -1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}
