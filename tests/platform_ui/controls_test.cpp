// The standard controls behind their MFC calls.
#include "cbutton.h"
#include "chotkeyctrl.h"
#include "ccombobox.h"
#include "cedit.h"
#include "clistbox.h"
#include "clistctrl.h"
#include "cprogressctrl.h"
#include "ctreectrl.h"
#include "ctooltipctrl.h"
#include "richedit.h"
#include "recording_wnd.h"
#include "ui_testing.h"
#include "ui_testing_keys.h"

#include <gtest/gtest.h>

namespace {

// Records what the controls send; keeps the list view's change records too.
class Parent : public uitest::RecordingWnd {
public:
    Parent() : RecordingWnd(CRect(0, 0, 300, 200)) {}
    // Copies, not pointers: the record behind a notification's lParam belongs to the sender and
    // need not last beyond the call.
    std::vector<NMLISTVIEW> changes;
    bool Made() const { return m_hWnd != nullptr; }
    // The commands as (id, code).
    std::vector<std::pair<int, UINT>> Commands() const
    {
        std::vector<std::pair<int, UINT>> out;
        // A WM_COMMAND wParam carries the control id in its low word and the notification code in
        // its high word.
        for (WPARAM wp : commands)
            out.emplace_back(LOWORD(wp), HIWORD(wp));
        return out;
    }

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // NMHDR is the first member of NMLISTVIEW, so the code can be read through it before the
        // larger type is assumed. Only LVN_ITEMCHANGED is kept; the base class still gets every
        // notification.
        if (reinterpret_cast<NMHDR*>(lp)->code == LVN_ITEMCHANGED)
            changes.push_back(*reinterpret_cast<NMLISTVIEW*>(lp));
        return RecordingWnd::OnNotify(wp, lp, result);
    }
};

} // namespace

TEST(Controls, CheckBoxesAndButtonsNotifyTheParent)
{
    // The parent is declared before its controls here and in the tests below, so the controls are
    // destructed first.
    Parent p;
    ASSERT_TRUE(p.Made());
    CButton box, push;
    ASSERT_TRUE(box.Create(u"记住密码", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 100, 20), &p, 10));
    ASSERT_TRUE(push.Create(u"确定", WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 54), &p, 11));
    uitest::Pump();
    // An auto check box flips its own state on a click, while the push button below stays
    // unchecked. Each of the two clicks sends one BN_CLICKED.
    uitest::Click(&box, CPoint(5, 5));
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    uitest::Click(&push, CPoint(5, 5));
    EXPECT_EQ(push.GetCheck(), BST_UNCHECKED);
    ASSERT_EQ(p.Commands().size(), 2u);
    EXPECT_EQ(p.Commands()[0], std::make_pair(10, BN_CLICKED));
    EXPECT_EQ(p.Commands()[1], std::make_pair(11, BN_CLICKED));
    // Set through the control and read back through the parent by id 10: both must see the same
    // state.
    box.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(p.IsDlgButtonChecked(10), BST_UNCHECKED);
}

TEST(Controls, EditTextSelectionAndLimit)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &p, 20));
    e.SetWindowText(u"房间号");
    CString text;
    e.GetWindowText(text);
    EXPECT_EQ(text, u"房间号");
    // The end of a selection is exclusive: 1 to 2 covers just the middle character, which
    // ReplaceSel then swaps for X.
    e.SetSel(1, 2);
    int a = 0, b = 0;
    e.GetSel(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    e.ReplaceSel(u"X");
    e.GetWindowText(text);
    EXPECT_EQ(text, u"房X号");
    // Checked first because back() on an empty vector is undefined. Only the last notice is
    // compared, so how many the earlier calls sent is left open.
    EXPECT_FALSE(p.Commands().empty());
    EXPECT_EQ(p.Commands().back(), std::make_pair(20, EN_CHANGE));
}

// What is inserted or typed is the window text, as in a plain edit.
TEST(Controls, RichEditTextFollowsInsertsAndTyping)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CRichEditCtrl e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 60), &p, 21));
    e.SetWindowText(u"看");
    // An empty selection after the first character, so ReplaceSel inserts there and removes
    // nothing.
    e.SetSel(1, 1);
    e.ReplaceSel(u":0A01");
    CString text;
    e.GetWindowText(text);
    EXPECT_EQ(text, u"看:0A01");
    e.SetFocus();
    // The insertion left the caret behind its text, so the typed b lands at the end.
    uitest::Key(&e, 'B', u'b');
    e.GetWindowText(text);
    EXPECT_EQ(text, u"看:0A01b");
    EXPECT_EQ(p.Commands().back(), std::make_pair(21, EN_CHANGE));
}

TEST(Controls, ComboAndListBoxItems)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CComboBox c;
    ASSERT_TRUE(c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &p, 30));
    EXPECT_EQ(c.AddString(u"一"), 0);
    EXPECT_EQ(c.AddString(u"二"), 1);
    // The data belongs to the item at index 1, and the selection made next must not disturb it.
    c.SetItemData(1, 42);
    EXPECT_EQ(c.SetCurSel(1), 1);
    EXPECT_EQ(c.GetCurSel(), 1);
    EXPECT_EQ(c.GetItemData(1), 42u);
    CString s;
    c.GetLBText(0, s);
    EXPECT_EQ(s, u"一");
    // A start of -1 searches from the first item.
    EXPECT_EQ(c.FindStringExact(-1, u"二"), 1);
    // Only indices 0 and 1 exist, so 5 is refused with CB_ERR.
    EXPECT_EQ(c.SetCurSel(5), CB_ERR);
    EXPECT_TRUE(p.Commands().empty()); // set by the program: no notification

    CListBox l;
    ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 100, 100, 200), &p, 31));
    l.AddString(u"甲");
    l.AddString(u"乙");
    EXPECT_EQ(l.GetCount(), 2);
    // Adding strings selects nothing, so there is no current item until SetCurSel.
    EXPECT_EQ(l.GetCurSel(), LB_ERR);
    l.SetCurSel(1);
    EXPECT_EQ(l.GetCurSel(), 1);
    // The items behind a deleted one move up, so what was at index 1 is now read at index 0.
    l.DeleteString(0);
    l.GetText(0, s);
    EXPECT_EQ(s, u"乙");
}

// An editable box: emptying it empties the edit, and the window text is
// what the edit shows.
TEST(Controls, EditableComboTextAfterResetAndAdd)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CComboBox c;
    ASSERT_TRUE(c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 100), &p, 32));
    c.SetWindowText(u"星光");
    c.ResetContent();
    CString s;
    c.GetWindowText(s);
    EXPECT_TRUE(s.IsEmpty());
    c.AddString(u"所有人");
    // Read only for its length in the failure message below; whether adding an item changes the
    // edit is not checked. What must hold is that a text set afterwards wins.
    c.GetWindowText(s);
    c.SetWindowText(u"星光");
    CString again;
    c.GetWindowText(again);
    EXPECT_EQ(again, u"星光") << "after the first item took the edit (" << s.GetLength() << " units)";
}

TEST(Controls, ProgressClampsAndTooltipKeepsToolTexts)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &p, 40));
    bar.SetRange32(0, 50);
    // SetPos returns the position before the call, here 0. The 80 is cut to the upper limit, which
    // GetPos shows as 50.
    EXPECT_EQ(bar.SetPos(80), 0);
    EXPECT_EQ(bar.GetPos(), 50);

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&p));
    CRect r(0, 0, 20, 20);
    // The window and the id 1 together name the tool in the calls below; the rectangle limits it
    // to part of the window.
    EXPECT_TRUE(tip.AddTool(&p, u"关闭", &r, 1));
    // Replaces the text of the existing tool and adds none, so the count stays at 1.
    tip.UpdateTipText(u"最大化", &p, 1);
    CString text;
    tip.GetText(text, &p, 1);
    EXPECT_EQ(text, u"最大化");
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.DelTool(&p, 1);
    EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST(Controls, ReportListRowsColumnsAndSelection)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150), &p, 50));
    EXPECT_EQ(list.InsertColumn(0, u"昵称", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, u"等级", LVCFMT_RIGHT, 40), 1);
    EXPECT_EQ(list.InsertItem(0, u"甲"), 0);
    EXPECT_EQ(list.InsertItem(1, u"乙"), 1);
    // Inserting at 0 pushes the two earlier rows down to 1 and 2. The row and data checks below
    // rely on this order: row 2 is the one inserted second.
    EXPECT_EQ(list.InsertItem(0, u"丙"), 0);
    list.SetItemText(0, 1, u"3");
    list.SetItemData(2, 99);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 1), u"3");
    EXPECT_EQ(list.GetItemText(2, 0), u"乙");
    EXPECT_EQ(list.GetItemData(2), 99u);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 2);
    // The header is a child window of the list with id 0, so GetDlgItem(0) must give the same
    // object as GetHeaderCtrl.
    EXPECT_EQ(header->GetDlgCtrlID(), 0);
    EXPECT_EQ(list.GetDlgItem(0), header);
    // The caller provides the text buffer and its size of 16 units; the mask in item names the
    // fields wanted.
    char16_t text[16] = {};
    HDITEM item{HDI_TEXT | HDI_WIDTH | HDI_FORMAT, 0, text, nullptr, 16, 0, 0};
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_EQ(CString(text), u"等级");
    EXPECT_EQ(item.cxy, 40);
    // Masked, because fmt can carry other flags besides the alignment.
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);

    // The second argument is the new state, the third the mask of bits to change. The search from
    // -1 then starts before the first row.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    ASSERT_FALSE(p.changes.empty());
    EXPECT_EQ(p.changes.back().iItem, 2);
    EXPECT_EQ(p.changes.back().uNewState & LVIS_SELECTED, LVIS_SELECTED);
    // The change record carries the row's item data, the 99 set on row 2 above.
    EXPECT_EQ(p.changes.back().lParam, 99);
    POSITION pos = list.GetFirstSelectedItemPosition();
    // The call returns the row and moves pos on; with one row selected, pos is null afterwards.
    EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
    EXPECT_EQ(pos, nullptr);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemText(0, 0), u"甲");
}

TEST(Controls, TreeItemsAndSelectionNotices)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 150), &p, 60));
    HTREEITEM group = tree.InsertItem(u"好友");
    HTREEITEM a = tree.InsertItem(u"小明", group);
    HTREEITEM b = tree.InsertItem(u"小红", group);
    // Set on the second child, which is also the one selected below.
    tree.SetItemData(b, 7);
    EXPECT_EQ(tree.GetRootItem(), group);
    EXPECT_EQ(tree.GetChildItem(group), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), group);
    EXPECT_TRUE(tree.ItemHasChildren(group));
    // The count covers the whole tree: the group and its two children.
    EXPECT_EQ(tree.GetCount(), 3u);
    tree.Expand(group, TVE_EXPAND);
    EXPECT_EQ(tree.GetItemState(group, TVIS_EXPANDED), TVIS_EXPANDED);
    tree.SelectItem(b);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Searched for rather than expected last, since other notices may stand around it.
    EXPECT_NE(std::find(p.notifications.begin(), p.notifications.end(), std::make_pair(60, TVN_SELCHANGED)), p.notifications.end());
    // Emptied so that the count below sees only what the deletion sends.
    p.notifications.clear();
    tree.DeleteItem(group);
    // Deleting the group takes its children along and sends one notice for each of the three
    // items.
    EXPECT_EQ(std::count(p.notifications.begin(), p.notifications.end(), std::make_pair(60, TVN_DELETEITEM)), 3);
    EXPECT_EQ(tree.GetCount(), 0u);
}

namespace {

// A combo box that takes digits only, as the skinned one filters its keys.
class DigitsCombo : public CComboBox {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // TRUE means the message is dealt with and goes no further. Key-down messages pass, since
        // only WM_CHAR is looked at: 'a' is above '9' and is swallowed, '2' passes. Backspace also
        // arrives as a character, below '0', and needs its own exception.
        return msg->message == WM_CHAR && (msg->wParam < '0' || msg->wParam > '9') && msg->wParam != VK_BACK;
    }
};

} // namespace

TEST(Controls, KeysTypedIntoAComboEditPassItsFilter)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    DigitsCombo c;
    ASSERT_TRUE(c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 100), &p, 70));
    c.SetFocus();
    // The keys go to the combo's edit, yet the combo's own filter has to see them: of 1, a and 2
    // only the digits are left.
    uitest::Key(&c, '1', u'1');
    uitest::Key(&c, 'A', u'a');
    uitest::Key(&c, '2', u'2');
    CString text;
    c.GetWindowText(text);
    EXPECT_EQ(text, u"12");
}

TEST(Controls, HotKeyControlTakesTheCombinationPressedAndNamesIt)
{
    Parent p;
    ASSERT_TRUE(p.Made());
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 22), &p, 80));
    hotKey.SetHotKey('V', HOTKEYF_CONTROL | HOTKEYF_ALT);
    WORD key = 0, modifiers = 0;
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 'V');
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL | HOTKEYF_ALT);
    EXPECT_EQ(HotKeyText(key, modifiers), u"Ctrl + Alt + V");

    hotKey.SetFocus();
    // The new combination replaces the old one whole, so the Alt set above must be gone.
    uitest::KeyCombo(&hotKey, 'K', uitest::Ctrl | uitest::Shift);
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 'K');
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    EXPECT_EQ(p.Commands().back(), std::make_pair(80, static_cast<UINT>(EN_CHANGE)));
    // A modifier alone changes nothing; Backspace clears the choice.
    uitest::KeyCombo(&hotKey, VK_SHIFT);
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 'K');
    uitest::KeyCombo(&hotKey, VK_BACK);
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(HotKeyText(0, 0), u"无");
    // The function keys have consecutive codes, so four after F1 is F5.
    EXPECT_EQ(HotKeyText(VK_F1 + 4, HOTKEYF_ALT), u"Alt + F5");
}
