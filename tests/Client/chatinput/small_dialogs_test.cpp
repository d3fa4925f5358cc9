/*
 * Drives the auto-answer, quick-phrase and colour dialogs, the in-place list editor and a tool tip
 * control with simulated input, then checks what they leave in g_GlobalData, g_SkinManager, the
 * settings file and the parent window. For a modal dialog the user's part is a callback handed to
 * uitest::NextModal beforehand; it runs while the dialog is open and has to end it, or the call
 * that opened the dialog would not return. The globals outlive a single test, so the fixtures set
 * them up and undo them around each one.
 */
#include "../chat_view/recording_host.h"
#include "chat_input_window_fixture.h"
#include "chat_view.h"
#include "cmenu.h"
#include "cwinapp.h"
#include "dialog_auto_answer.h"
#include "dialog_color.h"
#include "dialog_quick_word.h"
#include "fake_web_view.h"
#include "format_text.h"
#include "main_tray_host.h"
#include "my_tool_tip_ctrl.h"
#include "tray_tip_wnd.h"
#include "next_modal.h"
#include "ui_testing.h"
#include "chat_view_parts.h"

#include <unistd.h>
#include <utility>

namespace {

// Gives the dialogs a settings file and a known list of preset replies. The tests rely on
// PresetAutoAnswers being SavedReplies(), because a stored status is a position in that list.
class SmallDialogs : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        ChatInputWindowTest::SetUp();
        // A file of this process's own: the test programs run side by side.
        m_file = CString(FormatText(u"chatinput_test_%d.ini", static_cast<int>(getpid())));
        g_GlobalData.SwitchSettingsFile(m_file);
        g_GlobalData.PresetAutoAnswers = SavedReplies();
    }
    void TearDown() override
    {
        // A test's menu runner captures its local variables by reference, so it must be gone
        // before another test can open a menu.
        SetPopupMenuRunner({});
        g_GlobalData.SwitchSettingsFile(nullptr);
        // The settings file is switched away from before it is deleted, and the path is built
        // before the base class takes its own setup down.
        DeleteFilePath(g_GlobalData.AppPath + u"Config\\" + m_file);
        ChatInputWindowTest::TearDown();
    }

private:
    CString m_file;
};

CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

TEST_F(SmallDialogs, AutoAnswerOpensWithTheCurrentReplyAndKeepsWhatOkFinds)
{
    // Status 0 stands for no reply, a saved reply counts from 1, and 7 goes with a custom text.
    // Starting from status 2 the edit opens with the second saved reply; typing a text that is not
    // in the list gives 7 and stores that text, while typing the third saved reply gives 3 and
    // leaves the custom text empty.
    struct Case {
        int status;
        const char16_t* custom;
        const char16_t* shown; // the edit's text on opening
        const char16_t* typed;
        int statusAfter;
        const char16_t* customAfter;
    };
    const Case cases[] = {
        {0, u"", u"", u"我去后山和黑山老妖商量吃唐僧的事，有事回来再说", 3, u""}, // the third saved reply, not a custom text
        {2, u"", u"您好，我现在有事不在，一会儿再和您联系", u"马上回来", 7, u"马上回来"},
        {7, u"马上回来", u"马上回来", u"", 7, u"马上回来"}, // empty: nothing changes
        {5, u"", u"我正在开会，一会联系您", u"", 5, u""},
    };
    for (const Case& c : cases) {
        // Both values are set for each case because the OK of the case before has changed them.
        g_GlobalData.AutoAnswerStatus = c.status;
        g_GlobalData.AutoAnswerText = c.custom;
        // Registered before the dialog is run, since RunAutoAnswerDialog blocks until the click on
        // OK inside this callback.
        uitest::NextModal<CDialogAutoAnswer> next([&](CDialogAutoAnswer& dialog) {
            EXPECT_EQ(dialog.GetTitleText(), CString(u"设置自动回复"));
            EXPECT_EQ(TextOf(dialog.Edit()), CString(c.shown));
            EXPECT_EQ(dialog.Edit().GetLimitText(), 150);
            dialog.Edit().SetWindowText(c.typed);
            uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
        });
        // OK is also the result when the edit was emptied: the dialog closes normally and status
        // and text stay as they were.
        EXPECT_EQ(RunAutoAnswerDialog(nullptr), IDOK);
        EXPECT_TRUE(next.Ran());
        EXPECT_EQ(g_GlobalData.AutoAnswerStatus, c.statusAfter) << c.status;
        EXPECT_EQ(g_GlobalData.AutoAnswerText, CString(c.customAfter)) << c.status;
    }
}

TEST_F(SmallDialogs, AutoAnswerQuickSettingPutsASavedReplyIntoTheEdit)
{
    std::vector<CString> offered;
    // Stands in for the popup menu: it notes the texts in menu order and answers with the id of
    // the item at position 3, as if the user had picked the fourth reply.
    SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
        CMenu* shown = CMenu::FromHandle(menu);
        for (int i = 0; i < static_cast<int>(shown->GetMenuItemCount()); ++i) {
            CString text;
            shown->GetMenuString(i, text, MF_BYPOSITION);
            offered.push_back(text);
        }
        return shown->GetMenuItemID(3);
    });
    g_GlobalData.AutoAnswerStatus = 0;
    uitest::NextModal<CDialogAutoAnswer> next([&](CDialogAutoAnswer& dialog) {
        uitest::Click(dialog.GetDlgItem(IDC_AUTO_ANSWER_SAVED), CPoint(10, 8));
        uitest::Pump();
        // The menu only fills the edit. The status is worked out when OK is clicked, so the click
        // below is needed before it can be checked.
        EXPECT_EQ(TextOf(dialog.Edit()), SavedReplies()[3]);
        uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
    });
    RunAutoAnswerDialog(nullptr);
    EXPECT_EQ(offered, SavedReplies());
    // Position 3 in the list becomes status 4, because 0 is taken by "no reply".
    EXPECT_EQ(g_GlobalData.AutoAnswerStatus, 4);
}

// The quick-phrase dialog with a chat view as its owner, whose notices land
// in the fake private pane.
class QuickWords : public SmallDialogs {
protected:
    void SetUp() override
    {
        SmallDialogs::SetUp();
        // ASSERT stops the setup here if the view has no window, as the lines below reach into its
        // panes.
        ASSERT_TRUE(view.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600), &host, 1237));
        // Both panes are fake web views that load only when told to, so loading is finished by
        // hand before a test looks for notices.
        for (CHtmlDisplayWnd* pane : {&PublicPaneOf(view), &PrivatePaneOf(view)})
            static_cast<FakeWebView*>(pane->GetView())->FinishLoad();
        uitest::Pump();
    }
    // Pumps first so that a notice still on its way has arrived, then returns the whole body of
    // the private pane. Callers search it for a phrase instead of comparing it.
    std::u16string Notices()
    {
        uitest::Pump();
        return static_cast<FakeWebView*>(PrivatePaneOf(view).GetView())->body;
    }
    // Returns the phrase column of the 15 rows and checks on the way that the number column still
    // reads 1 to 15, so a deletion may move phrases but not numbers.
    std::vector<CString> RowsOf(CDialogQuickWord& dialog)
    {
        std::vector<CString> rows;
        for (int row = 0; row < 15; ++row) {
            EXPECT_EQ(dialog.List().GetItemText(row, 0), CString(FormatText(u"%d", row + 1)));
            rows.push_back(dialog.List().GetItemText(row, 1));
        }
        return rows;
    }
    // Runs the dialog over the phrases; act does the user's part and ends it.
    void Run(const std::vector<CString>& phrases, const std::function<void(CDialogQuickWord&)>& act)
    {
        g_GlobalData.QuickWords = phrases;
        // act has to close the dialog by a button or EndDialog; DoModal below waits for that.
        uitest::NextModal<CDialogQuickWord> next([&](CDialogQuickWord& dialog) { act(dialog); });
        CDialogQuickWord dialog(&host.window);
        // The parent is the host's window but the owner is the chat view, which is where the
        // dialog's notices end up. The ownerless dialog further down shows what happens without
        // this call.
        dialog.SetOwner(&view);
        dialog.DoModal();
        EXPECT_TRUE(next.Ran());
    }

    // The order matters on destruction: members go in reverse, so the view is destroyed while the
    // host it was created with and the engine still exist.
    FakeWebEngine engine;
    RecordingHost host;
    CChatView view;
};

// The phrases are numbered from 1 while rows count from 0, so row 4 holds 短语5.
std::vector<CString> Numbered(int count)
{
    std::vector<CString> phrases;
    for (int i = 0; i < count; ++i)
        phrases.push_back(CString(FormatText(u"短语%d", i + 1)));
    return phrases;
}

TEST_F(QuickWords, DeleteMovesTheRowsBelowUpAndAddsAnEmptyFifteenth)
{
    Run(Numbered(15), [&](CDialogQuickWord& dialog) {
        // Selects the fifth row, 短语5. After the deletion row 4 holds 短语6 and row 14 is empty,
        // which the erase and emplace_back below reproduce.
        dialog.List().SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
        uitest::Click(dialog.GetDlgItem(IDC_QUICK_WORD_DELETE), CPoint(10, 8));
        std::vector<CString> expected = Numbered(15);
        expected.erase(expected.begin() + 4);
        expected.emplace_back();
        EXPECT_EQ(RowsOf(dialog), expected);
        uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
    });
    std::vector<CString> expected = Numbered(15);
    expected.erase(expected.begin() + 4);
    expected.emplace_back();
    // The list is compared again after OK: the check inside the callback covers the rows on
    // screen, this one what was stored.
    EXPECT_EQ(g_GlobalData.QuickWords, expected);
    EXPECT_NE(Notices().find(u"恭喜您，设置快速回复信息成功！"), std::u16string::npos);
    // The keys count from 0 like the rows, so QuickWord_4 is the fifth phrase, now 短语6. The
    // fallback "?" would show a key that was not written.
    EXPECT_EQ(g_GlobalData.GetIniString(g_GlobalData.GetSettingsFile(), u"QUICKWORD", u"QuickWord_4", u"?"),
              CString(u"短语6"));
}

TEST_F(QuickWords, AddEditsTheSelectedRowElseTheFirstEmptyOne)
{
    // With 3 phrases and no selection the first empty row is 3, counted from 0. A selected row 1
    // wins over it, 15 phrases without a selection leave nothing to edit, and with all 15 filled a
    // selected row 14 can still be edited.
    struct Case {
        int filled;
        int selected;
        int edited; // -1: none
    };
    const Case cases[] = {{3, -1, 3}, {3, 1, 1}, {15, -1, -1}, {15, 14, 14}};
    for (const Case& c : cases) {
        Run(Numbered(c.filled), [&](CDialogQuickWord& dialog) {
            if (c.selected >= 0)
                dialog.List().SetItemState(c.selected, LVIS_SELECTED, LVIS_SELECTED);
            uitest::Click(dialog.GetDlgItem(IDC_QUICK_WORD_ADD), CPoint(10, 8));
            uitest::Pump();
            EXPECT_EQ(dialog.List().EditedRow(), c.edited) << c.filled << " " << c.selected;
            // Ended as a cancel, so an open edit is not stored; Run sets the phrases afresh for
            // the next case anyway.
            dialog.EndDialog(IDCANCEL);
        });
    }
}

TEST_F(QuickWords, AllEmptyRestoresTheBuiltInPhrasesWithANotice)
{
    Run(Numbered(2), [&](CDialogQuickWord& dialog) {
        // Two rows are enough: Numbered(2) filled only these, so the other 13 are empty already.
        for (int row = 0; row < 2; ++row)
            dialog.List().SetItemText(row, 1, u"");
        uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
    });
    // An empty list is not stored as such. OK replaces it with the built-in phrases and says so in
    // the private pane.
    EXPECT_EQ(g_GlobalData.QuickWords, CUserSettings::BuiltInQuickWords());
    EXPECT_NE(Notices().find(u"对不起，设置快速回复信息不能为空，将替换为默认设置！"), std::u16string::npos);
}

TEST_F(QuickWords, CancelAndAMissingOwnerStoreNothing)
{
    Run(Numbered(2), [&](CDialogQuickWord& dialog) {
        dialog.List().SetItemText(0, 1, u"改了");
        uitest::Click(dialog.GetDlgItem(IDCANCEL), CPoint(10, 8));
    });
    // Cancel left 短语1 in place, which is also the starting point for the second half, where OK is
    // clicked in a dialog without an owner.
    EXPECT_EQ(g_GlobalData.QuickWords[0], CString(u"短语1"));
    uitest::NextModal<CDialogQuickWord> next([&](CDialogQuickWord& dialog) {
        dialog.List().SetItemText(0, 1, u"改了");
        uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
    });
    // Neither a parent nor SetOwner is given here, in contrast to Run. OK still closes the dialog,
    // but the changed row is not stored and no success notice appears.
    CDialogQuickWord ownerless;
    ownerless.DoModal();
    EXPECT_TRUE(next.Ran());
    EXPECT_EQ(g_GlobalData.QuickWords[0], CString(u"短语1"));
    EXPECT_EQ(Notices().find(u"恭喜您"), std::u16string::npos);
}

// The list alone in a recording parent.
class ListEdit : public ChatInputWindowTest {
protected:
    void SetUp() override
    {
        ChatInputWindowTest::SetUp();
        list.m_nRowHeight = 21;
        // The width of 411 is the sum of the two columns, 38 and 373, so column 0 covers x 0 to 37
        // and column 1 the rest.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 411, 338), &parent, 2361));
        list.InsertColumn(0, u"列", LVCFMT_LEFT, 38);
        list.InsertColumn(1, u"内容", LVCFMT_CENTER, 373);
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, CString(FormatText(u"%d", row + 1)));
            list.SetItemText(row, 1, u"旧的");
        }
        uitest::Pump();
    }
    // Takes the vertical middle from the row's real bounds, so it holds for other row heights too.
    // The caller picks the column by x: 20 falls in the number column, 100 in the text column.
    CPoint CellPoint(int row, int x)
    {
        CRect bounds;
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        return CPoint(x, bounds.top + bounds.Height() / 2);
    }
    // Opens the editor by a double click and changes its text without storing it; the caller then
    // decides between Enter, Escape and a click elsewhere. If no editor opened, the ASSERT returns
    // before Editor() is used.
    void Edit(int row)
    {
        uitest::DoubleClick(&list, CellPoint(row, 100));
        uitest::Pump();
        ASSERT_EQ(list.EditedRow(), row);
        Editor().SetWindowText(u"新的");
    }
    CZWEdit& Editor() { return ChildWindow<CZWEdit>(list, CListEditCtrl::kEditorId); }

    // Declared before the list, so that the list's window is destroyed before its parent.
    uitest::RecordingWnd parent{CRect(20, 20, 500, 420)};
    CListEditCtrl list;
};

TEST_F(ListEdit, EnterAndAClickElsewhereStoreEscapeKeepsTheOldText)
{
    Edit(1);
    EXPECT_TRUE(Editor().IsWindowVisible());
    EXPECT_EQ(Editor().GetLimitText(), 30u);
    uitest::Key(&Editor(), VK_RETURN);
    uitest::Pump();
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"新的"));
    EXPECT_EQ(list.EditedRow(), -1);
    EXPECT_FALSE(Editor().IsWindowVisible());
    const auto edited = parent.Of(WM_LIST_CELL_EDITED);
    ASSERT_EQ(edited.size(), 1u);
    // The notice carries row 1 and column 1 in wParam and the list's window handle in lParam,
    // which tells the parent which list was edited.
    EXPECT_EQ(edited[0].wParam, static_cast<WPARAM>(MAKEWPARAM(1, 1)));
    EXPECT_EQ(edited[0].lParam, reinterpret_cast<LPARAM>(list.m_hWnd));

    Edit(2);
    uitest::Key(&Editor(), VK_ESCAPE);
    uitest::Pump();
    EXPECT_EQ(list.GetItemText(2, 1), CString(u"旧的"));
    EXPECT_EQ(list.EditedRow(), -1);
    // Still one notice: Escape closes the editor without telling the parent.
    EXPECT_EQ(parent.Of(WM_LIST_CELL_EDITED).size(), 1u);

    // The click lands on row 2 while row 0 is being edited. It stores row 0 and raises the count
    // of notices to 2.
    Edit(0);
    uitest::Click(&list, CellPoint(2, 100));
    uitest::Pump();
    EXPECT_EQ(list.GetItemText(0, 1), CString(u"新的"));
    EXPECT_EQ(parent.Of(WM_LIST_CELL_EDITED).size(), 2u);
}

TEST_F(ListEdit, DividersDoNotMove)
{
    // The counter-check: a list whose dividers can be dragged gets the same mouse moves. Without
    // it, a drag that missed the divider would let the test pass.
    CListCtrlEx plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 340, 411, 400), &parent, 2362));
    plain.InsertColumn(0, u"列", LVCFMT_LEFT, 38);
    plain.InsertColumn(1, u"内容", LVCFMT_CENTER, 373);
    uitest::Pump();
    for (CListCtrl* l : {static_cast<CListCtrl*>(&list), static_cast<CListCtrl*>(&plain)}) {
        CWnd* header = l->GetHeaderCtrl();
        ASSERT_TRUE(header);
        // Column 0 is 38 wide, so x 38 is its divider. The mouse presses there and is dragged to
        // 90 before it is released.
        uitest::MouseMove(header, CPoint(38, 8));
        uitest::MouseDown(header, CPoint(38, 8));
        uitest::MouseMove(header, CPoint(90, 8), true);
        uitest::MouseUp(header, CPoint(90, 8));
        uitest::Pump();
    }
    EXPECT_EQ(list.GetColumnWidth(0), 38);
    EXPECT_NE(plain.GetColumnWidth(0), 38) << "a list that lets it drags the divider";
}

TEST_F(ListEdit, TheNumberColumnIsNotEdited)
{
    uitest::DoubleClick(&list, CellPoint(1, 20));
    uitest::Pump();
    EXPECT_EQ(list.EditedRow(), -1);
}

// A main window that counts the skin reloads the colour dialog asks of it
// and has the tip popup the dialog points at its strip with.
class ThemeMainWindow : public uitest::RecordingWnd, public ISkinReloadHost, public IMainTrayHost {
public:
    // The tip window is created up front, so it exists by the time a dialog asks for it through
    // GetTrayTip.
    ThemeMainWindow() { tip.Create(); }
    void ReloadSkin() override { ++reloads; }
    CZWTrayIcon* GetTrayIcon() override { return nullptr; }
    CTrayTipWnd* GetTrayTip() override { return &tip; }
    int reloads = 0;
    CTrayTipWnd tip;
};

class ColourDialog : public ChatInputWindowTest {
protected:
    void TearDown() override
    {
        // The main window is a member of this fixture and is destroyed after TearDown, so the
        // application must not go on pointing at it.
        app.m_pMainWnd = nullptr;
        g_SkinManager.SetDefaultTheme();
        ChatInputWindowTest::TearDown();
    }
    CWinApp app;
    ThemeMainWindow main;
};

TEST_F(ColourDialog, HueAndVividnessTintTheSkinAtOnce)
{
    app.m_pMainWnd = &main;
    // Switches the tip popups on for this test and keeps the old value, which the last line puts
    // back.
    const int tips = std::exchange(g_GlobalData.PopTipMsg, 1);
    g_SkinManager.SetThemeColor(CSkinManager::HslToColor(30, 200, 135));
    // Read back from the skin manager, not assumed to be 30 and 200, since the values went through
    // an RGB colour that may round them.
    const BYTE hue = g_SkinManager.m_byHue, saturation = g_SkinManager.m_bySaturation;
    COLORREF left = 0;
    uitest::NextModal<CDialogColor> next([&](CDialogColor& dialog) {
        uitest::Pump();
        EXPECT_TRUE(main.tip.IsWindowVisible()) << "the tip points at the strip";
        EXPECT_EQ(main.tip.GetBody(), CString(u"请点这里选择您喜欢的颜色"));
        CRect strip, tip;
        ChildWindow<CColorStatic>(dialog, IDC_COLOR_HUE).GetWindowRect(&strip);
        main.tip.GetWindowRect(&tip);
        // The tip's top left corner is expected a third of the way across the strip and half way
        // down.
        EXPECT_EQ(tip.left, strip.left + strip.Width() / 3);
        EXPECT_EQ(tip.top, strip.top + strip.Height() / 2);
        EXPECT_EQ(ChildWindow<CColorStatic>(dialog, IDC_COLOR_HUE).GetHue(), hue);
        EXPECT_EQ(dialog.Slider().GetPos(), saturation);
        EXPECT_EQ(ChildWindow<CZWStatic>(dialog, IDC_COLOR_VALUE).m_strText, CString(FormatText(u"%d", saturation)));
        // Only the hue changes, to 150; the saturation stays and the lightness is 135 as before.
        // The tint reaches the skin manager at once, with one reload of the main window.
        dialog.SendMessage(WM_HUE_PICKED, 0, 150);
        EXPECT_EQ(dialog.GetColor(), CSkinManager::HslToColor(150, saturation, 135));
        EXPECT_EQ(g_SkinManager.ThemeColor, dialog.GetColor());
        EXPECT_EQ(main.reloads, 1);

        dialog.Slider().SetPos(0);
        // Setting the slider's position from code sends no notification, so the scroll message a
        // user's drag would cause is sent by hand, with the slider's handle in lParam.
        dialog.SendMessage(WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(dialog.Slider().m_hWnd));
        const COLORREF grey = dialog.GetColor();
        EXPECT_EQ(grey, CSkinManager::HslToColor(150, 0, 135));
        EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey)) << "vividness 0 is grey";
        EXPECT_EQ(ChildWindow<CZWStatic>(dialog, IDC_COLOR_VALUE).m_strText, CString(u"0"));
        EXPECT_EQ(main.reloads, 2);

        uitest::Click(dialog.GetDlgItem(IDC_COLOR_DEFAULT), CPoint(10, 8));
        EXPECT_TRUE(g_SkinManager.m_bDefaultTheme);
        EXPECT_EQ(main.reloads, 3);
        // Taken after the default button and before OK, to show below that OK leaves the theme
        // colour as the dialog last set it.
        left = dialog.GetColor();
        uitest::Click(dialog.GetDlgItem(IDOK), CPoint(10, 8));
    });
    CDialogColor dialog;
    dialog.DoModal();
    EXPECT_TRUE(next.Ran());
    EXPECT_EQ(left, g_SkinManager.ThemeColor);
    EXPECT_FALSE(main.tip.IsWindowVisible()) << "the tip goes with the dialog";
    g_GlobalData.PopTipMsg = tips;
}

TEST_F(ColourDialog, WithoutAMainWindowNothingChanges)
{
    // Starts from the default theme, whose ThemeColor is 0, so a hue that got through would show
    // up. app.m_pMainWnd is left unset on purpose.
    g_SkinManager.SetDefaultTheme();
    uitest::NextModal<CDialogColor> next([&](CDialogColor& dialog) {
        dialog.SendMessage(WM_HUE_PICKED, 0, 150);
        uitest::Click(dialog.GetDlgItem(IDC_COLOR_DEFAULT), CPoint(10, 8));
        EXPECT_TRUE(g_SkinManager.m_bDefaultTheme);
        EXPECT_EQ(g_SkinManager.ThemeColor, 0u);
        dialog.EndDialog(IDOK);
    });
    CDialogColor dialog;
    dialog.DoModal();
    EXPECT_TRUE(next.Ran());
}

TEST(MyToolTip, IdZeroMakesTheWindowTheToolOfItsParent)
{
    uitest::RecordingWnd parent;
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 7));
    CMyToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    // Without an id the tool is registered under the parent, with the child's window handle as its
    // id. With id 5 and a rectangle it belongs to the child itself, so the two do not replace each
    // other and the count is 2.
    EXPECT_TRUE(tip.AddTool(&child, u"整个窗口"));
    EXPECT_TRUE(tip.AddTool(&child, u"一块", CRect(0, 0, 10, 10), 5));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // Filled in by hand to look the tool up by the key it should have: the parent as window, the
    // child's handle as id.
    TOOLINFOW whole{sizeof(TOOLINFOW), 0, parent.m_hWnd, reinterpret_cast<UINT_PTR>(child.m_hWnd)};
    char16_t text[80] = {};
    whole.lpszText = text;
    // The 80 passed here is the size of the text buffer in characters and must match it.
    tip.SendMessage(TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&whole));
    EXPECT_EQ(CString(text), CString(u"整个窗口"));
    CString part;
    tip.GetText(part, &child, 5);
    EXPECT_EQ(part, CString(u"一块"));
}

} // namespace
