// The trees: item records kept by data value, the custom-drawn texts of the
// plain tree, and the grouped tree's own painting with its hover, which never
// lands on the selected item.
#include "group_tree_ctrl.h"
#include "memory_dc.h"
#include "test_parent.h"
#include "test_skin.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

namespace {

// A COLORREF holds blue, green and red from the high byte down, so 0x59E8E6 is red E6, green E8,
// blue 59: a yellow.
constexpr COLORREF kSelectedFill = 0x59E8E6, kHotFill = 0xEEEEEE;

struct Group {
    HTREEITEM group, first, second;
};

// Builds the same small tree for both tree classes. The group is expanded at the end because items
// in a closed group are not visible and have no rectangle to read.
template <class Tree>
Group Fill(Tree& tree)
{
    Group g;
    g.group = tree.InsertItem(u"我的好友");
    g.first = tree.InsertItem(u"小明", g.group);
    g.second = tree.InsertItem(u"小红", g.group);
    tree.SetItemData(g.group, 100);
    tree.SetItemData(g.first, 101);
    // The data value 0 is deliberate: it makes this the item that can hold no record.
    tree.SetItemData(g.second, 0);
    tree.Expand(g.group, TVE_EXPAND);
    return g;
}

} // namespace

TEST(TreeCtrlEx, RecordsOnlyForItemsWithData)
{
    TestParent parent;
    CTreeCtrlEx tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(10, 10, 200, 190), &parent, 60));
    Group g = Fill(tree);
    // Records are found by data value, so an item whose value is 0 has nowhere to keep a tag, note
    // or style. The setters leave no record behind, and SetItemTag reports it with FALSE.
    EXPECT_FALSE(tree.SetItemTag(g.second, 3));
    tree.SetItemNote(g.second, u"无");
    tree.SetItemStyle(g.second, 0x0000FF, nullptr);
    EXPECT_EQ(tree.RecordOf(g.second), nullptr);
    EXPECT_FALSE(tree.HasItemTag(g.group));
    // A tag of 0 still counts as a tag, so having one is tracked apart from its value.
    EXPECT_TRUE(tree.SetItemTag(g.group, 0));
    EXPECT_TRUE(tree.HasItemTag(g.group));
    tree.SetItemNote(g.first, u"同学");
    EXPECT_EQ(tree.GetItemNote(101), CString(u"同学"));
    EXPECT_EQ(tree.GetItemNote(0), CString());
    tree.ClearItemInfo();
    EXPECT_FALSE(tree.HasItemTag(g.group));
}

TEST(TreeCtrlEx, SelectedTextIsFilledAfterTheTreesOwnLook)
{
    TestSkin skin;
    TestParent parent;
    CTreeCtrlEx tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_SHOWSELALWAYS, CRect(10, 10, 200, 190),
                            &parent, 61));
    Group g = Fill(tree);
    tree.SelectItem(g.first);
    uitest::Pump();

    CClientDC screen(&tree);
    CMemoryDC mem;
    ASSERT_TRUE(mem.Create(&screen, 190, 180, FALSE));
    // An unusual colour fills the bitmap first, so a pixel the tree did not paint cannot pass for
    // the dialog colour.
    mem.FillSolidRect(0, 0, 190, 180, RGB(1, 2, 3));
    // The DC in wParam makes the tree paint into the bitmap, so the pixels do not depend on what
    // is visible on screen.
    tree.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(mem.m_hDC));
    CRect selected, other;
    ASSERT_TRUE(tree.GetItemRect(g.first, &selected, TRUE));
    ASSERT_TRUE(tree.GetItemRect(g.second, &other, TRUE));
    EXPECT_EQ(mem.GetPixel(selected.right - 2, selected.CenterPoint().y), g_SkinManager.DialogColor);
    EXPECT_NE(mem.GetPixel(other.right - 2, other.CenterPoint().y), g_SkinManager.DialogColor);
}

TEST(GroupTreeCtrl, NoHoverOnTheSelectionAndADeletedHotItemIsForgotten)
{
    TestParent parent;
    CGroupTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                            CRect(10, 10, 210, 190), &parent, 62));
    EXPECT_EQ(tree.GetItemHeight(), 30);
    Group g = Fill(tree);
    tree.SelectItem(g.first);
    uitest::Pump();

    CRect first, second;
    ASSERT_TRUE(tree.GetItemRect(g.first, &first, TRUE));
    ASSERT_TRUE(tree.GetItemRect(g.second, &second, TRUE));
    EXPECT_EQ(second.top - first.top, 30);
    const int x = 180; // inside the row box, right of every text
    auto pixel = [&](const CRect& row) { return uitest::BackingPixel(&tree, x, row.CenterPoint().y); };
    // Painting may come later than the selection, so the test waits for the fill before it
    // compares other pixels.
    ASSERT_TRUE(uitest::PumpUntil([&] { return pixel(first) == kSelectedFill; }));
    EXPECT_EQ(pixel(second), 0xFFFFFFu);

    uitest::MouseMove(&tree, first.CenterPoint());
    EXPECT_EQ(tree.m_hHotItem, nullptr);
    EXPECT_EQ(pixel(first), kSelectedFill);

    // Hovering an unselected row marks it hot and takes the mouse capture. Moving on to the
    // selected row must undo both and repaint the old row white.
    uitest::MouseMove(&tree, second.CenterPoint());
    EXPECT_EQ(tree.m_hHotItem, g.second);
    EXPECT_EQ(CWnd::GetCapture(), &tree);
    EXPECT_EQ(pixel(second), kHotFill);

    uitest::MouseMove(&tree, first.CenterPoint());
    EXPECT_EQ(tree.m_hHotItem, nullptr);
    EXPECT_EQ(pixel(second), 0xFFFFFFu);
    EXPECT_EQ(pixel(first), kSelectedFill);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    uitest::MouseMove(&tree, second.CenterPoint());
    ASSERT_EQ(tree.m_hHotItem, g.second);
    // The item is deleted while hot. A handle kept after that would refer to an item that no
    // longer exists when the tree next paints or the mouse moves.
    tree.DeleteItem(g.second);
    EXPECT_EQ(tree.m_hHotItem, nullptr);
    uitest::Pump();
}
